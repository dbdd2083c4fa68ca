#include "afxwin.h"

#include "afxres.h"

BOOL CCmdTarget::OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

namespace {
// The window message being dispatched. Dispatches nest (a modal loop inside a handler), so each
// level keeps its own and the one below is restored when it ends.
struct CDispatchFrame {
  MSG m_msg;
  BOOL m_bDefault;  // the handler asked for the window's default handling as well
  CDispatchFrame* m_pPrevious;
};
CDispatchFrame* g_pDispatch = nullptr;

// A dialog procedure returns the answer to these messages itself; to all others through
// DWLP_MSGRESULT.
BOOL IsDirectAnswer(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR AnswerDialogMessage(HWND hWnd, UINT message, BOOL bHandled, LRESULT lResult) {
  if (!bHandled) return FALSE;
  if (IsDirectAnswer(message)) return static_cast<INT_PTR>(lResult);
  ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, lResult);
  return TRUE;
}
}  // namespace

INT_PTR CALLBACK CWnd::AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_INITDIALOG) reinterpret_cast<CWnd*>(lParam)->Attach(hWnd);
  CWnd* pWnd = FromHandle(hWnd);
  // The messages before WM_INITDIALOG (WM_SETFONT) are the dialog manager's alone.
  if (pWnd == nullptr) return FALSE;

  CDispatchFrame frame;
  frame.m_msg = MSG();
  frame.m_msg.hwnd = hWnd;
  frame.m_msg.message = message;
  frame.m_msg.wParam = wParam;
  frame.m_msg.lParam = lParam;
  frame.m_bDefault = FALSE;
  frame.m_pPrevious = g_pDispatch;
  g_pDispatch = &frame;

  LRESULT lResult = 0;
  BOOL bHandled = FALSE;
  try {
    bHandled = pWnd->OnWndMsg(message, wParam, lParam, &lResult) && !frame.m_bDefault;
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    // The dispatch catch: failures of handlers end here, are reported, and the message is
    // answered; nothing unwinds into the window system's frames.
    lResult = AfxGetApp()->ProcessWndProcException(e, &frame.m_msg);
    bHandled = TRUE;
  }
  g_pDispatch = frame.m_pPrevious;

  if (message == WM_NCDESTROY) pWnd->Detach();
  return AnswerDialogMessage(hWnd, message, bHandled, lResult);
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr || ::GetWindowLongPtrW(hWnd, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&AfxDlgProc)) {
    return nullptr;
  }
  return reinterpret_cast<CWnd*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
}

void CWnd::Attach(HWND hWnd) {
  m_hWnd = hWnd;
  ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void CWnd::Detach() {
  ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
  m_hWnd = nullptr;
}

void CWnd::Default() { g_pDispatch->m_bDefault = TRUE; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

void CWnd::CenterWindow(HWND hWndCenter) {
  HMONITOR hMonitor = ::MonitorFromWindow(hWndCenter != nullptr ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
  MONITORINFO monitor;
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(hMonitor, &monitor);
  const RECT& rcWork = monitor.rcWork;

  RECT rcCenter = rcWork;
  if (hWndCenter != nullptr) ::GetWindowRect(hWndCenter, &rcCenter);
  RECT rcWnd;
  ::GetWindowRect(m_hWnd, &rcWnd);
  int cx = rcWnd.right - rcWnd.left;
  int cy = rcWnd.bottom - rcWnd.top;

  int x = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
  int y = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
  // Kept inside the work area; where the window is larger, its top left corner stays visible.
  if (x + cx > rcWork.right) x = rcWork.right - cx;
  if (x < rcWork.left) x = rcWork.left;
  if (y + cy > rcWork.bottom) y = rcWork.bottom - cy;
  if (y < rcWork.top) y = rcWork.top;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
    return TRUE;
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    // A user exception means the user was already told.
    if (dynamic_cast<CUserException*>(e) == nullptr) AfxReportError(e, MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
    return FALSE;
  }
}

HWND CDataExchange::PrepareCtrl(int nIDC) const {
  HWND hCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  if (hCtrl == nullptr) AfxThrowInvalidArgException();
  return hCtrl;
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageW(hCtrl, BM_GETCHECK, 0, 0));
    return;
  }
  if (value < BST_UNCHECKED || value > BST_INDETERMINATE) value = BST_UNCHECKED;
  ::SendMessageW(hCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd), m_ps(), m_hDC(::BeginPaint(m_hWnd, &m_ps)) {}

CPaintDC::~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
