// The entry point of a program with windows. A program of this layer is dialog-based: its
// InitInstance runs the main dialog modally and everything happens inside it, so there is no
// message loop here; whatever InitInstance answers, the program then exits.
#include "afxwin.h"

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
  AfxWinInit(hInstance);
  CWinApp* pApp = AfxGetApp();
  pApp->InitInstance();
  return pApp->ExitInstance();
}
