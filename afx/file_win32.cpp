#include "afxfile.h"

namespace {

// The volume at the root of an absolute path answers a query, unless the path is a network one.
BOOL VolumeAnswers(const CString& strFull) {
  if (strFull.Left(2) == L"\\\\") return TRUE;
  CString strRoot = strFull.Left(3);
  return ::GetVolumeInformationW(strRoot, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
}

}  // namespace

long AfxReadFile(AFX_FILE_HANDLE hFile, void* pBuf, UINT nCount, LONGLONG* pOsError) {
  DWORD nRead = 0;
  if (!::ReadFile(hFile, pBuf, nCount, &nRead, nullptr)) {
    *pOsError = ::GetLastError();
    return -1;
  }
  return static_cast<long>(nRead);
}

BOOL AfxCloseFile(AFX_FILE_HANDLE hFile, LONGLONG* pOsError) {
  if (::CloseHandle(hFile)) return TRUE;
  *pOsError = ::GetLastError();
  return FALSE;
}

BOOL CStdioFile::Open(PCXSTR pszFileName, UINT, CFileException*) {
  CString strPath(pszFileName);
  CString strFull;
  if (strPath.GetLength() >= MAX_PATH || !AfxFullPath(strPath, strFull) || strFull.GetLength() >= MAX_PATH ||
      !VolumeAnswers(strFull)) {
    return FALSE;
  }
  HANDLE hFile = ::CreateFileW(strPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return FALSE;
  // Devices such as NUL or CON, and pipes, open too; only files on a disk are counted.
  if (::GetFileType(hFile) != FILE_TYPE_DISK) {
    ::CloseHandle(hFile);
    return FALSE;
  }
  m_hFile = hFile;
  m_strFileName = strFull;
  return TRUE;
}
