#include "ProgressLine.h"

#include "Console.h"
#include "CountReport.h"

namespace {

const std::chrono::milliseconds FIRST_SHOWN(500);
const std::chrono::milliseconds REWRITTEN(200);

}  // namespace

CProgressLine::CProgressLine(CWalkObserver& next) : m_next(next), m_timeDue(Clock::now() + FIRST_SHOWN) {}

CProgressLine::~CProgressLine() {
  if (m_bShown) CConsole::WipeStatus();
}

void CProgressLine::OnEntryCounted(Kind kind, const CString& strPath, LONGLONG nAmount, LONGLONG nBytes) {
  m_next.OnEntryCounted(kind, strPath, nAmount, nBytes);
  ++m_nEntries;
  m_nBytes += nBytes;
  if (Clock::now() >= m_timeDue) Show();
}

void CProgressLine::OnCountStopped(const CString& strWhere) { m_next.OnCountStopped(strWhere); }

void CProgressLine::Show() {
  CConsole::ShowStatus(_T("quarvel-count: ") + FormatCount(m_nEntries) + _T(" entries, ") +
                       FormatCount(m_nBytes / (1024 * 1024)) + _T(" MiB read"));
  m_bShown = TRUE;
  m_timeDue = Clock::now() + REWRITTEN;
}
