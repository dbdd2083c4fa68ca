/*
 * Answers git's questions about paths through Windows calls, with '\' as a separator beside '/'
 * and names that ignore case. A path is resolved by opening it and asking the handle for its final
 * name, so the links on the way are followed by the open itself.
 */
#include "afxgitpath.h"

#include "afxpath.h"

#include <cwctype>
#include <windows.h>

CString AfxPathFromGitBytes(const char* pBytes, size_t nLength) {
  // The first call counts the UTF-16 units, the second fills them; no bytes give 0 and an empty
  // string.
  int nChars = ::MultiByteToWideChar(CP_UTF8, 0, pBytes, static_cast<int>(nLength), nullptr, 0);
  CString::Buffer wide(static_cast<size_t>(nChars), L'\0');
  if (nChars > 0) ::MultiByteToWideChar(CP_UTF8, 0, pBytes, static_cast<int>(nLength), &wide[0], nChars);
  return CString(wide.begin(), wide.end());
}

BOOL AfxRealPath(const CString& strPath, CString& strReal) {
  // Access 0 is enough to query the handle, and CreateFileW opens a folder only with
  // FILE_FLAG_BACKUP_SEMANTICS.
  HANDLE hFolder = ::CreateFileW(AfxSystemPath(strPath), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (hFolder == INVALID_HANDLE_VALUE) return FALSE;
  DWORD nSize = ::GetFinalPathNameByHandleW(hFolder, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CString::Buffer real(nSize + 1, L'\0');
  DWORD nLength = nSize > 0 ? ::GetFinalPathNameByHandleW(hFolder, &real[0], nSize + 1, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS) : 0;
  ::CloseHandle(hFolder);
  // A result above nSize is the size needed, not a length written: the name outgrew the buffer
  // between the calls.
  if (nLength == 0 || nLength > nSize) return FALSE;
  real.resize(nLength);
  // "\\?\C:\src": the drive form, as the rest of the program writes paths.
  if (real.compare(0, 4, L"\\\\?\\") == 0 && real.size() > 6 && real[5] == L':') real.erase(0, 4);
  strReal = CString(real.begin(), real.end());
  return TRUE;
}

// A link of any kind is a reparse point here.
BOOL AfxIsSymbolicLink(const CString& strPath) {
  DWORD dwAttributes = ::GetFileAttributesW(AfxSystemPath(strPath));
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Names that differ by case alone are one name here.
BOOL AfxIsGitFolderName(const CString& strName) { return ::lstrcmpiW(strName.GetString(), L".git") == 0; }

BOOL AfxIsUserSeparator(XCHAR ch) { return ch == '/' || ch == '\\'; }

XCHAR AfxFoldUserCase(XCHAR ch) { return static_cast<XCHAR>(std::towupper(ch)); }

BOOL AfxIsAbsoluteForUser(const CString& strPattern) {
  // "C:/src" is caught by its colon and "//server/share" by its two slashes; "/src" is neither.
  return (strPattern.GetLength() >= 2 && strPattern[1] == ':') || strPattern.Left(2) == _T("//");
}
