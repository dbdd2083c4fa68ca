// quarvel-count: the dialog's count from a command line. Exit codes: 0 counted, 1 the count failed
// (its text on stderr), 2 bad usage.
#include "Console.h"
#include "CountArgs.h"
#include "CountReport.h"
#include "FolderWalk.h"
#include "ParallelWalk.h"
#include "ProgressLine.h"
#include "afxexcept.h"

#include <memory>
#include <thread>
#include <vector>

#ifndef _WIN32
#include "afxpath.h"

#include <cstring>
#endif

namespace {

enum { EXIT_COUNTED = 0, EXIT_FAILED = 1, EXIT_USAGE = 2 };

#ifdef _WIN32
std::vector<CString> ArgsFromCommandLine(int argc, wchar_t** argv) {
  return std::vector<CString>(argv + 1, argv + argc);
}
#else
std::vector<CString> ArgsFromCommandLine(int argc, char** argv) {
  std::vector<CString> args;
  for (int i = 1; i < argc; ++i) args.push_back(AfxPathFromNative(argv[i], std::strlen(argv[i])));
  return args;
}
#endif

int Print(CConsole::Stream stream, const CString& strText, int nExitCode) {
  return CConsole::Write(stream, strText) ? nExitCode : EXIT_FAILED;
}

int JobsWanted(const CCountArgs& parsed) {
  if (parsed.m_nJobs > 0) return parsed.m_nJobs;
  unsigned nProcessors = std::thread::hardware_concurrency();
  return nProcessors > 0 ? static_cast<int>(nProcessors) : 1;
}

// One job is the dialog's own walk; more measure the files on that many threads, with the same result.
void Count(const CCountArgs& parsed, LONGLONG* pTotal, CWalkObserver* pObserver) {
  CString strPattern = MakeSearchPattern(parsed.m_strFolder);
  int nJobs = JobsWanted(parsed);
  if (nJobs == 1) CountLinesInFolder(parsed.m_options, pTotal, strPattern, pObserver);
  else CountLinesInParallel(parsed.m_options, pTotal, strPattern, nJobs, pObserver);
}

CString CountAndFormat(const CCountArgs& parsed) {
  CKindTally tally;
  LONGLONG nTotal = 0;
  {
    std::unique_ptr<CProgressLine> pProgress;
    if (CConsole::IsTerminal(CConsole::STREAM_ERR)) pProgress.reset(new CProgressLine(tally));
    Count(parsed, &nTotal, pProgress ? static_cast<CWalkObserver*>(pProgress.get()) : &tally);
  }
  if (parsed.m_bJson) return FormatKindJson(tally, nTotal, parsed.m_strFolder);
  if (parsed.m_bByKind) return FormatKindTable(tally, nTotal);
  return FormatTotalLine(nTotal);
}

int RunCount(const std::vector<CString>& args) {
  CCountArgs parsed;
  if (!parsed.Parse(args)) {
    return Print(CConsole::STREAM_ERR, _T("quarvel-count: ") + parsed.m_strError + _T("\n") + CountUsage(),
                 EXIT_USAGE);
  }
  if (parsed.m_action == CCountArgs::ACTION_HELP) return Print(CConsole::STREAM_OUT, CountUsage(), EXIT_COUNTED);
  if (parsed.m_action == CCountArgs::ACTION_VERSION) {
    return Print(CConsole::STREAM_OUT, CString(_T("quarvel-count ")) + _T(QUARVEL_VERSION) + _T("\n"), EXIT_COUNTED);
  }
  return Print(CConsole::STREAM_OUT, CountAndFormat(parsed), EXIT_COUNTED);
}

// Kinds without a text (CUserException) were told already and print nothing.
void ReportFailure(const CException* e) {
  XCHAR szError[512];
  if (e->GetErrorMessage(szError, 512)) CConsole::Write(CConsole::STREAM_ERR, CString(szError) + _T("\n"));
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  try {
    return RunCount(ArgsFromCommandLine(argc, argv));
  } catch (CException* e) {
    ReportFailure(e);
    e->Delete();
    return EXIT_FAILED;
  }
}
