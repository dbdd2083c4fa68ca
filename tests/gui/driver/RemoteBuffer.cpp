/*
 * Allocates a block in another process and copies bytes to and from it, throwing with the system's
 * error number when a step fails. The destructor frees the block first, since that needs the
 * process handle.
 */
#include "RemoteBuffer.h"

#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void Fail(const char* pszWhat) {
  throw std::runtime_error(std::string(pszWhat) + " failed, error " + std::to_string(::GetLastError()));
}

}  // namespace

CRemoteBuffer::CRemoteBuffer(DWORD dwProcessId, SIZE_T nBytes)
    : m_hProcess(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, dwProcessId)) {
  if (m_hProcess == nullptr) Fail("OpenProcess");
  m_pRemote = ::VirtualAllocEx(m_hProcess, nullptr, nBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  // A throwing constructor runs no destructor, so the handle must be closed here.
  if (m_pRemote == nullptr) {
    ::CloseHandle(m_hProcess);
    Fail("VirtualAllocEx");
  }
}

CRemoteBuffer::~CRemoteBuffer() {
  ::VirtualFreeEx(m_hProcess, m_pRemote, 0, MEM_RELEASE);
  ::CloseHandle(m_hProcess);
}

void CRemoteBuffer::Write(SIZE_T nOffset, const void* pData, SIZE_T nBytes) {
  if (!::WriteProcessMemory(m_hProcess, At(nOffset), pData, nBytes, nullptr)) Fail("WriteProcessMemory");
}

void CRemoteBuffer::Read(SIZE_T nOffset, void* pData, SIZE_T nBytes) const {
  if (!::ReadProcessMemory(m_hProcess, At(nOffset), pData, nBytes, nullptr)) Fail("ReadProcessMemory");
}
