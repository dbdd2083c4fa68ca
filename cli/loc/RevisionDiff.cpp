#include "RevisionDiff.h"

#include "Program.h"
#include "RevisionCache.h"
#include "RevisionChanges.h"
#include "RevisionCount.h"
#include "RevisionCounter.h"
#include "TextFormat.h"

#include <algorithm>

namespace {

// One language's change: its files by what became of them, its lines added and removed.
struct DiffRow {
  explicit DiffRow(const CLanguage* pLanguage) : m_pLanguage(pLanguage) {}

  const CLanguage* m_pLanguage;
  LONGLONG m_anFiles[4] = {};  // FILES_ order
  CLineSplit m_added;
  CLineSplit m_removed;

  void Add(const DiffRow& other) {
    for (int i = 0; i < 4; ++i) m_anFiles[i] += other.m_anFiles[i];
    m_added.Add(other.m_added);
    m_removed.Add(other.m_removed);
  }
};
enum { FILES_SAME, FILES_MODIFIED, FILES_ADDED, FILES_REMOVED };
const PCXSTR FILE_WORDS[] = {_T("same"), _T("modified"), _T("added"), _T("removed")};
typedef CAfxVector<DiffRow> DiffRows;

DiffRow& RowOf(DiffRows& rows, const CLanguage* pLanguage) {
  for (DiffRow& row : rows) {
    if (row.m_pLanguage == pLanguage) return row;
  }
  rows.push_back(DiffRow{pLanguage});
  return rows.back();
}

// The files of NEW that no change reached: each of NEW's files of a language is the same, or came
// by a change that left it modified or added there.
void TallySame(const CCountSums& newSums, DiffRows& rows) {
  for (const CCountSums::CLanguageEntry& entry : newSums.ByLanguage()) {
    DiffRow& row = RowOf(rows, entry.m_pLanguage);
    row.m_anFiles[FILES_SAME] = entry.m_sums.m_nFiles - row.m_anFiles[FILES_MODIFIED] - row.m_anFiles[FILES_ADDED];
  }
}

// A change goes to its languages' rows: a file that changed language leaves one and joins the other.
void Tally(const CFileChange& change, DiffRows& rows) {
  BOOL bOld = change.m_pOld != nullptr;
  BOOL bNew = change.m_pNew != nullptr;
  if (bOld && bNew && change.m_pOld == change.m_pNew) {
    DiffRow& row = RowOf(rows, change.m_pNew);
    ++row.m_anFiles[FILES_MODIFIED];
    row.m_added.Add(change.m_added);
    row.m_removed.Add(change.m_removed);
    return;
  }
  if (bOld) {
    DiffRow& row = RowOf(rows, change.m_pOld);
    ++row.m_anFiles[FILES_REMOVED];
    row.m_removed.Add(change.m_removed);
  }
  if (bNew) {
    DiffRow& row = RowOf(rows, change.m_pNew);
    ++row.m_anFiles[FILES_ADDED];
    row.m_added.Add(change.m_added);
  }
}

CStringVector SplitCells(const CLineSplit& split) {
  return {FormatCount(split.m_nCode), FormatCount(split.m_nComment), FormatCount(split.m_nBlank)};
}

const int NUMBER_WIDTH = 12;

CString TextBlock(const CString& strName, const DiffRow& row) {
  CString strText = strName + _T("\n");
  for (int i = 0; i < 4; ++i) {
    CString strRow = PadRight(CString(_T(" ")) + FILE_WORDS[i], 16) + PadLeft(FormatCount(row.m_anFiles[i]), NUMBER_WIDTH);
    if (i == FILES_ADDED || i == FILES_REMOVED) {
      for (const CString& strCell : SplitCells(i == FILES_ADDED ? row.m_added : row.m_removed)) strRow += PadLeft(strCell, NUMBER_WIDTH);
    }
    strText += strRow + _T("\n");
  }
  return strText;
}

CString TextDiff(const DiffRows& rows, const DiffRow& total) {
  CString strRule = CString(_T('-'), 16 + 4 * NUMBER_WIDTH) + _T("\n");
  CString strText = PadRight(_T("Language"), 16) + PadLeft(_T("Files"), NUMBER_WIDTH) + PadLeft(_T("Code"), NUMBER_WIDTH) +
                    PadLeft(_T("Comments"), NUMBER_WIDTH) + PadLeft(_T("Blanks"), NUMBER_WIDTH) + _T("\n") + strRule;
  for (const DiffRow& row : rows) strText += TextBlock(ShownName(row.m_pLanguage->m_pszName), row);
  return strText + strRule + TextBlock(_T("Total"), total);
}

CString JsonSplit(const CLineSplit& split) {
  return _T("{\"code\":") + FormatCount(split.m_nCode) + _T(",\"comments\":") + FormatCount(split.m_nComment) +
         _T(",\"blanks\":") + FormatCount(split.m_nBlank) + _T("}");
}

CString JsonRow(const DiffRow& row) {
  CString strFiles;
  for (int i = 0; i < 4; ++i) strFiles += (i ? _T(",") : _T("")) + JsonString(FILE_WORDS[i]) + _T(":") + FormatCount(row.m_anFiles[i]);
  return _T("\"files\":{") + strFiles + _T("},\"added\":") + JsonSplit(row.m_added) + _T(",\"removed\":") + JsonSplit(row.m_removed);
}

CString JsonDiff(const DiffRows& rows, const DiffRow& total) {
  CString strJson = _T("{\"languages\":[");
  for (size_t i = 0; i < rows.size(); ++i) {
    strJson += (i ? _T(",") : _T("")) + CString(_T("{\"language\":")) + JsonString(rows[i].m_pLanguage->m_pszName) + _T(",") +
               JsonRow(rows[i]) + _T("}");
  }
  return strJson + _T("],\"total\":{") + JsonRow(total) + _T("}}\n");
}

// The cells of a row after its name: the four file counts, then each column added and removed.
CStringVector NumberCells(const DiffRow& row) {
  CStringVector cells;
  for (LONGLONG n : row.m_anFiles) cells.push_back(FormatCount(n));
  CStringVector added = SplitCells(row.m_added), removed = SplitCells(row.m_removed);
  for (size_t i = 0; i < added.size(); ++i) cells.push_back(added[i]), cells.push_back(removed[i]);
  return cells;
}

const PCXSTR TABLE_COLUMNS[] = {_T("same"), _T("modified"), _T("added"), _T("removed"), _T("code added"), _T("code removed"),
                                _T("comments added"), _T("comments removed"), _T("blanks added"), _T("blanks removed")};

CString Joined(const CString& strFirst, const CStringVector& rest, PCXSTR pszBetween) {
  CString strRow = strFirst;
  for (const CString& strCell : rest) strRow += pszBetween + strCell;
  return strRow;
}

CStringVector Columns(PCXSTR pszSpaceFor) {
  CStringVector columns;
  for (PCXSTR psz : TABLE_COLUMNS) {
    CString strColumn = psz;
    strColumn.Replace(_T(" "), pszSpaceFor);
    columns.push_back(strColumn);
  }
  return columns;
}

CString CsvDiff(const DiffRows& rows, const DiffRow& total) {
  CString strCsv = Joined(_T("language"), Columns(_T("_")), _T(",")) + _T("\n");
  for (const DiffRow& row : rows) strCsv += Joined(row.m_pLanguage->m_pszName, NumberCells(row), _T(",")) + _T("\n");
  return strCsv + Joined(_T("Total"), NumberCells(total), _T(",")) + _T("\n");
}

CString MarkdownDiff(const DiffRows& rows, const DiffRow& total) {
  CStringVector rule(10, _T("---:"));
  CString strMarkdown = _T("| ") + Joined(_T("Language"), Columns(_T(" ")), _T(" | ")) + _T(" |\n|") +
                        Joined(_T("---"), rule, _T("|")) + _T("|\n");
  for (const DiffRow& row : rows) {
    CString strName = ShownName(row.m_pLanguage->m_pszName);
    strName.Replace(_T("|"), _T("\\|"));
    strMarkdown += _T("| ") + Joined(strName, NumberCells(row), _T(" | ")) + _T(" |\n");
  }
  return strMarkdown + _T("| ") + Joined(_T("**Total**"), NumberCells(total), _T(" | ")) + _T(" |\n");
}

CString FormatDiff(CLocArgs::Format format, const DiffRows& rows, const DiffRow& total) {
  switch (format) {
    case CLocArgs::FORMAT_JSON: return JsonDiff(rows, total);
    case CLocArgs::FORMAT_CSV: return CsvDiff(rows, total);
    case CLocArgs::FORMAT_MARKDOWN: return MarkdownDiff(rows, total);
    default: return TextDiff(rows, total);
  }
}

}  // namespace

