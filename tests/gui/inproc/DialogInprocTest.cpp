// The dialog classes run inside this test program, for what a driver outside the process cannot
// make or see: a read failing part-way, memory running out, a failed close (through the file
// class's seams), a missing check box, the system menu, and the dispatch catch's answers. The
// main dialog and the shell's folder browser are the real ones; message boxes are recorded
// instead of shown, with their text, caption, owner and flags.
#include "FailingAllocator.h"
#include "QuarvelApp.h"
#include "QuarvelDlg.h"
#include "afxfile.h"
#include "afxres.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

struct CRecordedBox {
  HWND hWndOwner;
  std::wstring strText;
  std::wstring strCaption;
  UINT nType;
};

std::vector<CRecordedBox> g_boxes;

int WINAPI RecordMessageBox(HWND hWndOwner, LPCWSTR pszText, LPCWSTR pszCaption, UINT nType) {
  // A report made while allocations fail has come this far without memory; recording needs some.
  FailAllocations(false);
  g_boxes.push_back({hWndOwner, pszText, pszCaption, nType});
  return IDOK;
}

// ---- Seams of the file class: the faults that cannot be made for real ----

const LONGLONG kDeviceError = ERROR_IO_DEVICE;
int g_nReads = 0;

long FailAfterFirstRead(AFX_FILE_HANDLE hFile, void* pBuf, UINT nCount, LONGLONG* pOsError) {
  if (g_nReads++ == 0) return AfxReadFile(hFile, pBuf, nCount, pOsError);
  *pOsError = kDeviceError;
  return -1;
}

// An exception kind with no text of its own, so that the catch's fallback texts show.
class CTextlessException : public CException {
 public:
  CTextlessException() : CException(FALSE) {}
};

CTextlessException g_textless;

long ThrowTextless(AFX_FILE_HANDLE, void*, UINT, LONGLONG*) { throw static_cast<CException*>(&g_textless); }

long RunOutOfMemory(AFX_FILE_HANDLE, void*, UINT, LONGLONG*) { AfxThrowMemoryException(); }

// Memory runs out for good: every allocation fails from here until a message box is shown.
long RunOutOfMemoryForGood(AFX_FILE_HANDLE, void*, UINT, LONGLONG*) {
  FailAllocations(true);
  AfxThrowMemoryException();
}

BOOL FailClose(AFX_FILE_HANDLE hFile, LONGLONG* pOsError) {
  // The handle really goes, so that the test leaves nothing open.
  AfxCloseFile(hFile, pOsError);
  *pOsError = kDeviceError;
  return FALSE;
}

// ---- A folder of real files at the top of drive C:, where the folder browser shows it ----

class CTestFolder {
 public:
  CTestFolder() {
    m_strName = L"quarvel-inproc-" + std::to_wstring(::GetCurrentProcessId());
    m_strPath = L"C:\\" + m_strName;
    EXPECT_TRUE(::CreateDirectoryW(m_strPath.c_str(), nullptr));
  }
  ~CTestFolder() {
    for (const std::wstring& strFile : m_files) ::DeleteFileW(strFile.c_str());
    ::RemoveDirectoryW(m_strPath.c_str());
  }

