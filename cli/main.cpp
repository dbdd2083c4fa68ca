// quarvel-count: the dialog's count from a command line. Exit status: 0 counted, 1 the count failed
// (its text on stderr) or its result could not be written, 2 bad usage or a FOLDER that is no
// folder, 130 Ctrl+C.
#include "Console.h"
#include "CountArgs.h"
#include "CountReport.h"
#include "FolderCheck.h"
#include "QuarvelEngine.h"
#include "ObserverRelay.h"
#include "ProgressLine.h"
#include "afxthread.h"
#include "afxexcept.h"
#include "afxpath.h"

#include <memory>
#include <new>

namespace {

enum { EXIT_COUNTED = 0, EXIT_FAILED = 1, EXIT_USAGE = 2 };

const PCXSTR PROGRAM = _T("quarvel-count: ");

void Tell(const CString& strText) { CConsole::Write(CConsole::STREAM_ERR, PROGRAM + strText + _T("\n")); }

int Print(const CString& strText, int nExitCode) {
  if (CConsole::Write(CConsole::STREAM_OUT, strText)) return nExitCode;
  Tell(_T("cannot write the result: ") + CConsole::LastWriteFailure());
  return EXIT_FAILED;
}

int JobsWanted(const CCountArgs& parsed) {
  return parsed.m_nJobs > 0 ? parsed.m_nJobs : CWorkerThreads::ProcessorsAvailable();
}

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

// Fewer jobs run than asked where the system starts no more threads or leaves too few file handles;
// the result is the same, and the user hears of it once.
void TellJobsRan(int nRan, int nAsked, BOOL& bTold) {
  if (nRan >= nAsked || bTold) return;
  bTold = TRUE;
  Tell(_T("counted with ") + FormatCount(nRan) + _T(" of the ") + FormatCount(nAsked) +
       _T(" jobs asked: the system allowed no more"));
}

// Kinds without a text (CUserException) were told already and print nothing.
void TellText(const CException* e) {
  XCHAR szError[512];
  if (e->GetErrorMessage(szError, 512)) CConsole::Write(CConsole::STREAM_ERR, CString(szError) + _T("\n"));
}

// Each failure as the walk meets it: its text, why a folder could not be listed, and where the
// count stopped or, with --keep-going, what it passed over.
class CFailureReport : public CObserverRelay {
 public:
  explicit CFailureReport(CWalkObserver& next) : CObserverRelay(next) {}

  void OnFailure(const CWalkFailure& failure) override {
    CObserverRelay::OnFailure(failure);
    TellText(failure.m_pError);
    if (failure.m_lListError != 0) Tell(_T("cannot list ") + failure.m_strWhere + _T(": ") + CConsole::ErrorText(failure.m_lListError));
    Tell((failure.m_bCountGoesOn ? _T("passed over ") : _T("the count stopped at ")) + failure.m_strWhere);
    m_bTold = !failure.m_bCountGoesOn;
  }

  BOOL m_bTold = FALSE;  // the failure that ended the count was told
};

// One job is the dialog's own walk; more list and measure on that many threads, with the same result.
void CountFolder(const CCountArgs& parsed, const CString& strFolder, FolderCount& count, CFailureReport& report,
                 BOOL& bJobsTold) {
  std::unique_ptr<CProgressLine> pProgress;
  if (CConsole::IsTerminal(CConsole::STREAM_ERR)) pProgress.reset(new CProgressLine(report));
  CWalkObserver* pObserver = pProgress ? static_cast<CWalkObserver*>(pProgress.get()) : &report;
  CString strPattern = MakeSearchPattern(strFolder);
  int nJobs = JobsWanted(parsed);
  if (nJobs == 1) {
    CountTree(parsed.m_request, strPattern, count.m_result, pObserver);
  } else {
    int nRan = CountTreeInParallel(parsed.m_request, strPattern, nJobs, count.m_result, pObserver);
    TellJobsRan(nRan, nJobs, bJobsTold);
  }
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
      CountFolder(parsed, folders[i], counts[i], report, bJobsTold);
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

// The table of languages, an extension a line, for users and for the shell's completion of --ext.
CString LanguageList() {
  CString strList;
  for (int i = 0; i < KnownExtensionCount(); ++i) {
    strList += CString(KnownExtension(i)) + _T("\t") + FindLanguage(KnownExtension(i))->m_pszName + _T("\n");
  }
  return strList;
}

int TellUsageMistake(const CCountArgs& parsed) {
  Tell(parsed.m_strError);
  CConsole::Write(CConsole::STREAM_ERR, _T("Try 'quarvel-count --help' for more information.\n"));
  return EXIT_USAGE;
}

int RunCount(const CStringVector& args) {
  CCountArgs parsed;
  if (!parsed.Parse(args)) return TellUsageMistake(parsed);
  if (parsed.m_action == CCountArgs::ACTION_HELP) return Print(CountUsage(), EXIT_COUNTED);
  if (parsed.m_action == CCountArgs::ACTION_LANGUAGES) return Print(LanguageList(), EXIT_COUNTED);
  if (parsed.m_action == CCountArgs::ACTION_VERSION) {
    return Print(CString(_T("quarvel-count ")) + _T(QUARVEL_VERSION) + _T("\n"), EXIT_COUNTED);
  }
  CStringVector folders;
  if (!MakeFoldersAbsolute(parsed, folders)) return EXIT_USAGE;
  for (const CString& strFolder : folders) {
    if (!parsed.CheckExclusionsAgainst(strFolder)) return TellUsageMistake(parsed);
  }
  // The dialog, too, counts 0 with no box ticked; a user who forgot is told.
  if (!parsed.ChoosesAKind()) Tell(_T("no kind chosen, so nothing is counted: choose with --ext LIST or --all"));
  return CountFolders(parsed, folders);
}

}  // namespace

int ConsoleMain(const CStringVector& args) {
  CConsole::EndOnInterrupt();
  try {
    return RunCount(args);
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    TellText(e);
    return EXIT_FAILED;
  } catch (const std::bad_alloc&) {
    // The backstop for what the C++ library allocates itself: told as the class layer tells it.
    CMemoryException outOfMemory;
    TellText(&outOfMemory);
    return EXIT_FAILED;
  }
}