int RunRevisionDiff(const CLocArgs& parsed) {
  DiffRows rows;
  try {
    CString strFolder;
    if (!FindRepositoryFolder(parsed, strFolder)) return EXIT_USAGE;
    CGitRepository repository(strFolder);
    CGitId oldTree = repository.TreeOf(parsed.m_strDiffOld);
    CGitId newTree = repository.TreeOf(parsed.m_paths[0]);
    CRevisionCounter counter(parsed.m_request, repository, RevisionJobs(parsed));
    CRevisionCache cache(parsed, repository);
    cache.LoadInto(counter);
    DiffRevisions(parsed.m_request, repository, counter, RevisionJobs(parsed), oldTree, newTree,
                  [&](const CFileChange& change) { Tally(change, rows); });
    CCountResult newCount;
    counter.Count(newTree, CString(), newCount, nullptr, TRUE);
    cache.SaveFrom(counter);
    TallySame(newCount.m_sums, rows);
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    return TellRevisionFailure(e, FALSE);
  }
  std::sort(rows.begin(), rows.end(), [](const DiffRow& a, const DiffRow& b) {
    CString strA = a.m_pLanguage->m_pszName, strB = b.m_pLanguage->m_pszName;
    return std::lexicographical_compare(strA.GetString(), strA.GetString() + strA.GetLength(), strB.GetString(),
                                        strB.GetString() + strB.GetLength());
  });
  DiffRow total{nullptr};
  for (const DiffRow& row : rows) total.Add(row);
  return Print(FormatDiff(parsed.m_format, rows, total), EXIT_COUNTED);
}
