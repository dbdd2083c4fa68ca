/*
 * Counts a series of commits one after another and prints a row of language sums for each, as CSV,
 * JSON or a chart. RunRevisionHistory lists the commits, cuts them by date, thins them, and passes
 * each to CountCommit with one shared counter, so that work done for one commit serves the next.
 * The cache is loaded before the first count and saved after the last. Output starts only when all
 * rows are complete, so a count that throws prints no partial history.
 */
#include "RevisionHistory.h"

#include "Console.h"
#include "HistoryChart.h"
#include "Program.h"
#include "RevisionCache.h"
#include "RevisionCount.h"
#include "RevisionCounter.h"
#include "TextFormat.h"

#include <algorithm>

namespace {

// The most code first, ties by name, as the report orders its languages.
void SortLanguages(CAfxVector<CLanguageSums>& languages) {
  std::sort(languages.begin(), languages.end(), [](const CLanguageSums& a, const CLanguageSums& b) {
    if (a.m_sums.m_nCode != b.m_sums.m_nCode) return a.m_sums.m_nCode > b.m_sums.m_nCode;
    // Both names are held in locals because the comparison walks pointers into them. It goes by
    // character value, not by the user's locale, so the order is the same on each machine.
    CString strA = a.m_pLanguage->m_pszName, strB = b.m_pLanguage->m_pszName;
    return std::lexicographical_compare(strA.GetString(), strA.GetString() + strA.GetLength(), strB.GetString(),
                                        strB.GetString() + strB.GetLength());
  });
}

// What a history's count went through: failures gone past with --keep-going, and whether the one
// that ended it was told.
struct HistoryFailures {
  LONGLONG m_nGonePast = 0;
  BOOL m_bTold = FALSE;
};

// A commit's tree, counted as --rev counts it: the counter keeps each blob's measure for the next.
HistoryRow CountCommit(CRevisionCounter& counter, const CGitCommit& commit, HistoryFailures& failures) {
  CLanguageTally tally(CLanguageTally::Wants{FALSE, FALSE, FALSE});
  CFailureReport report(tally);
  CCountResult result;
  try {
    counter.Count(commit.m_tree, CString(), result, &report, TRUE);
  } catch (CException*) {
    // The report ends with this function, so its flag is copied out first; without it the caller
    // could tell the same failure twice.
    failures.m_bTold = report.m_bTold;
    // Rethrows the same pointer, so nothing here may delete the exception: the handler in
    // RunRevisionHistory takes it over.
    throw;
  }
  failures.m_nGonePast += result.m_nFailures;
  tally.AddSums(result.m_sums);
  HistoryRow row{commit, {}};
  for (const CLanguageSums& language : tally.Languages()) {
    // A language without files in this commit gets no entry, so a row holds only what the commit
    // has, and may be empty.
    if (language.m_sums.m_nFiles > 0) row.m_languages.push_back(language);
  }
  SortLanguages(row.m_languages);
  return row;
}

// The order, files, code, comments, blanks, must match the header line of HistoryCsv.
CString Numbers(const CLineSums& sums, PCXSTR pszBetween) {
  return FormatCount(sums.m_nFiles) + pszBetween + FormatCount(sums.m_nCode) + pszBetween + FormatCount(sums.m_nComments) +
         pszBetween + FormatCount(sums.m_nBlanks);
}

// A line a language of a commit.
CString HistoryCsv(const CAfxVector<HistoryRow>& rows) {
  CString strCsv = _T("commit,date,language,files,code,comments,blanks\n");
  for (const HistoryRow& row : rows) {
    CString strCommit = row.m_commit.m_id.Hex() + _T(",") + CommitDate(row.m_commit) + _T(",");
    // A commit with no counted language writes no line here, while HistoryJson still lists it with
    // an empty array.
    for (const CLanguageSums& language : row.m_languages) {
      CString strName = language.m_pLanguage->m_pszName;
      // Decided before the quotes are doubled: a name A"B is written "A""B", and one with neither
      // comma nor quote stays bare.
      BOOL bQuote = strName.Find(_T(',')) >= 0 || strName.Find(_T('"')) >= 0;
      strName.Replace(_T("\""), _T("\"\""));
      strCsv += strCommit + (bQuote ? _T("\"") + strName + _T("\"") : strName) + _T(",") + Numbers(language.m_sums, _T(",")) + _T("\n");
    }
  }
  return strCsv;
}

CString HistoryJson(const CAfxVector<HistoryRow>& rows) {
  CString strJson = _T("[");
  for (size_t i = 0; i < rows.size(); ++i) {
    const HistoryRow& row = rows[i];
    // The comma goes before each entry but the first, so no rows at all give "[]". The CString
    // makes the + join text, which two plain literals could not do.
    strJson += CString(i ? _T(",\n") : _T("")) + _T("{\"commit\":\"") + row.m_commit.m_id.Hex() + _T("\",\"date\":\"") +
               CommitDate(row.m_commit) + _T("\",\"languages\":[");
    for (size_t j = 0; j < row.m_languages.size(); ++j) {
      const CLineSums& sums = row.m_languages[j].m_sums;
      strJson += CString(j ? _T(",") : _T("")) + _T("{\"language\":") + JsonString(row.m_languages[j].m_pLanguage->m_pszName) +
                 _T(",\"files\":") + FormatCount(sums.m_nFiles) + _T(",\"code\":") + FormatCount(sums.m_nCode) +
                 _T(",\"comments\":") + FormatCount(sums.m_nComments) + _T(",\"blanks\":") + FormatCount(sums.m_nBlanks) + _T("}");
    }
    strJson += _T("]}");
  }
  return strJson + _T("]\n");
}

// "12 of 300 commits" on a terminal's last line, rewritten as the count goes.
class CHistoryProgress {
 public:
  explicit CHistoryProgress(size_t nCommits)
      : m_nCommits(nCommits), m_bShown(CConsole::IsTerminal(CConsole::STREAM_ERR)) {}
  // Returns to the line's start and erases it. This runs on an exception too, before the handler's
  // message is written, so that message starts on an empty line.
  ~CHistoryProgress() {
    if (m_bShown) CConsole::Write(CConsole::STREAM_ERR, _T("\r\x1b[K"));
  }
  // Writes no line break: the leading \r puts the next call's text over this one.
  void Done(size_t nDone) const {
    if (m_bShown) {
      CConsole::Write(CConsole::STREAM_ERR, CString(_T("\r")) + PROGRAM_NAME + _T(": ") + FormatCount(static_cast<LONGLONG>(nDone)) +
                                                _T(" of ") + FormatCount(static_cast<LONGLONG>(m_nCommits)) + _T(" commits"));
    }
  }

