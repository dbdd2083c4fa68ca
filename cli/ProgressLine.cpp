#include "ProgressLine.h"

#include "Console.h"
#include "CountReport.h"

namespace {

const std::chrono::milliseconds FIRST_SHOWN(500);
const std::chrono::milliseconds REWRITTEN(200);

}  // namespace

CProgressLine::CProgressLine(CWalkObserver& next) : m_next(next), m_timeDue(Clock::now() + FIRST_SHOWN) {}

// Spaces over the old text work on every terminal and console, escape sequences not.
CProgressLine::~CProgressLine() {
  if (m_nShownLength > 0) {
    CConsole::Write(CConsole::STREAM_ERR, _T("\r") + CString(_T(' '), m_nShownLength) + _T("\r"));
  }
}

void CProgressLine::OnEntryCounted(Kind kind, const CString& strPath, LONGLONG nAmount, LONGLONG nBytes) {
  m_next.OnEntryCounted(kind, strPath, nAmount, nBytes);
  ++m_nEntries;
  m_nBytes += nBytes;
  if (Clock::now() >= m_timeDue) Show();
}

// A line that cannot be shown is no failure of the count: the text is only a courtesy.
void CProgressLine::Show() {
  CString strText = _T("quarvel-count: ") + FormatCount(m_nEntries) + _T(" entries, ") +
                    FormatCount(m_nBytes / (1024 * 1024)) + _T(" MiB read");
  int nPad = m_nShownLength > strText.GetLength() ? m_nShownLength - strText.GetLength() : 0;
  CConsole::Write(CConsole::STREAM_ERR, _T("\r") + strText + CString(_T(' '), nPad));
  m_nShownLength = strText.GetLength();
  m_timeDue = Clock::now() + REWRITTEN;
}
