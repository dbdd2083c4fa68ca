/*
 * Starts a program with CreateProcessW and holds its process and thread handles until destruction.
 * Waiting and the exit check both use the process handle, which becomes signaled when the program
 * ends.
 */
#include "ChildProcess.h"

#include <stdexcept>
#include <vector>

CChildProcess::CChildProcess(const std::wstring& strExe, const std::wstring& strArgs, HANDLE hStdOut) {
  std::wstring strCommand = L"\"" + strExe + L"\"";
  if (!strArgs.empty()) strCommand += L" " + strArgs;
  // CreateProcessW may write into its command line, so it gets a mutable copy with its own
  // terminating null.
  std::vector<wchar_t> command(strCommand.begin(), strCommand.end());
  command.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (hStdOut != nullptr) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = hStdOut;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  }
  // Handles are inherited only when output is redirected, and hStdOut must itself be inheritable
  // for the child to use it.
  if (!::CreateProcessW(strExe.c_str(), command.data(), nullptr, nullptr, hStdOut != nullptr, 0,
                        nullptr, nullptr, &startup, &m_info))
    throw std::runtime_error("CreateProcessW failed, error " + std::to_string(::GetLastError()));
}

CChildProcess::~CChildProcess() {
  if (!HasExited()) {
    ::TerminateProcess(m_info.hProcess, 1);
    ::WaitForSingleObject(m_info.hProcess, 5000);
  }
  ::CloseHandle(m_info.hThread);
  ::CloseHandle(m_info.hProcess);
}

bool CChildProcess::WaitForExit(DWORD dwTimeoutMs) {
  return ::WaitForSingleObject(m_info.hProcess, dwTimeoutMs) == WAIT_OBJECT_0;
}

bool CChildProcess::HasExited() const { return ::WaitForSingleObject(m_info.hProcess, 0) == WAIT_OBJECT_0; }