  void AddFile(const std::wstring& strName, const std::string& strBytes) {
    std::wstring strFile = m_strPath + L"\\" + strName;
    HANDLE hFile = ::CreateFileW(strFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    DWORD nWritten = 0;
    EXPECT_TRUE(::WriteFile(hFile, strBytes.data(), static_cast<DWORD>(strBytes.size()), &nWritten, nullptr));
    ::CloseHandle(hFile);
    m_files.push_back(strFile);
  }

  const std::wstring& Name() const { return m_strName; }
  const std::wstring& Path() const { return m_strPath; }

 private:
  std::wstring m_strName;
  std::wstring m_strPath;
  std::vector<std::wstring> m_files;
};

// ---- Driving the dialog from its own modal loops ----
// A thread timer fires in whichever modal loop runs (the dialog's, the folder browser's); each
// tick tries the next step, and a step that finds its window not there yet waits for the next.

typedef std::function<bool()> Step;
std::vector<Step> g_steps;
size_t g_nextStep = 0;
int g_nTries = 0;
// A step whose window never comes ends the run instead of holding it up (about a minute).
const int kMaxTries = 6000;

HWND g_hDlg = nullptr;
HWND FindBrowser();

void GiveUp() {
  ADD_FAILURE() << "step " << g_nextStep << " never found what it waits for";
  g_nextStep = g_steps.size();
  HWND hBrowser = FindBrowser();
  if (hBrowser != nullptr) ::PostMessageW(::GetDlgItem(hBrowser, IDCANCEL), BM_CLICK, 0, 0);
  if (g_hDlg != nullptr) ::PostMessageW(g_hDlg, WM_COMMAND, IDCANCEL, 0);
}

void CALLBACK OnDriverTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (g_nextStep >= g_steps.size()) return;
  if (g_steps[g_nextStep]()) {
    ++g_nextStep;
    g_nTries = 0;
  } else if (++g_nTries > kMaxTries) {
    GiveUp();
  }
}

// The main dialog takes input: it is up and no browser or About box is over it.
bool DialogIdle() { return g_hDlg != nullptr && ::IsWindowEnabled(g_hDlg); }

BOOL CALLBACK FindBrowserWindow(HWND hWnd, LPARAM lParam) {
  if (::IsWindowVisible(hWnd) && ::GetDlgItem(hWnd, 0x3741) != nullptr) {
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
  }
  return TRUE;
}

// The folder browser: a window of this thread with the browser's tree view (0x3741).
HWND FindBrowser() {
  HWND hFound = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), &FindBrowserWindow, reinterpret_cast<LPARAM>(&hFound));
  return hFound;
}

std::wstring ItemText(HWND hTree, HTREEITEM hItem) {
  wchar_t szText[MAX_PATH] = L"";
  TVITEMW item = {};
  item.mask = TVIF_TEXT;
  item.hItem = hItem;
  item.pszText = szText;
  item.cchTextMax = MAX_PATH;
  ::SendMessageW(hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return szText;
}

// The child of hParent whose text passes the test, after expanding hParent.
HTREEITEM FindChild(HWND hTree, HTREEITEM hParent, const std::function<bool(const std::wstring&)>& matches) {
  ::SendMessageW(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hParent));
  HTREEITEM hChild = TreeView_GetChild(hTree, hParent);
  for (; hChild != nullptr; hChild = TreeView_GetNextSibling(hTree, hChild)) {
    if (matches(ItemText(hTree, hChild))) return hChild;
  }
  return nullptr;
}

