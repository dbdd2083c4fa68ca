#include "FolderIdentity.h"

BOOL GetFolderIdentity(const CString& strFolder, FolderIdentity& identity) {
  // No access asked and every share granted: the folder is only looked at, never kept from others.
  HANDLE hFolder = ::CreateFileW(strFolder, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (hFolder == INVALID_HANDLE_VALUE) return FALSE;
  BY_HANDLE_FILE_INFORMATION info;
  BOOL bKnown = ::GetFileInformationByHandle(hFolder, &info);
  ::CloseHandle(hFolder);
  if (!bKnown) return FALSE;
  identity.m_nVolume = info.dwVolumeSerialNumber;
  identity.m_nIndex = (static_cast<LONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return TRUE;
}
