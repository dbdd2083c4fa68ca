#include "Program.h"

#include "Console.h"
#include "ProgressLine.h"
#include "TextFormat.h"
#include "afxpath.h"
#include "afxthread.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

int JobsWanted(const CCommandArgs& parsed) {
  return parsed.m_nJobs > 0 ? parsed.m_nJobs : CWorkerThreads::ProcessorsAvailable();
}

// By default a count that finds its files on the device rather than in the cache grows to more
// jobs than processors, as its threads wait more than they count; jobs asked for are what runs.
int SpareJobs(const CCommandArgs& parsed, int nJobs) {
  return parsed.m_nJobs > 0 ? 0 : std::max(0, static_cast<int>(COLD_CACHE_JOBS) - nJobs);
}

void TellJobsRan(int nRan, int nAsked, BOOL& bTold) {
  if (nRan >= nAsked || bTold) return;
  bTold = TRUE;
  Tell(_T("counted with ") + FormatCount(nRan) + _T(" of the ") + FormatCount(nAsked) +
       _T(" jobs asked: the system allowed no more"));
}

}  // namespace

// Every message may name a path, and a name is data: shown as the text report shows it.
void Tell(const CString& strText) {
  CConsole::Write(CConsole::STREAM_ERR, CString(PROGRAM_NAME) + _T(": ") + ShownName(strText) + _T("\n"));
}

int Print(const CString& strText, int nExitCode) {
  if (CConsole::Write(CConsole::STREAM_OUT, strText)) return nExitCode;
  Tell(_T("cannot write the result: ") + CConsole::LastWriteFailure());
  return EXIT_FAILED;
}

void TellText(const CException* e) {
  XCHAR szError[512];
  if (e->GetErrorMessage(szError, 512)) CConsole::Write(CConsole::STREAM_ERR, ShownName(szError) + _T("\n"));
}

int RunProgram(int (*pfnRun)(const CStringVector& args), const CStringVector& args) {
  CConsole::EndOnInterrupt();
  AfxTakeLongPaths(TRUE);  // a command line counts trees of any depth
  try {
    return pfnRun(args);
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    TellText(e);
    return EXIT_FAILED;
  } catch (const std::bad_alloc&) {
    return TellOutOfMemory();  // the backstop for what the C++ library allocates itself
  }
}

int TellOutOfMemory() {
  CMemoryException outOfMemory;
  TellText(&outOfMemory);
  return EXIT_FAILED;
}

int TellUsageMistake(const CString& strMistake) {
  Tell(strMistake);
  CConsole::Write(CConsole::STREAM_ERR, _T("Try '") + CString(PROGRAM_NAME) + _T(" --help' for more information.\n"));
  return EXIT_USAGE;
}

CString VersionLine() { return CString(PROGRAM_NAME) + _T(" ") + _T(QUARVEL_VERSION) + _T("\n"); }

void CFailureReport::OnFailure(const CWalkFailure& failure) {
  CObserverRelay::OnFailure(failure);
  TellWhatFailed(failure);
  Tell((failure.m_bCountGoesOn ? _T("passed over ") : _T("the count stopped at ")) + failure.m_strWhere);
  m_bTold = !failure.m_bCountGoesOn;
}

void CFailureReport::TellWhatFailed(const CWalkFailure& failure) {
  TellText(&failure.m_error);
  if (failure.m_lListError != 0) Tell(_T("cannot list ") + failure.m_strWhere + _T(": ") + CConsole::ErrorText(failure.m_lListError));
}

void CountFolderOnJobs(const CCommandArgs& parsed, const CString& strFolder, CCountResult& result, CFailureReport& report,
                       BOOL& bJobsTold) {
  std::unique_ptr<CProgressLine> pProgress;
  if (CConsole::IsTerminal(CConsole::STREAM_ERR)) pProgress.reset(new CProgressLine(report));
  CWalkObserver* pObserver = pProgress ? static_cast<CWalkObserver*>(pProgress.get()) : &report;
  CString strPattern = MakeSearchPattern(strFolder);
  int nJobs = JobsWanted(parsed);
  if (nJobs == 1) {
    CountTree(parsed.m_request, strPattern, result, pObserver);
  } else {
    int nRan = CountTreeInParallel(parsed.m_request, strPattern, nJobs, result, pObserver, SpareJobs(parsed, nJobs));
    TellJobsRan(nRan, nJobs, bJobsTold);
  }
}
