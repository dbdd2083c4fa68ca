// The About box: the program's name, version and icon; closes on OK, Enter, Esc or its close box.
#pragma once

#include "afxwin.h"
#include "resource.h"

class CAboutDlg : public CDialog {
 public:
  enum { IDD = IDD_ABOUTBOX };

  CAboutDlg();
  ~CAboutDlg() override;

  DECLARE_MESSAGE_MAP()
};
