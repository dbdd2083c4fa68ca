/*
 * Reads a file or standard input whole, then decodes the bytes in one step, so that a UTF-8
 * sequence split between two reads comes out right. ReadText serves both and leaves the handle
 * open: AfxReadTextFile closes the one it opened, and standard input stays open.
 */
#include "afxreadtext.h"

#include "afxpath.h"

#include <windows.h>

#include <string>

namespace {

// Reads the handle to its end, which a pipe tells by breaking; FALSE with the last error set
// when a read fails.
BOOL ReadAll(HANDLE hFile, CUtf8& bytes) {
  char buffer[64 * 1024];
  for (;;) {
    DWORD nRead = 0;
    if (!::ReadFile(hFile, buffer, sizeof buffer, &nRead, nullptr)) return ::GetLastError() == ERROR_BROKEN_PIPE;
    if (nRead == 0) return TRUE;
    bytes.append(buffer, nRead);
  }
}

CString FromUtf8(const CUtf8& bytes) {
  // The first call counts the units and the second fills them; for no bytes the count is 0 and the
  // second is skipped. Without flags, bytes that are not UTF-8 are replaced rather than refused.
  int nUnits = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::basic_string<XCHAR, std::char_traits<XCHAR>, CAfxAllocator<XCHAR>> units(static_cast<size_t>(nUnits), 0);
  if (nUnits > 0) ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &units[0], nUnits);
  return CString(units.data(), nUnits);
}

BOOL ReadText(HANDLE hFile, CString& strText, LONGLONG* pOsError) {
  CUtf8 bytes;
  if (!ReadAll(hFile, bytes)) {
    *pOsError = ::GetLastError();
    return FALSE;
  }
  strText = FromUtf8(bytes);
  return TRUE;
}

}  // namespace

BOOL AfxReadTextFile(const CString& strPath, CString& strText, LONGLONG* pOsError) {
  // FILE_SHARE_WRITE matters for a file that another program holds open for writing: without it
  // this open would fail.
  HANDLE hFile = ::CreateFileW(AfxSystemPath(strPath), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    *pOsError = ::GetLastError();
    return FALSE;
  }
  BOOL bRead = ReadText(hFile, strText, pOsError);
  ::CloseHandle(hFile);
  return bRead;
}

BOOL AfxReadStdInput(CString& strText, LONGLONG* pOsError) {
  HANDLE hInput = ::GetStdHandle(STD_INPUT_HANDLE);
  // A process without standard input gets a null handle, not INVALID_HANDLE_VALUE, so both are
  // tested.
  if (hInput == INVALID_HANDLE_VALUE || hInput == nullptr) {
    *pOsError = ::GetLastError();
    return FALSE;
  }
  return ReadText(hInput, strText, pOsError);
}
