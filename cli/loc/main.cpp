// quarvel-loc: lines of code by language, with the conventions of cloc, tokei and scc, on the
// engine of quarvel-count. Exit status as quarvel-count's: 0 counted, 1 the count failed or its
// result could not be written, 2 bad usage or a PATH that is missing, 130 Ctrl+C.
#include "Console.h"
#include "FolderCheck.h"
#include "LanguageTally.h"
#include "LocArgs.h"
#include "LocReport.h"
#include "Program.h"
#include "RevisionCount.h"
#include "RevisionDiff.h"
#include "RevisionHistory.h"
#include "ReportMerge.h"
#include "afxexcept.h"
#include "afxpath.h"

#include <vector>

const PCXSTR PROGRAM_NAME = _T("quarvel-loc");

namespace {

// One PATH, or one name of --files-from, as it will be counted.
struct Target {
  CString m_strGiven;
  CString m_strFull;
  BOOL m_bFolder;
};

// The list's name as the user knows it.
CString ListShown(const CString& strFilesFrom) { return strFilesFrom == _T("-") ? CString(_T("standard input")) : strFilesFrom; }

// The names of a --files-from list: a line each, or each ended by NUL with -0. A list whose names
// end in NUL, read a line each, would be one name: it is refused.
BOOL ReadFileList(const CLocArgs& parsed, CStringVector& names) {
  CString strList;
  LONGLONG lError = 0;
  if (!CConsole::ReadText(parsed.m_strFilesFrom, strList, &lError)) {
    Tell(_T("cannot read ") + parsed.m_strFilesFrom + _T(": ") + CConsole::ErrorText(lError));
    return FALSE;
  }
  if (!parsed.m_bNulSeparated && strList.Find(_T('\0')) >= 0) {
    Tell(_T("the list of --files-from (") + ListShown(parsed.m_strFilesFrom) +
         _T(") holds NUL bytes: give -0 when its names end in NUL"));
    return FALSE;
  }
  XCHAR chEnd = parsed.m_bNulSeparated ? _T('\0') : _T('\n');
  int nStart = 0;
  while (nStart < strList.GetLength()) {
    int nEnd = strList.Find(chEnd, nStart);
    if (nEnd < 0) nEnd = strList.GetLength();
    CString strName = strList.Mid(nStart, nEnd - nStart);
    if (!parsed.m_bNulSeparated && !strName.IsEmpty() && strName[strName.GetLength() - 1] == _T('\r')) {
      strName = strName.Left(strName.GetLength() - 1);
    }
    if (!strName.IsEmpty()) names.push_back(strName);
    nStart = nEnd + 1;
  }
  return TRUE;
}

// Every PATH looked at before anything is counted; FALSE, told, when one is missing.
BOOL FindTargets(const CStringVector& given, CAfxVector<Target>& targets) {
  BOOL bAllFound = TRUE;
  for (const CString& strGiven : given) {
    Target target{strGiven, CString(), FALSE};
    FolderState state = AfxFullPath(strGiven, target.m_strFull) ? CheckFolder(target.m_strFull) : FOLDER_MISSING;
    if (state == FOLDER_MISSING) Tell(strGiven + _T(": no such file or folder"));
    bAllFound = bAllFound && state != FOLDER_MISSING;
    target.m_bFolder = state == FOLDER_PRESENT;
    targets.push_back(target);
  }
  return bAllFound;
}

// A failure in one line, with the path and the system's own reason: a folder that could not be
// listed, a file that could not be read; any other failure in its own text.
class CLocFailureReport : public CFailureReport {
 public:
  explicit CLocFailureReport(CWalkObserver& next) : CFailureReport(next) {}

 protected:
  void TellWhatFailed(const CWalkFailure& failure) override {
    if (failure.m_lListError != 0) {
      Tell(_T("cannot list ") + failure.m_strWhere + _T(": ") + CConsole::ErrorText(failure.m_lListError));
      return;
    }
    const CFileException* pFile = dynamic_cast<const CFileException*>(&failure.m_error);
    if (pFile == nullptr || pFile->m_lOsError == 0) return TellText(&failure.m_error);
    CString strFile = pFile->m_strFileName.IsEmpty() ? failure.m_strWhere : pFile->m_strFileName;
    Tell(_T("cannot read ") + strFile + _T(": ") + CConsole::ErrorText(pFile->m_lOsError));
  }
};

// Counts the targets into the tally, in their order; FALSE when a failure ended the count, told.
class CLocCount {
 public:
  CLocCount(CLocArgs& parsed, CLanguageTally& tally)
      : m_parsed(parsed), m_tally(tally), m_report(tally) {}