 private:
  size_t m_nCommits;
  BOOL m_bShown;
};

// The commits since a date, as git rev-list's walk from the newest stops at the first one older:
// a commit of a skewed clock ends the line there, though later ones lie past it.
void KeepSince(LONGLONG nSince, CAfxVector<CGitCommit>& commits) {
  // Needs the newest commit last. With times 5, 9, 3, 8, 9 and nSince 6, nFirst goes from 5 to 3
  // and stops at the 3; the last two stay, and the earlier 9 goes with the rest. If the newest is
  // already too old, none stay.
  size_t nFirst = commits.size();
  while (nFirst > 0 && commits[nFirst - 1].m_nTime >= nSince) --nFirst;
  commits.erase(commits.begin(), commits.begin() + static_cast<std::ptrdiff_t>(nFirst));
}

}  // namespace

int RunRevisionHistory(CLocArgs& parsed) {
  CAfxVector<HistoryRow> rows;
  // Rows and failures live outside the try block: the handler reads m_bTold, and the output below
  // needs both.
  HistoryFailures failures;
  try {
    CString strFolder;
    if (!FindRepositoryFolder(parsed, strFolder)) return EXIT_USAGE;
    CGitRepository repository(strFolder);
    CAfxVector<CGitCommit> commits;
    repository.ListCommits(parsed.m_strHistoryRange, TRUE, commits);
    if (parsed.m_bSince) KeepSince(parsed.m_nSince, commits);
    CAfxVector<CGitCommit> taken;
    // Thinned after the date cut, counting from the oldest kept: of 10 commits with m_nEvery 4,
    // those at 0, 4 and 8 are taken. The step must be at least 1, or the loop would not end.
    for (size_t i = 0; i < commits.size(); i += static_cast<size_t>(parsed.m_nEvery)) taken.push_back(commits[i]);
    CRevisionCounter counter(parsed.m_request, repository, RevisionJobs(parsed));
    CRevisionCache cache(parsed, repository);
    cache.LoadInto(counter);
    CHistoryProgress progress(taken.size());
    for (const CGitCommit& commit : taken) {
      rows.push_back(CountCommit(counter, commit, failures));
      progress.Done(rows.size());
    }
    // Reached only when each taken commit was counted; an exception before it leaves this run's
    // measures unsaved.
    cache.SaveFrom(counter);
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    return TellRevisionFailure(e, failures.m_bTold);
  }
  // Failures gone past still let the whole history print, but the exit status tells of them.
  int nExit = failures.m_nGonePast > 0 ? EXIT_FAILED : EXIT_COUNTED;
  switch (parsed.m_format) {
    case CLocArgs::FORMAT_JSON: return Print(HistoryJson(rows), nExit);
    case CLocArgs::FORMAT_SVG: return Print(HistoryChart(rows), nExit);
    default: return Print(HistoryCsv(rows), nExit);
  }
}
