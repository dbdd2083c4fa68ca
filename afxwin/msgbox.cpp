#include "afxwin.h"

#include "afxres.h"

namespace {
// Asked for OK alone or OK and Cancel: the exclamation icon; Yes and No with or without Cancel:
// the question icon; other buttons: none. An icon asked for stays.
UINT AddDefaultIcon(UINT nType) {
  if ((nType & MB_ICONMASK) != 0) return nType;
  switch (nType & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
      return nType | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return nType | MB_ICONQUESTION;
    default:
      return nType;
  }
}

// The main window, or the pop-up last active over it, so that the box is modal to the program.
HWND FindMessageBoxOwner() {
  CWnd* pMainWnd = AfxGetMainWnd();
  if (pMainWnd == nullptr || pMainWnd->m_hWnd == nullptr) return nullptr;
  return ::GetLastActivePopup(pMainWnd->m_hWnd);
}
}  // namespace

int CWinApp::DoMessageBox(PCXSTR pszPrompt, UINT nType, UINT) {
  return s_pfnMessageBox(FindMessageBoxOwner(), pszPrompt, m_strAppName, AddDefaultIcon(nType));
}

int AfxMessageBox(PCXSTR pszText, UINT nType, UINT nIDHelp) {
  return AfxGetApp()->DoMessageBox(pszText, nType, nIDHelp);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  // A fixed buffer: this shows the fallback texts of failure reports, which must not need memory.
  XCHAR szPrompt[512] = L"";
  ::LoadStringW(AfxGetApp()->m_hInstance, nIDPrompt, szPrompt, 512);
  return AfxMessageBox(szPrompt, nType, nIDHelp);
}

int AfxReportError(CException* e, UINT nType, UINT nMessageID) {
  // A fixed buffer: reporting must not need memory that may have run out.
  XCHAR szErrorMessage[512];
  if (e->GetErrorMessage(szErrorMessage, 512)) return AfxMessageBox(szErrorMessage, nType);
  return AfxMessageBox(nMessageID != 0 ? nMessageID : AFX_IDP_INTERNAL_FAILURE, nType);
}