bool EndsWith(const std::wstring& s, const std::wstring& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Desktop, then the entry holding drive C: (My Computer), then C:, then the folder.
HTREEITEM FindFolderOnDriveC(HWND hTree, const std::wstring& strFolder) {
  HTREEITEM hDesktop = TreeView_GetRoot(hTree);
  for (HTREEITEM hTop = TreeView_GetChild(hTree, hDesktop); hTop != nullptr; hTop = TreeView_GetNextSibling(hTree, hTop)) {
    HTREEITEM hDrive = FindChild(hTree, hTop, [](const std::wstring& s) { return EndsWith(s, L"(C:)"); });
    if (hDrive != nullptr) return FindChild(hTree, hDrive, [&](const std::wstring& s) { return s == strFolder; });
  }
  return nullptr;
}

Step Click(int nID) {
  return [nID] {
    if (!DialogIdle()) return false;
    HWND hButton = ::GetDlgItem(g_hDlg, nID);
    ::PostMessageW(g_hDlg, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
    return true;
  };
}

Step Tick(int nID) {
  return [nID] {
    if (!DialogIdle()) return false;
    ::SendMessageW(::GetDlgItem(g_hDlg, nID), BM_SETCHECK, BST_CHECKED, 0);
    return true;
  };
}

Step ChooseFolder(const std::wstring& strFolder) {
  return [strFolder] {
    HWND hBrowser = FindBrowser();
    if (hBrowser == nullptr) return false;
    HWND hTree = ::GetDlgItem(hBrowser, 0x3741);
    HTREEITEM hItem = FindFolderOnDriveC(hTree, strFolder);
    EXPECT_NE(hItem, nullptr) << "the test folder is not in the browser's tree";
    if (hItem != nullptr) TreeView_SelectItem(hTree, hItem);
    ::PostMessageW(::GetDlgItem(hBrowser, hItem != nullptr ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
    return true;
  };
}

Step CancelBrowser() {
  return [] {
    HWND hBrowser = FindBrowser();
    if (hBrowser == nullptr) return false;
    ::PostMessageW(::GetDlgItem(hBrowser, IDCANCEL), BM_CLICK, 0, 0);
    return true;
  };
}

Step Do(const std::function<void()>& action) {
  return [action] {
    if (!DialogIdle()) return false;
    action();
    return true;
  };
}

Step CloseDialog() {
  return [] {
    if (!DialogIdle()) return false;
    ::PostMessageW(g_hDlg, WM_COMMAND, IDCANCEL, 0);
    return true;
  };
}

// Runs the real main dialog modally through the steps; the last step must close it.
void RunDialog(std::vector<Step> steps) {
  g_steps = std::move(steps);
  g_nextStep = 0;
  g_nTries = 0;
  CQuarvelDlg dlg;
  theApp.m_pMainWnd = &dlg;
  g_steps.insert(g_steps.begin(), [&dlg] {
    g_hDlg = dlg.m_hWnd;
    return g_hDlg != nullptr;
  });
  UINT_PTR nTimer = ::SetTimer(nullptr, 0, 10, &OnDriverTimer);
  dlg.DoModal();
  ::KillTimer(nullptr, nTimer);
  theApp.m_pMainWnd = nullptr;
  g_hDlg = nullptr;
  EXPECT_EQ(g_nextStep, g_steps.size()) << "the dialog ended before every step ran";
}

std::wstring AppTitle() { return theApp.m_strAppName.GetString(); }

std::wstring FileError(const std::wstring& strPath) {
  return L"An unknown error occurred while accessing " + strPath + L".";
}

class DialogInprocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    g_nReads = 0;
    CWinApp::s_pfnMessageBox = &RecordMessageBox;
  }
  void TearDown() override {
    CStdioFile::s_pfnRead = &AfxReadFile;
    CStdioFile::s_pfnClose = &AfxCloseFile;
    CWinApp::s_pfnMessageBox = &::MessageBoxW;
  }

  // The dialog's window while it ran, as the owner of its boxes.
  HWND m_hDlgSeen = nullptr;
  Step RememberDialog() {
    return Do([this] { m_hDlgSeen = g_hDlg; });
  }
};

// ---- A failure on the way of a count, made through a seam of the file class ----
// The count fails as the case says; the next press, with the seams put back, counts from zero.

struct CExpectedBox {
  std::wstring strText;  // "{folder}" stands for the test folder's path
  UINT nType;
};

struct CFailureCase {
  const char* pszName;
  std::vector<std::pair<std::wstring, std::string>> files;
  int nIDBox;  // the one box ticked
  AFX_READ_FN pfnRead;
  AFX_CLOSE_FN pfnClose;
  // The boxes of the failing count. Files come in the file system's order, so all but the last
  // are compared in any order.
  std::vector<CExpectedBox> boxes;
  const wchar_t* pszCleanTotal;  // the total of the next count
};

const std::wstring kGoesOn = L"\nThe file could not be closed; the count goes on.";
const UINT kOutOfMemory = MB_ICONEXCLAMATION | MB_SYSTEMMODAL;
const UINT kTotal = MB_OK | MB_ICONEXCLAMATION;

const CFailureCase kFailureCases[] = {
    {"ReadFailingPartWayShowsTheFileError", {{L"main.c", "int main()\n{\n  return 0;"}}, IDC_EXT_C,
     &FailAfterFirstRead, &AfxCloseFile,
     {{FileError(L"{folder}\\main.c"), MB_ICONSTOP}}, L"Total Line Count : 4"},
    {"MemoryRunningOutIsReportedOnTopOfEverything", {{L"a.py", "print(1)\n"}}, IDC_EXT_PY,
     &RunOutOfMemory, &AfxCloseFile, {{L"Out of memory.", kOutOfMemory}}, L"Total Line Count : 2"},
    // Every allocation failing until the box shows: the report itself needs no memory.
    {"MemoryRunningOutForGoodIsStillReported", {{L"a.py", "print(1)\n"}}, IDC_EXT_PY,
     &RunOutOfMemoryForGood, &AfxCloseFile, {{L"Out of memory.", kOutOfMemory}}, L"Total Line Count : 2"},
    {"FailureWithoutTextShowsTheFallbackOfACommandFromAControl", {{L"Main.java", "class Main {}\n"}},
     IDC_EXT_JAVA, &ThrowTextless, &AfxCloseFile, {{L"Internal application error.", MB_ICONSTOP}},
     L"Total Line Count : 2"},
    // 2 for a.h, 4 for b.h: each failed close is told and the count goes on to its total.
    {"FailedCloseIsReportedPerFileAndTheCountGoesOn", {{L"a.h", "#pragma once\n"}, {L"b.h", "\n\n\n"}},
     IDC_EXT_H, &AfxReadFile, &FailClose,
     {{FileError(L"{folder}\\a.h") + kGoesOn, kTotal},
      {FileError(L"{folder}\\b.h") + kGoesOn, kTotal},
      {L"Total Line Count : 6", kTotal}},
     L"Total Line Count : 6"},
};

std::wstring InFolder(std::wstring strText, const std::wstring& strFolder) {
  size_t at = strText.find(L"{folder}");
  if (at != std::wstring::npos) strText.replace(at, 8, strFolder);
  return strText;
}

std::vector<std::pair<std::wstring, UINT>> TextsAndTypes(const std::vector<CRecordedBox>& boxes) {
  std::vector<std::pair<std::wstring, UINT>> result;
  for (const CRecordedBox& box : boxes) result.emplace_back(box.strText, box.nType);
  return result;
}

class CountFailureTest : public DialogInprocTest, public ::testing::WithParamInterface<CFailureCase> {};

TEST_P(CountFailureTest, EndsTheCountWithItsReportAndTheNextCountWorks) {
  const CFailureCase& c = GetParam();
  CTestFolder folder;
  for (const auto& file : c.files) folder.AddFile(file.first, file.second);
  RunDialog({RememberDialog(), Tick(c.nIDBox), Do([&c] {
               CStdioFile::s_pfnRead = c.pfnRead;
               CStdioFile::s_pfnClose = c.pfnClose;
             }),
             Click(IDC_SELECT_FOLDER), ChooseFolder(folder.Name()), Do([] {
               CStdioFile::s_pfnRead = &AfxReadFile;
               CStdioFile::s_pfnClose = &AfxCloseFile;
             }),
             Click(IDC_SELECT_FOLDER), ChooseFolder(folder.Name()), CloseDialog()});

  ASSERT_EQ(g_boxes.size(), c.boxes.size() + 1);
  std::vector<std::pair<std::wstring, UINT>> expected;
  for (const CExpectedBox& box : c.boxes) expected.emplace_back(InFolder(box.strText, folder.Path()), box.nType);
  std::vector<std::pair<std::wstring, UINT>> seen = TextsAndTypes(g_boxes);
  seen.pop_back();
  std::sort(expected.begin(), expected.end() - 1);
  std::sort(seen.begin(), seen.end() - 1);
  EXPECT_EQ(seen, expected);
  // No total followed a failure that ended the count; the next press counted from zero.
  EXPECT_EQ(g_boxes.back().strText, c.pszCleanTotal);
  EXPECT_EQ(g_boxes.back().nType, kTotal);
  for (const CRecordedBox& box : g_boxes) {
    EXPECT_EQ(box.strCaption, AppTitle());
    EXPECT_EQ(box.hWndOwner, m_hDlgSeen);
  }
}

INSTANTIATE_TEST_SUITE_P(Seams, CountFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<CFailureCase>& info) { return std::string(info.param.pszName); });

TEST_F(DialogInprocTest, MissingCheckBoxIsReportedByTheTransferAndTheCommandGoesOn) {
  RunDialog({Do([] { ::DestroyWindow(::GetDlgItem(g_hDlg, IDC_EXT_PY)); }), Click(IDC_SELECT_FOLDER), CancelBrowser(),
             CloseDialog()});

  // The transfer's own report; the browser still opened, and its Cancel showed nothing.
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].strText, L"An invalid argument was encountered.");
  EXPECT_EQ(g_boxes[0].nType, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(DialogInprocTest, SystemMenuEndsWithASeparatorAndTheAboutEntry) {
  int nCount = 0;
  UINT nSeparatorState = 0, nAboutID = 0;
  wchar_t szAbout[64] = L"";
  RunDialog({Do([&] {
               HMENU hMenu = ::GetSystemMenu(g_hDlg, FALSE);
               nCount = ::GetMenuItemCount(hMenu);
               nSeparatorState = ::GetMenuState(hMenu, nCount - 2, MF_BYPOSITION);
               nAboutID = ::GetMenuItemID(hMenu, nCount - 1);
               ::GetMenuStringW(hMenu, nCount - 1, szAbout, 64, MF_BYPOSITION);
             }),
             CloseDialog()});

  ASSERT_GE(nCount, 2);
  EXPECT_TRUE(nSeparatorState & MF_SEPARATOR);
  EXPECT_EQ(nAboutID, static_cast<UINT>(IDM_ABOUTBOX));
  EXPECT_STREQ(szAbout, L"&About Quarvel...");
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(DialogInprocTest, CheckTransferLoadsOnlyFlagsFrom0To2AndSavesTheBoxState) {
  struct {
    int nFlag;
    int nFlagAfterLoad;
    LRESULT nBoxState;
  } cases[] = {
      {0, 0, BST_UNCHECKED}, {1, 1, BST_CHECKED}, {3, 0, BST_UNCHECKED}, {-1, 0, BST_UNCHECKED}, {0x7FFFFFFF, 0, BST_UNCHECKED},
  };
  RunDialog({Do([&] {
               CWnd* pDlg = CWnd::FromHandle(g_hDlg);
               HWND hBox = ::GetDlgItem(g_hDlg, IDC_EXT_JAVA);
               for (const auto& c : cases) {
                 ::SendMessageW(hBox, BM_SETCHECK, BST_CHECKED, 0);
                 int nFlag = c.nFlag;
                 CDataExchange load(pDlg, FALSE);
                 DDX_Check(&load, IDC_EXT_JAVA, nFlag);
                 EXPECT_EQ(nFlag, c.nFlagAfterLoad) << c.nFlag;
                 EXPECT_EQ(::SendMessageW(hBox, BM_GETCHECK, 0, 0), c.nBoxState) << c.nFlag;
                 int nSaved = -5;
                 CDataExchange save(pDlg, TRUE);
                 DDX_Check(&save, IDC_EXT_JAVA, nSaved);
                 EXPECT_EQ(nSaved, static_cast<int>(c.nBoxState)) << c.nFlag;
               }
             }),
             CloseDialog()});
}

// A dialog whose load transfer fails: it asks for a check box that its template does not have.
class CBrokenTransferDlg : public CDialog {
 public:
  CBrokenTransferDlg() : CDialog(IDD_ABOUTBOX) {}

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    int nFlag = 0;
    DDX_Check(pDX, IDC_EXT_C, nFlag);
  }
};

CBrokenTransferDlg* g_pRunningDlg = nullptr;

// Should the dialog run after all, the first message of its loop ends it with Cancel.
void CALLBACK CancelRunningDialog(HWND, UINT, UINT_PTR, DWORD) { g_pRunningDlg->EndDialog(IDCANCEL); }

TEST(OnInitDialog, AFailedTransferEndsTheDialogWithMinusOneBeforeItRuns) {
  g_boxes.clear();
  CWinApp::s_pfnMessageBox = &RecordMessageBox;
  CBrokenTransferDlg dlg;
  g_pRunningDlg = &dlg;
  UINT_PTR nTimer = ::SetTimer(nullptr, 0, 10, &CancelRunningDialog);
  INT_PTR nResult = dlg.DoModal();
  ::KillTimer(nullptr, nTimer);
  g_pRunningDlg = nullptr;
  CWinApp::s_pfnMessageBox = &::MessageBoxW;

  EXPECT_EQ(nResult, -1);
  // The transfer told why.
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].strText, L"An invalid argument was encountered.");
  EXPECT_EQ(g_boxes[0].nType, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST(DoModal, AnswersMinusOneWhenTheTemplateIsMissing) {
  CDialog dlg(999);
  EXPECT_EQ(dlg.DoModal(), -1);
}

TEST(ProcessWndProcException, AnswersAndReportsByMessageAndKind) {
  CTextlessException textless;
  CUserException* pUser = nullptr;
  try {
    AfxThrowUserException();
  } catch (CUserException* e) {
    pUser = e;
  }
  // A window of its own, for the catch to mark as painted.
  HWND hControl = ::CreateWindowW(L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hControl, nullptr);
  struct {
    CException* pException;
    UINT message;
    LPARAM lParam;
    LRESULT lExpected;
    const wchar_t* pszText;  // nullptr: no box
  } cases[] = {
      {&textless, WM_COMMAND, reinterpret_cast<LPARAM>(hControl), 1, L"Internal application error."},
      {&textless, WM_COMMAND, 0, 1, L"Command failed."},
      {&textless, WM_TIMER, 0, 0, L"Internal application error."},
      {&textless, WM_CREATE, 0, -1, nullptr},
      {&textless, WM_PAINT, 0, 0, nullptr},
      {pUser, WM_COMMAND, reinterpret_cast<LPARAM>(hControl), 1, nullptr},
  };
  CWinApp::s_pfnMessageBox = &RecordMessageBox;
  for (const auto& c : cases) {
    g_boxes.clear();
    MSG msg = {};
    msg.hwnd = hControl;
    msg.message = c.message;
    msg.lParam = c.lParam;
    EXPECT_EQ(theApp.ProcessWndProcException(c.pException, &msg), c.lExpected) << c.message;
    if (c.pszText == nullptr) {
      EXPECT_TRUE(g_boxes.empty()) << c.message;
    } else {
      ASSERT_EQ(g_boxes.size(), 1u) << c.message;
      EXPECT_EQ(g_boxes[0].strText, c.pszText);
      EXPECT_EQ(g_boxes[0].nType, static_cast<UINT>(MB_ICONSTOP));
    }
  }
  CWinApp::s_pfnMessageBox = &::MessageBoxW;
  ::DestroyWindow(hControl);
}

TEST(MessageBoxRules, IconIsAddedByTheButtonsUnlessOneIsAskedFor) {
  struct {
    UINT nAsked;
    UINT nShown;
  } cases[] = {
      {MB_OK, MB_OK | MB_ICONEXCLAMATION},
      {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
      {MB_YESNO, MB_YESNO | MB_ICONQUESTION},
      {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONQUESTION},
      {MB_RETRYCANCEL, MB_RETRYCANCEL},
      {MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE},
      {MB_OK | MB_ICONSTOP, MB_OK | MB_ICONSTOP},
      {MB_YESNO | MB_ICONINFORMATION, MB_YESNO | MB_ICONINFORMATION},
  };
  CWinApp::s_pfnMessageBox = &RecordMessageBox;
  for (const auto& c : cases) {
    g_boxes.clear();
    AfxMessageBox(L"text", c.nAsked);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].nType, c.nShown) << std::hex << c.nAsked;
    EXPECT_EQ(g_boxes[0].strCaption, AppTitle());
    // No main window: no owner.
    EXPECT_EQ(g_boxes[0].hWndOwner, nullptr);
  }
  CWinApp::s_pfnMessageBox = &::MessageBoxW;
}

TEST(ApplicationTitle, IsTheExecutableNameWithoutItsExtension) {
  EXPECT_EQ(AppTitle(), L"dialog_inproc_tests");
  std::wstring strHelp = theApp.m_strHelpFilePath.GetString();
  EXPECT_TRUE(EndsWith(strHelp, L"\\dialog_inproc_tests.HLP")) << strHelp;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  AfxWinInit(::GetModuleHandleW(nullptr));
  INITCOMMONCONTROLSEX initCtrls = {sizeof(initCtrls), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&initCtrls);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
