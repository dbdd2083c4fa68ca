// A line on the terminal that tells how far a long count has come, rewritten in place.
#pragma once

#include "FolderWalk.h"

#include <chrono>

// Passes every entry on to the next observer and, once the count has run for half a second,
// shows the entries and bytes so far as the console's status line, a few times a second. Ending it
// wipes the line; so does Ctrl+C (the console's own affair).
class CProgressLine : public CWalkObserver {
 public:
  explicit CProgressLine(CWalkObserver& next);
  ~CProgressLine() override;
  CProgressLine(const CProgressLine&) = delete;
  CProgressLine& operator=(const CProgressLine&) = delete;

  void OnEntryCounted(Kind kind, const CString& strPath, LONGLONG nAmount, LONGLONG nBytes) override;
  void OnCountStopped(const CString& strWhere) override;

 private:
  typedef std::chrono::steady_clock Clock;

  void Show();

  CWalkObserver& m_next;
  Clock::time_point m_timeDue;
  LONGLONG m_nEntries = 0;
  LONGLONG m_nBytes = 0;
  BOOL m_bShown = FALSE;
};
