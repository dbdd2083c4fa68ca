#include "afxwin.h"

#include "afxfile.h"
#include "afxres.h"

namespace {
CWinApp* g_pApp = nullptr;

// A failed close of a file that was read: nothing may leave the file's destructor and the count
// goes on, so the user is told here, in fixed buffers (nothing to allocate, nothing to raise). The
// destructor ends the exception afterwards.
void ReportCloseFailure(CException* e) {
  XCHAR szError[512];
  e->GetErrorMessage(szError, 512);
  XCHAR szText[600];
  _snwprintf(szText, 600, L"%ls\nThe file could not be closed; the count goes on.", szError);
  szText[599] = 0;
  AfxMessageBox(szText, MB_OK);
}
}  // namespace

AFX_MESSAGEBOX_FN CWinApp::s_pfnMessageBox = &::MessageBoxW;

CWinApp::CWinApp(PCXSTR pszAppName) {
  if (pszAppName != nullptr) m_strAppName = pszAppName;
  g_pApp = this;
}

CWinApp::~CWinApp() {
  if (g_pApp == this) g_pApp = nullptr;
}

CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() { return g_pApp != nullptr ? g_pApp->m_pMainWnd : nullptr; }

void CWinApp::InitApplicationState(HINSTANCE hInstance) {
  m_hInstance = hInstance;
  XCHAR szModule[MAX_PATH];
  DWORD nLength = ::GetModuleFileNameW(hInstance, szModule, MAX_PATH);
  CString strModule(szModule, static_cast<int>(nLength));

  // The extension is cut at the last dot of the final component only.
  int iName = strModule.ReverseFind(_T('\\')) + 1;
  int iDot = strModule.ReverseFind(_T('.'));
  int iEnd = iDot >= iName ? iDot : strModule.GetLength();
  if (m_strAppName.IsEmpty()) m_strAppName = strModule.Mid(iName, iEnd - iName);
  m_strHelpFilePath = strModule.Left(iEnd) + _T(".HLP");
}

void AfxWinInit(HINSTANCE hInstance) {
  AfxGetApp()->InitApplicationState(hInstance);
  AfxSetCloseFailureReporter(&ReportCloseFailure);
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

void CWinApp::SetRegistryKey(PCXSTR pszRegistryKey) {
  m_strRegistryKey = pszRegistryKey;
  m_strProfileName = m_strAppName;
}

LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG* pMsg) {
  if (pMsg->message == WM_CREATE) return -1;
  if (pMsg->message == WM_PAINT) {
    // Painted as far as the window system is concerned, or it would ask again at once.
    ::ValidateRect(pMsg->hwnd, nullptr);
    return 0;
  }

  LRESULT lResult = 0;
  UINT nIDP = AFX_IDP_INTERNAL_FAILURE;
  if (pMsg->message == WM_COMMAND) {
    lResult = 1;
    if (pMsg->lParam == 0) nIDP = AFX_IDP_COMMAND_FAILURE;
  }

  if (dynamic_cast<CMemoryException*>(e) != nullptr) {
    AfxReportError(e, MB_ICONEXCLAMATION | MB_SYSTEMMODAL, nIDP);
  } else if (dynamic_cast<CUserException*>(e) == nullptr) {
    AfxReportError(e, MB_ICONSTOP, nIDP);
  }
  return lResult;
}

void CWinApp::OnHelp() {
  // The topic is the focused dialog's; a window that is not ours has none.
  HWND hFocusRoot = ::GetAncestor(::GetFocus(), GA_ROOT);
  CWnd* pWnd = CWnd::FromHandle(hFocusRoot);
  if (pWnd == nullptr) pWnd = m_pMainWnd;
  DWORD_PTR dwTopic = static_cast<DWORD_PTR>(pWnd->SendMessage(WM_COMMANDHELP));
  WinHelp(dwTopic);
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  if (!::WinHelpW(m_pMainWnd->m_hWnd, m_strHelpFilePath, nCmd, dwData)) AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}
