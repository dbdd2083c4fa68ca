// The application object: start-up runs the main dialog modally, and the program ends with it.
#pragma once

#include "afxwin.h"

class CQuarvelApp : public CWinApp {
 public:
  CQuarvelApp();
  ~CQuarvelApp() override;

  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};

extern CQuarvelApp theApp;
