// The main dialog: eight check boxes choose what is counted, one button counts a folder.
#pragma once

#include "QuarvelEngine.h"
#include "afxwin.h"
#include "resource.h"

class CQuarvelDlg : public CDialog {
 public:
  enum { IDD = IDD_QUARVEL_DIALOG };

  explicit CQuarvelDlg(CWnd* pParent = nullptr);
  ~CQuarvelDlg() override;

  // The engine's walk over this dialog's options: adds the amount of every counted entry below
  // the pattern's folder to *pTotal.
  void CountLinesInFolder(LONGLONG* pTotal, CString strPattern);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnBnClickedSelectFolder();

  DECLARE_MESSAGE_MAP()

  HICON m_hIcon;
  ScanOptions m_options;

 private:
  // The shell's folder browser: FALSE when the user cancels or the choice has no file-system path.
  BOOL BrowseForFolder(XCHAR (&szPath)[MAX_PATH]);
};
