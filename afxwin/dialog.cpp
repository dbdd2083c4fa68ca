#include "afxwin.h"

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_WM_INITDIALOG()
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_WM_COMMANDHELP()
  // Commands from menus and accelerators (the Help command) go on to the application.
  if (message == WM_COMMAND && lParam == 0) return AfxGetApp()->OnWndMsg(message, wParam, lParam, pResult);
END_MESSAGE_MAP()

// The owner: the given parent, else the main window's last active pop-up, never the dialog itself.
HWND CDialog::FindOwner() const {
  if (m_pParentWnd != nullptr) return m_pParentWnd->m_hWnd;
  CWnd* pMainWnd = AfxGetMainWnd();
  if (pMainWnd == nullptr || pMainWnd == this || pMainWnd->m_hWnd == nullptr) return nullptr;
  return ::GetLastActivePopup(pMainWnd->m_hWnd);
}

INT_PTR CDialog::DoModal() {
  HWND hOwner = FindOwner();
  BOOL bEnableOwner = hOwner != nullptr && ::IsWindowEnabled(hOwner);
  if (bEnableOwner) ::EnableWindow(hOwner, FALSE);

  // The loop is armed before the window exists: OnInitDialog may already end the dialog.
  m_nModalResult = -1;
  m_bInModalLoop = TRUE;
  HWND hWnd = ::CreateDialogParamW(AfxGetApp()->m_hInstance, MAKEINTRESOURCEW(m_nIDHelp), hOwner, &AfxDlgProc,
                                   reinterpret_cast<LPARAM>(static_cast<CWnd*>(this)));
  if (hWnd != nullptr) RunModalLoop();
  m_bInModalLoop = FALSE;

  // The owner is enabled before the dialog goes, so that activation returns to it.
  if (bEnableOwner) ::EnableWindow(hOwner, TRUE);
  if (hWnd != nullptr) {
    if (hOwner != nullptr && ::GetActiveWindow() == hWnd) ::SetActiveWindow(hOwner);
    ::DestroyWindow(hWnd);
  }
  return m_nModalResult;
}

void CDialog::RunModalLoop() {
  // A dialog that ended while it was made is never shown.
  if (!m_bInModalLoop) return;
  // A template without WS_VISIBLE is shown here.
  if (!::IsWindowVisible(m_hWnd)) ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
  MakeFocusedButtonDefault();
  MSG msg;
  while (m_bInModalLoop) {
    BOOL bGot = ::GetMessageW(&msg, nullptr, 0, 0);
    if (bGot <= 0) {
      // WM_QUIT ends every loop: hand it on to the one around this dialog.
      if (bGot == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (IsHelpKey(msg)) {
      AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_HELP, 0);
    } else if (!::IsDialogMessageW(m_hWnd, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

// A push button with the focus is the default one, so that Enter presses it. Wine's dialog manager
// sets the first focus without that; moving the focus the dialog's own way (WM_NEXTDLGCTL) does it.
void CDialog::MakeFocusedButtonDefault() {
  HWND hFocus = ::GetFocus();
  if (hFocus == nullptr || !::IsChild(m_hWnd, hFocus)) return;
  if ((::SendMessageW(hFocus, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON) == 0) return;
  SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hFocus), TRUE);
}

// F1 with neither Shift, Ctrl nor Alt held, in this dialog.
BOOL CDialog::IsHelpKey(const MSG& msg) const {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_F1) return FALSE;
  if (::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0) return FALSE;
  return msg.hwnd == m_hWnd || ::IsChild(m_hWnd, msg.hwnd);
}

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  m_bInModalLoop = FALSE;
  // Wakes the loop if it is waiting.
  ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

LRESULT CDialog::HandleInitDialog() {
  // The dialog manager places a template at its own position only with one of these styles.
  if ((GetStyle() & (DS_ABSALIGN | DS_CENTER | DS_CENTERMOUSE)) == 0) {
    HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    CenterWindow(hOwner);
  }
  return OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
  // A dialog whose controls cannot be loaded does not run: it ends with -1 (the transfer has
  // reported why).
  if (!UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::OnCommandHelp() { return static_cast<LRESULT>(HID_BASE_RESOURCE + m_nIDHelp); }
