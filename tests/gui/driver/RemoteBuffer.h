// Memory inside another process, for messages whose arguments point at memory (TVM_GETITEMW).
#pragma once

#include <windows.h>

class CRemoteBuffer {
 public:
  CRemoteBuffer(DWORD dwProcessId, SIZE_T nBytes);
  ~CRemoteBuffer();
  CRemoteBuffer(const CRemoteBuffer&) = delete;
  CRemoteBuffer& operator=(const CRemoteBuffer&) = delete;

  // The buffer's address in the other process, plus nOffset.
  void* At(SIZE_T nOffset = 0) const { return static_cast<char*>(m_pRemote) + nOffset; }
  void Write(SIZE_T nOffset, const void* pData, SIZE_T nBytes);
  void Read(SIZE_T nOffset, void* pData, SIZE_T nBytes) const;

 private:
  HANDLE m_hProcess;
  void* m_pRemote;
};