  BOOL Count(const CAfxVector<Target>& targets, BOOL bNoPathGiven) {
    try {
      for (const Target& target : targets) {
        if (target.m_bFolder) CountFolder(target, bNoPathGiven);
        else CountFile(target);
      }
    } catch (CException* e) {
      CExceptionPtr pHandled(e);
      if (!m_report.m_bTold) TellText(e);
      return FALSE;
    }
    return TRUE;
  }

  LONGLONG Failures() const { return m_result.m_nFailures; }
  const CPassedOverSums& PassedOver() const { return m_result.m_passedOver; }
  const CCountSums& Sums() const { return m_result.m_sums; }

 private:
  void CountFolder(const Target& target, BOOL bNoPathGiven) {
    m_tally.ShowPathsAs(CPathShown{target.m_strFull, bNoPathGiven ? CString() : target.m_strGiven});
    CountFolderOnJobs(m_parsed, target.m_strFull, m_result, m_report, m_bJobsTold);
  }

  void CountFile(const Target& target) {
    m_tally.ShowPathsAs(CPathShown{target.m_strGiven, target.m_strGiven});
    ::CountFile(m_parsed.m_request, target.m_strGiven, m_result, &m_report);
  }

  CLocArgs& m_parsed;
  CLanguageTally& m_tally;
  CLocFailureReport m_report;
  CCountResult m_result;  // the failures gone past; the sums are the tally's
  BOOL m_bJobsTold = FALSE;
};

// --merge: each report read and added; FALSE, told, at the first that cannot be.
BOOL MergeReports(const CLocArgs& parsed, LanguageRows& languages, FileRows& files) {
  for (const CString& strReport : parsed.m_paths) {
    CString strText;
    LONGLONG lError = 0;
    CString strError;
    if (!CConsole::ReadText(strReport, strText, &lError)) strError = CConsole::ErrorText(lError);
    else MergeReport(strText, parsed.m_bFiles, languages, files, strError);
    if (strError.IsEmpty()) continue;
    Tell(strReport + _T(": ") + strError);
    return FALSE;
  }
  return TRUE;
}

int RunLoc(const CStringVector& args) {
  CLocArgs parsed;
  if (!parsed.Parse(args)) return TellUsageMistake(parsed.m_strError);
  if (parsed.m_action == CLocArgs::ACTION_HELP) return Print(LocUsage(), EXIT_COUNTED);
  if (parsed.m_action == CLocArgs::ACTION_LANGUAGES) return Print(LanguageTable(), EXIT_COUNTED);
  if (parsed.m_action == CLocArgs::ACTION_VERSION) return Print(VersionLine(), EXIT_COUNTED);
  if (!parsed.m_strRevision.IsEmpty()) return RunRevisionCount(parsed);
  if (!parsed.m_strDiffOld.IsEmpty()) return RunRevisionDiff(parsed);
  if (parsed.m_bHistory) return RunRevisionHistory(parsed);
  LocForm form;
  form.m_format = parsed.m_format;
  form.m_sort = parsed.m_sort;
  form.m_bFiles = parsed.m_bFiles;
  if (parsed.m_bMerge) {
    LanguageRows languages;
    FileRows files;
    if (!MergeReports(parsed, languages, files)) return EXIT_USAGE;
    return Print(FormatLocReport(languages, files, form), EXIT_COUNTED);
  }
  CStringVector given = parsed.m_paths;
  BOOL bListed = !parsed.m_strFilesFrom.IsEmpty();
  if (bListed && !ReadFileList(parsed, given)) return EXIT_USAGE;
  BOOL bNoPathGiven = !bListed && given.empty();
  if (bNoPathGiven) given.push_back(_T("."));
  CAfxVector<Target> targets;
  if (!FindTargets(given, targets)) return EXIT_USAGE;
  for (const Target& target : targets) {
    if (target.m_bFolder && !parsed.CheckExclusionsAgainst(target.m_strFull)) return TellUsageMistake(parsed.m_strError);
  }
  parsed.m_request.m_bPathsMayOverlap = targets.size() > 1;
  CLanguageTally tally(CLanguageTally::Wants{parsed.m_bFiles, parsed.m_bUnknown, parsed.m_bVerbose});
  CLocCount count(parsed, tally);
  if (!count.Count(targets, bNoPathGiven)) return EXIT_FAILED;
  tally.AddSums(count.Sums());
  if (tally.Languages().empty()) Tell(_T("found no file of a known language"));
  CString strPassedOver = tally.PassedOverSummary(count.PassedOver());
  if (!strPassedOver.IsEmpty()) Tell(strPassedOver);
  return Print(FormatLocReport(tally, form), count.Failures() > 0 ? EXIT_FAILED : EXIT_COUNTED);
}

}  // namespace

int ConsoleMain(const CStringVector& args) { return RunProgram(RunLoc, args); }
