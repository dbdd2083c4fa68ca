// One run of the real Quarvel.exe, worked from outside like a user: its main dialog, its check
// boxes, its count button with the folder browser, and the message boxes it shows.
#pragma once

#include "ChildProcess.h"
#include "FolderBrowser.h"
#include "MessageBoxView.h"

#include <windows.h>

#include <optional>
#include <set>
#include <string>

constexpr int kCountButtonId = 1000;
constexpr int kFirstBoxId = 1001;
constexpr int kLastBoxId = 1008;

class CQuarvelSession {
 public:
  // Starts the program (QUARVEL_EXE when strExe is empty) and waits for its main dialog; throws
  // std::runtime_error when the dialog does not come.
  explicit CQuarvelSession(const std::wstring& strExe = L"");

  static std::wstring ProgramPath();
  DWORD ProcessId() const { return m_process.ProcessId(); }
  CChildProcess& Process() { return m_process; }
  HWND Main() const { return m_hMain; }
  HWND Item(int nId) const { return ::GetDlgItem(m_hMain, nId); }
  bool IsTicked(int nBoxId) const;
  // Ticks exactly the boxes in ids by clicking those whose state differs.
  void TickExactly(const std::set<int>& ids) const;
  // Presses the count button and waits for the folder browser; nullopt when it does not come.
  std::optional<CFolderBrowser> OpenBrowser() const;
  // The dialog owned by the main dialog that is up now (nullptr when none); waits when bWait.
  HWND Popup(bool bWait) const;
  // Waits for a message box over the main dialog.
  std::optional<CMessageBoxView> WaitForMessageBox() const;
  // Waits until the main dialog is back in its own loop, enabled and with nothing over it.
  bool WaitUntilBack() const;

 private:
  CChildProcess m_process;
  HWND m_hMain = nullptr;
};

// What one count through the browser shows: the message box's caption and text.
struct CCountOutcome {
  std::wstring strCaption;
  std::wstring strText;
  bool bIcon = false;
  std::string strButtons;
  bool bMainDisabled = false;  // while the box was up: it is modal to the program
};

// Presses the count button, picks strFolder in the browser and reads (then closes) the message
// box that follows; strWhy says what went wrong when it returns nullopt.
std::optional<CCountOutcome> CountFolder(const CQuarvelSession& session, const std::wstring& strFolder,
                                         std::string* pstrWhy, const wchar_t* pszScreenshot = nullptr);
