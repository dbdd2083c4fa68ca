// The window half of the class layer: the application object, dialogs, data exchange, message
// maps and message boxes, as thin wrappers over Win32. Windows only.
#pragma once

#include "afxexcept.h"

class CWnd;
class CWinApp;

// The dialog asks for its help topic with this private message; the answer is the topic.
#define WM_COMMANDHELP 0x0365
// Help topics of dialogs: this base plus the template number.
#define HID_BASE_RESOURCE 0x00020000UL
// The standard Help command.
#define ID_HELP 0xE146

// ---- Message maps --------------------------------------------------------------------------
// A class with a map overrides OnWndMsg. Each entry below is one plain `if`: when the message
// matches, it calls the handler whose signature is written above the entry and reports the
// message handled. A message that no entry takes goes on to the base class's map.

#define DECLARE_MESSAGE_MAP() \
 protected:                   \
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
  BOOL theClass::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) { \
    typedef baseClass TheBaseClass;                                                        \
    (void)pResult;

#define END_MESSAGE_MAP()                                             \
    return TheBaseClass::OnWndMsg(message, wParam, lParam, pResult); \
  }

// BOOL OnInitDialog()
#define ON_WM_INITDIALOG() \
  if (message == WM_INITDIALOG) { *pResult = HandleInitDialog(); return TRUE; }

// void OnSysCommand(UINT nID, LPARAM lParam)
#define ON_WM_SYSCOMMAND() \
  if (message == WM_SYSCOMMAND) { OnSysCommand(static_cast<UINT>(wParam), lParam); return TRUE; }

// void OnPaint()
#define ON_WM_PAINT() \
  if (message == WM_PAINT) { OnPaint(); return TRUE; }

// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON() \
  if (message == WM_QUERYDRAGICON) { *pResult = reinterpret_cast<LRESULT>(OnQueryDragIcon()); return TRUE; }

// void memberFxn(): a command from a menu, an accelerator or a control, by its number alone
#define ON_COMMAND(id, memberFxn) \
  if (message == WM_COMMAND && LOWORD(wParam) == (id)) { memberFxn(); return TRUE; }

// void memberFxn(): notification code of control id
#define ON_CONTROL(code, id, memberFxn)                                                     \
  if (message == WM_COMMAND && LOWORD(wParam) == (id) && HIWORD(wParam) == (code) && lParam != 0) { \
    memberFxn();                                                                             \
    return TRUE;                                                                             \
  }

// void memberFxn(): a click of push button id
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)

// LRESULT OnCommandHelp(): the help topic of the window
#define ON_WM_COMMANDHELP() \
  if (message == WM_COMMANDHELP) { *pResult = OnCommandHelp(); return TRUE; }

// What message maps are read from: the windows and the application object.
class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;

  // The message map: TRUE when an entry handled the message, with its answer in *pResult.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

// ---- The application object ----------------------------------------------------------------

// Shows one message box: the system's MessageBoxW, or a recorder in tests.
typedef int(WINAPI* AFX_MESSAGEBOX_FN)(HWND hWndOwner, LPCWSTR pszText, LPCWSTR pszCaption, UINT nType);

class CWinApp : public CCmdTarget {
 public:
  // No name: the framework derives it from the executable's file name.
  explicit CWinApp(PCXSTR pszAppName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Start-up of the program; the framework calls it once, after the title was derived.
  virtual BOOL InitInstance();
  virtual int ExitInstance();

  // The answer to the window message during which e was caught, after e was reported.
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);

  // A message box by the rules of the program: caption, owner, icon.
  virtual int DoMessageBox(PCXSTR pszPrompt, UINT nType, UINT nIDPrompt);

  // Records where the profile would live; nothing is read or written there.
  void SetRegistryKey(PCXSTR pszRegistryKey);

  // The Help command: the help topic of the focused dialog in the help engine.
  void OnHelp();
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

