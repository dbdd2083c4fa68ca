/*
 * Starts the program, finds its main dialog and works its controls with messages, then follows the
 * dialogs that the main one owns. CountFolder is the whole round: open the browser, select the
 * folder, press OK, read the message box and close it. Each step relies on the one before, because
 * the popup is recognised only by its owner and by the controls it contains.
 */
#include "QuarvelSession.h"

#include "HostPath.h"
#include "Screenshot.h"
#include "Wait.h"
#include "WindowQuery.h"

#include <stdexcept>

CQuarvelSession::CQuarvelSession(const std::wstring& strExe) : m_process(strExe.empty() ? ProgramPath() : strExe) {
  ::WaitForInputIdle(m_process.Handle(), kWaitMs);
  // The main dialog is the one without an owner; later popups are found by having it as theirs.
  m_hMain = DialogOwnedBy(ProcessId(), nullptr);
  if (m_hMain == nullptr) throw std::runtime_error("the main dialog did not appear");
}

std::wstring CQuarvelSession::ProgramPath() { return HostPathFromEnvironment("QUARVEL_EXE"); }

bool CQuarvelSession::IsTicked(int nBoxId) const {
  DWORD_PTR nState = 0;
  ::SendMessageTimeoutW(Item(nBoxId), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kWaitMs, &nState);
  return nState == BST_CHECKED;
}

// Boxes are clicked because BM_CLICK also notifies the dialog, which BM_SETCHECK would not do.
// Each click is read back, and a box that kept its state throws.
void CQuarvelSession::TickExactly(const std::set<int>& ids) const {
  for (int nId = kFirstBoxId; nId <= kLastBoxId; ++nId) {
    const bool bWanted = ids.count(nId) != 0;
    if (IsTicked(nId) == bWanted) continue;
    DWORD_PTR nResult = 0;
    ::SendMessageTimeoutW(Item(nId), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kWaitMs, &nResult);
    if (IsTicked(nId) != bWanted) throw std::runtime_error("box " + std::to_string(nId) + " did not take the click");
  }
}

HWND CQuarvelSession::Popup(bool bWait) const { return DialogOwnedBy(ProcessId(), m_hMain, bWait); }

std::optional<CFolderBrowser> CQuarvelSession::OpenBrowser() const {
  // Posted: the click's handler runs the browser's modal loop.
  ::PostMessageW(Item(kCountButtonId), BM_CLICK, 0, 0);
  HWND hPopup = Popup(true);
  // Another kind of dialog, such as a message box, has no tree and counts as no browser.
  if (hPopup == nullptr || ::GetDlgItem(hPopup, CFolderBrowser::kTreeId) == nullptr) return std::nullopt;
  return CFolderBrowser(hPopup);
}

std::optional<CMessageBoxView> CQuarvelSession::WaitForMessageBox() const {
  HWND hBox = nullptr;
  WaitUntil([&] { return (hBox = Popup(false)) != nullptr && CMessageBoxView::IsMessageBox(hBox); });
  // hBox keeps the last popup polled, which may still be the folder browser when time runs out, so
  // its kind is tested again.
  if (hBox == nullptr || !CMessageBoxView::IsMessageBox(hBox)) return std::nullopt;
  return CMessageBoxView(hBox);
}

bool CQuarvelSession::WaitUntilBack() const {
  // The popup is looked for again after the idle wait, because a handler still running could have
  // opened another one meanwhile.
  return WaitUntil([&] { return ::IsWindowEnabled(m_hMain) && Popup(false) == nullptr; }) && WaitForIdleLoop(m_hMain) &&
         Popup(false) == nullptr;
}

std::optional<CCountOutcome> CountFolder(const CQuarvelSession& session, const std::wstring& strFolder,
                                         std::string* pstrWhy, const wchar_t* pszScreenshot) {
  std::optional<CFolderBrowser> browser = session.OpenBrowser();
  if (!browser) {
    *pstrWhy = "the folder browser did not open";
    return std::nullopt;
  }
  if (!browser->SelectPath(strFolder, pstrWhy)) {
    // Closes the browser, which would otherwise keep the main dialog blocked for later steps.
    browser->Cancel();
    return std::nullopt;
  }
  browser->Ok();
  std::optional<CMessageBoxView> box = session.WaitForMessageBox();
  if (!box) {
    *pstrWhy = "no message box followed the count";
    return std::nullopt;
  }
  if (pszScreenshot != nullptr) SaveScreenshot(box->Window(), pszScreenshot);
  // Everything is read before the press, while the box exists and the main dialog's disabled state
  // can still be seen.
  CCountOutcome outcome{box->Caption(), box->Text(), box->HasIcon(), box->ButtonIds(),
                        !::IsWindowEnabled(session.Main())};
  box->Press(IDOK);
  // The outcome is returned even when the box stays open; only strWhy tells of it.
  if (!WaitUntil([&] { return !::IsWindow(box->Window()); })) *pstrWhy = "the message box did not close";
  return outcome;
}
