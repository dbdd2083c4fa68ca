/*
 * Picks processes by parent id and image name, ignoring case, from a snapshot of the system, and
 * ends them on request.
 */
#include "ChildrenOf.h"

#include <tlhelp32.h>

std::vector<DWORD> ChildProcesses(DWORD dwParentId, const std::wstring& strImageName) {
  std::vector<DWORD> ids;
  HANDLE hSnapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // To the caller, a failed snapshot looks the same as having no children.
  if (hSnapshot == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL bMore = ::Process32FirstW(hSnapshot, &entry); bMore; bMore = ::Process32NextW(hSnapshot, &entry))
    if (entry.th32ParentProcessID == dwParentId && ::lstrcmpiW(entry.szExeFile, strImageName.c_str()) == 0)
      ids.push_back(entry.th32ProcessID);
  ::CloseHandle(hSnapshot);
  return ids;
}

void EndChildProcesses(DWORD dwParentId, const std::wstring& strImageName) {
  for (DWORD dwId : ChildProcesses(dwParentId, strImageName)) {
    HANDLE hProcess = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, dwId);
    // A process that is already gone or denies access is passed over.
    if (hProcess == nullptr) continue;
    ::TerminateProcess(hProcess, 1);
    ::WaitForSingleObject(hProcess, 5000);
    ::CloseHandle(hProcess);
  }
}
