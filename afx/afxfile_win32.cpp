#include "afxfileio.h"

#include <winternl.h>

namespace {

// The file index alone, from the one query that asks nothing of the volume.
const int FILE_INTERNAL_INFORMATION_CLASS = 6;

// No access asked and every share granted: the file is only looked at, never kept from others,
// and a file that another program holds without sharing can still be looked at.
HANDLE OpenToLookAt(const CString& strPath) {
  return ::CreateFileW(AfxSystemPath(strPath), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A folder opened as a file is refused as any file that may not be read is: its attributes tell
// the two apart, asked only then.
CFileRefusal RefusalOf(const CString& strPath, DWORD nError) {
  if (AfxIsHeldByAnother(nError)) return CFileRefusal{CFileRefusal::heldByAnother, nError};
  if (nError == ERROR_ACCESS_DENIED) {
    DWORD nAttributes = ::GetFileAttributesW(AfxSystemPath(strPath));
    if (nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return CFileRefusal{CFileRefusal::folder, nError};
    }
  }
  return CFileRefusal{CFileRefusal::systemRefused, nError};
}

}  // namespace

BOOL AfxQueryVolume(const CString& strRoot) {
  return ::GetVolumeInformationW(strRoot, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
}

// Neither the size nor the identity: asking would cost a call of its own.
AFX_FILE_HANDLE AfxOpenForReading(const CString& strPath, const COpenHint*, CFileRefusal& refusal, COpenFacts&) {
  HANDLE hFile = ::CreateFileW(AfxSystemPath(strPath), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    refusal = RefusalOf(strPath, ::GetLastError());
    return INVALID_HANDLE_VALUE;
  }
  // Devices such as NUL or CON, and pipes, open too; only files on a disk are counted.
  if (::GetFileType(hFile) != FILE_TYPE_DISK) {
    refusal = CFileRefusal{CFileRefusal::notRegular, ERROR_INVALID_FUNCTION};
    ::CloseHandle(hFile);
    return INVALID_HANDLE_VALUE;
  }
  return hFile;
}

// Win32 has no hint for a file opened for plain reads: its cache reads ahead of sequential reads.
void AfxReadAhead(AFX_FILE_HANDLE) {}

// Win32 cannot tell without reading.
BOOL AfxIsInCache(AFX_FILE_HANDLE) { return TRUE; }

BOOL AfxGetHandleFileIndex(AFX_FILE_HANDLE hFile, LONGLONG& nIndex) {
  IO_STATUS_BLOCK status;
  LARGE_INTEGER index;
  if (!NT_SUCCESS(::NtQueryInformationFile(hFile, &status, &index, sizeof index,
                                           static_cast<FILE_INFORMATION_CLASS>(FILE_INTERNAL_INFORMATION_CLASS)))) {
    return FALSE;
  }
  nIndex = index.QuadPart;
  return TRUE;
}

BOOL AfxGetHandleIdentity(AFX_FILE_HANDLE hFile, CFileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(hFile, &info)) return FALSE;
  identity.m_nVolume = info.dwVolumeSerialNumber;
  identity.m_nIndex = (static_cast<LONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  identity.m_nLinks = info.nNumberOfLinks;
  return TRUE;
}

BOOL AfxGetPathIdentity(const CString& strPath, CFileIdentity& identity) {
  HANDLE hFile = OpenToLookAt(strPath);
  if (hFile == INVALID_HANDLE_VALUE) return FALSE;
  BOOL bKnown = AfxGetHandleIdentity(hFile, identity);
  ::CloseHandle(hFile);
  return bKnown;
}

BOOL AfxGetPathFileIndex(const CString& strPath, LONGLONG& nIndex) {
  HANDLE hFile = OpenToLookAt(strPath);
  if (hFile == INVALID_HANDLE_VALUE) return FALSE;
  BOOL bKnown = AfxGetHandleFileIndex(hFile, nIndex);
  ::CloseHandle(hFile);
  return bKnown;
}

BOOL AfxLookAtPath(const CString& strPath, const COpenHint&, CFileIdentity& identity, BOOL& bWithVolume) {
  bWithVolume = FALSE;
  identity.m_nVolume = 0;
  return AfxGetPathFileIndex(strPath, identity.m_nIndex);
}

// A Windows process may hold some sixteen million handles: more than any count asks for.
long AfxFreeHandleCount() { return 1L << 24; }

// Nothing to gain here: under Wine each open already waits its turn at the server.
void AfxMakeRoomForHandles(long) {}

BOOL AfxOpenExcludesReaders() { return TRUE; }

BOOL AfxIsHeldByAnother(LONGLONG lOsError) { return lOsError == ERROR_SHARING_VIOLATION; }

long AfxReadFile(AFX_FILE_HANDLE hFile, void* pBuf, UINT nCount, LONGLONG* pOsError) {
  DWORD nRead = 0;
  if (!::ReadFile(hFile, pBuf, nCount, &nRead, nullptr)) {
    *pOsError = ::GetLastError();
    return -1;
  }
  return static_cast<long>(nRead);
}

BOOL AfxIsOutOfHandles(LONGLONG lOsError) {
  return lOsError == ERROR_TOO_MANY_OPEN_FILES || lOsError == ERROR_NO_SYSTEM_RESOURCES;
}

BOOL AfxCloseFile(AFX_FILE_HANDLE hFile, LONGLONG* pOsError) {
  if (::CloseHandle(hFile)) return TRUE;
  *pOsError = ::GetLastError();
  return FALSE;
}
