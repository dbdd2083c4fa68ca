// A line on the terminal that tells how far a long count has come, rewritten in place.
#pragma once

#include "ObserverRelay.h"

#include <chrono>

// Passes everything on to the next observer and, once the count has run for half a second, shows
// the files and bytes measured so far as the console's status line, a few times a second. Ending
// it wipes the line; so does Ctrl+C (the console's own affair).
class CProgressLine : public CObserverRelay {
 public:
  explicit CProgressLine(CWalkObserver& next);
  ~CProgressLine() override;
  CProgressLine(const CProgressLine&) = delete;
  CProgressLine& operator=(const CProgressLine&) = delete;

  void OnProgress(LONGLONG nFiles, LONGLONG nBytes) override;
  // The status line goes first, so that the failure's text stands on a line of its own.
  void OnFailure(const CWalkFailure& failure) override;

 private:
  typedef std::chrono::steady_clock Clock;

  void Show(LONGLONG nFiles, LONGLONG nBytes);

  Clock::time_point m_timeDue;
  BOOL m_bShown = FALSE;
};
