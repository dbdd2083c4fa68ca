// A program started by a test. Ending the object ends the program if it is still running, so a
// failed test never leaves a window behind to hang the run.
#pragma once

#include <windows.h>

#include <string>

class CChildProcess {
 public:
  // Starts strExe with strArgs; throws std::runtime_error when it cannot be started.
  explicit CChildProcess(const std::wstring& strExe, const std::wstring& strArgs = L"",
                         HANDLE hStdOut = nullptr);
  ~CChildProcess();
  CChildProcess(const CChildProcess&) = delete;
  CChildProcess& operator=(const CChildProcess&) = delete;

  DWORD ProcessId() const { return m_info.dwProcessId; }
  HANDLE Handle() const { return m_info.hProcess; }
  // True when the program ended within dwTimeoutMs.
  bool WaitForExit(DWORD dwTimeoutMs);
  bool HasExited() const;

 private:
  PROCESS_INFORMATION m_info{};
};
