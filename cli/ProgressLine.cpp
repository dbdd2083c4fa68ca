/*
 * Relays the walk's events and draws a status line from its progress: the first after half a
 * second, later ones at least 200 ms after the one before.
 */
#include "ProgressLine.h"

#include "Console.h"
#include "TextFormat.h"
#include "Program.h"

namespace {

const std::chrono::milliseconds FIRST_SHOWN(500);
const std::chrono::milliseconds REWRITTEN(200);

}  // namespace

CProgressLine::CProgressLine(CWalkObserver& next) : CObserverRelay(next), m_timeDue(Clock::now() + FIRST_SHOWN) {}

CProgressLine::~CProgressLine() {
  if (m_bShown) CConsole::WipeStatus();
}

void CProgressLine::OnProgress(LONGLONG nFiles, LONGLONG nBytes) {
  CObserverRelay::OnProgress(nFiles, nBytes);
  if (Clock::now() >= m_timeDue) Show(nFiles, nBytes);
}

void CProgressLine::OnFailure(const CWalkFailure& failure) {
  if (m_bShown) CConsole::WipeStatus();
  // Cleared so that the destructor does not wipe again; the next progress that is due draws the
  // line anew.
  m_bShown = FALSE;
  CObserverRelay::OnFailure(failure);
}

void CProgressLine::Show(LONGLONG nFiles, LONGLONG nBytes) {
  CConsole::ShowStatus(CString(PROGRAM_NAME) + _T(": ") + FormatCount(nFiles) + _T(" files, ") +
                       FormatCount(nBytes / (1024 * 1024)) + _T(" MiB read"));
  m_bShown = TRUE;
  m_timeDue = Clock::now() + REWRITTEN;
}