  // Sets up what the framework derives before InitInstance: the instance, title and help path.
  void InitApplicationState(HINSTANCE hInstance);

  // Message boxes go through this; tests replace it to read text and flags.
  static AFX_MESSAGEBOX_FN s_pfnMessageBox;

  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;
  CString m_strAppName;      // the application title, caption of every message box
  CString m_strHelpFilePath; // the executable's path with ".HLP" for its extension
  CString m_strRegistryKey;
  CString m_strProfileName;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The framework's initialisation of a program with windows: application state, the reporter of
// failed closes. wWinMain calls it; so do tests that run dialogs inside their own process.
void AfxWinInit(HINSTANCE hInstance);
// Start-up enables the hosting of ActiveX controls in dialogs. No dialog of the program holds
// one and this layer hosts none, so there is nothing to set up: the step is kept, and empty.
inline void AfxEnableControlContainer() {}

int AfxMessageBox(PCXSTR pszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = 0);

// CException::ReportError of the window half (a member can only be declared in its class, and the
// core must not know of message boxes): shows e's text, or string nMessageID when it has none,
// with AfxMessageBox and the flags nType. Needs no memory: the text goes through a fixed buffer.
int AfxReportError(CException* e, UINT nType = MB_OK, UINT nMessageID = 0);

// ---- Windows -------------------------------------------------------------------------------

class CDataExchange;

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // The object of one of our windows, or nullptr.
  static CWnd* FromHandle(HWND hWnd);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
  HMENU GetSystemMenu(BOOL bRevert) const { return ::GetSystemMenu(m_hWnd, bRevert); }
  HICON SetIcon(HICON hIcon, BOOL bBigIcon);
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }

  // Centres the window over hWndCenter, or over its monitor's work area when that is null,
  // keeping it inside the work area.
  void CenterWindow(HWND hWndCenter = nullptr);

  // Transfers the data of the controls: TRUE to save them into members, FALSE to load them.
  // A failure is reported here, and the result is FALSE.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  // Lets the window's default handling run for the message being dispatched.
  void Default();

  HWND m_hWnd = nullptr;

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);

  // The one place where window messages reach C++ objects: every message of every dialog of
  // ours comes here, goes through the message map inside the dispatch catch, and is answered.
  static INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

 private:
  void Attach(HWND hWnd);
  void Detach();
};

// ---- Dialogs -------------------------------------------------------------------------------

class CDialog : public CWnd {
 public:
  // Binds the dialog to template nIDTemplate; without a parent, the owner is the main window.
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  // Creates the dialog, runs it with its owner disabled until it ends, destroys the window and
  // returns the end result (-1 when the window cannot be made).
  INT_PTR DoModal();
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

 protected:
  LRESULT OnCommandHelp();
  LRESULT HandleInitDialog();

  DECLARE_MESSAGE_MAP()

  UINT m_nIDHelp;

 private:
  HWND FindOwner() const;
  void RunModalLoop();
  void MakeFocusedButtonDefault();
  BOOL IsHelpKey(const MSG& msg) const;

  CWnd* m_pParentWnd;
  BOOL m_bInModalLoop = FALSE;
  int m_nModalResult = -1;
};

// ---- Data exchange -------------------------------------------------------------------------

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

  // The control nIDC of the dialog; raises CInvalidArgException when there is none.
  HWND PrepareCtrl(int nIDC) const;

  BOOL m_bSaveAndValidate;  // TRUE: controls to members
  CWnd* m_pDlgWnd;
};

// A check box and a flag: save takes the box's state (0, 1 or 2); load first resets a flag outside
// 0 to 2 to 0, then sets the box.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);

// ---- Painting ------------------------------------------------------------------------------

// BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC();
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  HDC GetSafeHdc() const { return m_hDC; }

 private:
  HWND m_hWnd;
  PAINTSTRUCT m_ps;
  HDC m_hDC;
};
