// quarvel-count: the dialog's count from a command line. Exit status: 0 counted, 1 the count failed
// (its text on stderr) or its result could not be written, 2 bad usage or a FOLDER that is no
// folder, 130 Ctrl+C.
#include "Console.h"
#include "CountArgs.h"
#include "CountReport.h"
#include "FolderCheck.h"
#include "Program.h"
#include "QuarvelEngine.h"
#include "afxexcept.h"
#include "afxpath.h"

#include <vector>

const PCXSTR PROGRAM_NAME = _T("quarvel-count");

namespace {

// The folders as absolute paths, the way the dialog's folder browser hands them over; FALSE, told
// on stderr, when one is missing or no folder.
BOOL MakeFoldersAbsolute(const CCountArgs& parsed, CStringVector& absolute) {
  BOOL bAllFound = TRUE;
  for (const CString& strFolder : parsed.m_folders) {
    CString strFull;
    FolderState state = AfxFullPath(strFolder, strFull) ? CheckFolder(strFull) : FOLDER_MISSING;
    if (state == FOLDER_MISSING) Tell(strFolder + _T(": no such folder"));
    if (state == FOLDER_NOT_A_FOLDER) Tell(strFolder + _T(": not a folder"));
    bAllFound = bAllFound && state == FOLDER_PRESENT;
    absolute.push_back(strFull);
  }
  return bAllFound;
}

// A failure in any folder ends the whole count, and nothing reaches stdout, as the dialog shows no
// total after a failure; with --keep-going the count goes on, the total of what could be counted
// is written, and the exit status says that something failed.
int CountFolders(const CCountArgs& parsed, const CStringVector& folders) {
  FolderCounts counts(folders.size());
  BOOL bJobsTold = FALSE;
  BOOL bFailed = FALSE;
  for (size_t i = 0; i < folders.size(); ++i) {
    counts[i].m_strFolder = parsed.m_folders[i];
    counts[i].m_list.m_bListFiles = parsed.m_bFiles;
    CFailureReport report(counts[i].m_list);
    try {
      CountFolderOnJobs(parsed, folders[i], counts[i].m_result, report, bJobsTold);
    } catch (CException* e) {
      CExceptionPtr pHandled(e);
      if (!report.m_bTold) TellText(e);
      return EXIT_FAILED;
    }
    bFailed = bFailed || counts[i].m_result.m_nFailures > 0;
  }
  ReportForm form;
  form.m_bByKind = parsed.m_bByKind;
  form.m_bFiles = parsed.m_bFiles;
  form.m_bJson = parsed.m_bJson;
  form.m_bCode = parsed.m_request.m_bSplitLines;
  return Print(FormatReport(parsed.m_request.m_kinds, counts, form), bFailed ? EXIT_FAILED : EXIT_COUNTED);
}

int RunCount(const CStringVector& args) {
  CCountArgs parsed;
  if (!parsed.Parse(args)) return TellUsageMistake(parsed.m_strError);
  if (parsed.m_action == CCountArgs::ACTION_HELP) return Print(CountUsage(), EXIT_COUNTED);
  if (parsed.m_action == CCountArgs::ACTION_LANGUAGES) return Print(LanguageTable(), EXIT_COUNTED);
  if (parsed.m_action == CCountArgs::ACTION_VERSION) return Print(VersionLine(), EXIT_COUNTED);
  CStringVector folders;
  if (!MakeFoldersAbsolute(parsed, folders)) return EXIT_USAGE;
  for (const CString& strFolder : folders) {
    if (!parsed.CheckExclusionsAgainst(strFolder)) return TellUsageMistake(parsed.m_strError);
  }
  // The dialog, too, counts 0 with no box ticked; a user who forgot is told.
  if (!parsed.ChoosesAKind()) Tell(_T("no kind chosen, so nothing is counted: choose with --ext LIST or --all"));
  return CountFolders(parsed, folders);
}

}  // namespace

int ConsoleMain(const CStringVector& args) { return RunProgram(RunCount, args); }
