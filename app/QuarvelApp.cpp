/*
 * Prepares the common controls and settings key, then runs the main dialog inside InitInstance.
 */
#include "QuarvelApp.h"

#include "QuarvelDlg.h"

#include <commctrl.h>

CQuarvelApp theApp;

CQuarvelApp::CQuarvelApp() = default;

CQuarvelApp::~CQuarvelApp() = default;

BEGIN_MESSAGE_MAP(CQuarvelApp, CWinApp)
  ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

BOOL CQuarvelApp::InitInstance() {
  INITCOMMONCONTROLSEX initCtrls;
  initCtrls.dwSize = sizeof(initCtrls);
  initCtrls.dwICC = ICC_WIN95_CLASSES;
  ::InitCommonControlsEx(&initCtrls);

  CWinApp::InitInstance();
  AfxEnableControlContainer();
  SetRegistryKey(_T("Local AppWizard-Generated Applications"));

  CQuarvelDlg dlg;
  // Set before DoModal because F1 and message boxes find their window through it.
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // Cleared because dlg is a local destroyed on return.
  m_pMainWnd = nullptr;

  // The dialog has ended: no message loop follows, the program exits.
  return FALSE;
}
