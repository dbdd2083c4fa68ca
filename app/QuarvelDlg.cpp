#include "QuarvelDlg.h"

#include "AboutDlg.h"
#include "QuarvelEngine.h"

#include <shlobj.h>

CQuarvelDlg::CQuarvelDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  // At the system's standard icon size; the system frees it with the program.
  m_hIcon = ::LoadIconW(AfxGetApp()->m_hInstance, MAKEINTRESOURCEW(IDR_MAINFRAME));
}

CQuarvelDlg::~CQuarvelDlg() = default;

void CQuarvelDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The kinds' boxes in the order of the table of kinds (Kinds.h), then descent.
  DDX_Check(pDX, IDC_EXT_C, m_options.m_bExtC);
  DDX_Check(pDX, IDC_EXT_CPP, m_options.m_bExtCpp);
  DDX_Check(pDX, IDC_EXT_H, m_options.m_bExtH);
  DDX_Check(pDX, IDC_EXT_JAVA, m_options.m_bExtJava);
  DDX_Check(pDX, IDC_EXT_CS, m_options.m_bExtCs);
  DDX_Check(pDX, IDC_EXT_PY, m_options.m_bExtPy);
  DDX_Check(pDX, IDC_EXT_ALL, m_options.m_bAllFiles);
  DDX_Check(pDX, IDC_SUBFOLDERS, m_options.m_bSubfolders);
}

BEGIN_MESSAGE_MAP(CQuarvelDlg, CDialog)
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_BN_CLICKED(IDC_SELECT_FOLDER, OnBnClickedSelectFolder)
END_MESSAGE_MAP()

BOOL CQuarvelDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  HMENU hSysMenu = GetSystemMenu(FALSE);
  if (hSysMenu != nullptr) {
    CString strAboutMenu;
    if (strAboutMenu.LoadString(IDS_ABOUTBOX) && !strAboutMenu.IsEmpty()) {
      ::AppendMenuW(hSysMenu, MF_SEPARATOR, 0, nullptr);
      ::AppendMenuW(hSysMenu, MF_STRING, IDM_ABOUTBOX, strAboutMenu);
    }
  }

  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  return TRUE;
}

void CQuarvelDlg::OnSysCommand(UINT nID, LPARAM) {
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg dlgAbout;
    dlgAbout.DoModal();
  } else {
    Default();
  }
}

void CQuarvelDlg::OnPaint() {
  if (!IsIconic()) {
    Default();
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  int cxIcon = ::GetSystemMetrics(SM_CXICON);
  int cyIcon = ::GetSystemMetrics(SM_CYICON);
  RECT rect;
  GetClientRect(&rect);
  int x = (rect.right - rect.left - cxIcon + 1) / 2;
  int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
  ::DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

HCURSOR CQuarvelDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CQuarvelDlg::OnBnClickedSelectFolder() {
  // Saved first, so that boxes changed before a cancelled browse are kept.
  UpdateData(TRUE);

  XCHAR szPath[MAX_PATH];
  if (!BrowseForFolder(szPath)) return;

  CString strPattern;
  strPattern.Format(_T("%s\\*.*"), szPath);
  LONGLONG nTotal = 0;
  CountLinesInFolder(&nTotal, strPattern);

  CString strResult;
  strResult.Format(_T("Total Line Count : %lld"), nTotal);
  AfxMessageBox(strResult, MB_OK);
}

BOOL CQuarvelDlg::BrowseForFolder(XCHAR (&szPath)[MAX_PATH]) {
  BROWSEINFOW bi;
  bi.hwndOwner = m_hWnd;
  bi.pidlRoot = nullptr;
  bi.pszDisplayName = nullptr;
  bi.lpszTitle = L"솔루션 폴더를 선택하세요";
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  bi.lpfn = nullptr;
  bi.lParam = 0;
  // An output the shell writes and the program never reads. It is zeroed all the same, so that no
  // field of the record goes out uninitialised.
  bi.iImage = 0;

  PIDLIST_ABSOLUTE pidl = ::SHBrowseForFolderW(&bi);
  if (pidl == nullptr) return FALSE;
  BOOL bHasPath = ::SHGetPathFromIDListW(pidl, szPath);
  ::CoTaskMemFree(pidl);
  return bHasPath;
}

void CQuarvelDlg::CountLinesInFolder(LONGLONG* pTotal, CString strPattern) {
  ::CountLinesInFolder(m_options, pTotal, strPattern);
}
