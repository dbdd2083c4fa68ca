// What quarvel-count and quarvel-loc share around a count: their name on stderr, writing the
// result, the exit statuses, and the count of one folder on the jobs asked, its failures told.
#pragma once

#include "CommandArgs.h"
#include "ObserverRelay.h"

enum { EXIT_COUNTED = 0, EXIT_FAILED = 1, EXIT_USAGE = 2 };

// "quarvel-count", "quarvel-loc": each program defines its own.
extern const PCXSTR PROGRAM_NAME;

// A line on stderr after the program's name, its unprintable characters escaped (ShownName).
void Tell(const CString& strText);
// Writes the result; nExitCode when it was written, else EXIT_FAILED, told.
int Print(const CString& strText, int nExitCode);
// An exception's text on a line of stderr, escaped as Tell escapes it; kinds without a text were told already.
void TellText(const CException* e);
// Running out of memory where the C++ library allocated for itself (std::bad_alloc), told as the
// class layer tells it; EXIT_FAILED.
int TellOutOfMemory();
// The usage mistake and where help is; EXIT_USAGE.
int TellUsageMistake(const CString& strMistake);
// Runs the program's whole run: Ctrl+C ends it at once, and a failure that reaches this far (the
// class layer's, or the C++ library's own out of memory) is told; the exit status.
int RunProgram(int (*pfnRun)(const CStringVector& args), const CStringVector& args);
// "quarvel-count 1.0.0.1" and a line break.
CString VersionLine();

// Each failure as the walk meets it: its text, why a folder could not be listed, and where the
// count stopped or, with --keep-going, what it passed over.
class CFailureReport : public CObserverRelay {
 public:
  explicit CFailureReport(CWalkObserver& next) : CObserverRelay(next) {}
  void OnFailure(const CWalkFailure& failure) override;

  BOOL m_bTold = FALSE;  // the failure that ended the count was told

 protected:
  // What failed, before where the count stopped: the exception's text, as the dialog shows it,
  // and why a folder could not be listed.
  virtual void TellWhatFailed(const CWalkFailure& failure);
};

// One job is the dialog's own walk; more list and measure on that many threads, with the same
// result. On a terminal the status line shows how far it has come. Fewer jobs than asked run
// where the system allows no more; bJobsTold: the user heard of it already.
void CountFolderOnJobs(const CCommandArgs& parsed, const CString& strFolder, CCountResult& result, CFailureReport& report,
                       BOOL& bJobsTold);
