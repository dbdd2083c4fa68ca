/*
 * Makes the absolute and system forms of paths, and UTF-8 from UTF-16, through Windows' own calls.
 * AfxSystemPath resolves a path with AfxFullPath first, because the "\\?\" prefix turns off
 * Windows' own handling of ".", ".." and '/'.
 */
#include "afxpath.h"

#include <windows.h>

BOOL AfxIsPathSeparator(XCHAR ch) { return ch == L'\\' || ch == L'/'; }

int AfxDriveLength(const CString& strFull) {
  return strFull.GetLength() >= 2 && strFull[1] == L':' ? 2 : 0;
}

BOOL AfxFullPath(const CString& strPath, CString& strFull) {
  // The first call tells the size; the second fills it, unless the current folder changed between.
  DWORD nSize = ::GetFullPathNameW(strPath, 0, nullptr, nullptr);
  if (nSize == 0) return FALSE;
  CString::Buffer buffer(nSize, L'\0');
  DWORD nLength = ::GetFullPathNameW(strPath, nSize, &buffer[0], nullptr);
  // A success leaves the closing null out of the count, so it is below nSize; anything larger is a
  // size needed, and the buffer holds no path.
  if (nLength == 0 || nLength >= nSize) return FALSE;
  strFull = CString(buffer.c_str(), static_cast<int>(nLength));
  return TRUE;
}

CUtf8 AfxToUtf8(const CString& str) {
  CUtf8 bytes;
  // WideCharToMultiByte fails on a length of zero.
  if (str.IsEmpty()) return bytes;
  int nBytes = ::WideCharToMultiByte(CP_UTF8, 0, str.GetString(), str.GetLength(), nullptr, 0, nullptr, nullptr);
  bytes.resize(static_cast<size_t>(nBytes));
  ::WideCharToMultiByte(CP_UTF8, 0, str.GetString(), str.GetLength(), &bytes[0], nBytes, nullptr, nullptr);
  return bytes;
}

CString AfxSystemPath(const CString& strPath) {
  if (!AfxTakesLongPaths() || strPath.GetLength() < MAX_PATH) return strPath;
  CString strFull;
  if (!AfxFullPath(strPath, strFull)) return strPath;
  if (strFull.GetLength() >= 2 && strFull[0] == L'\\' && strFull[1] == L'\\') {
    // Already a "\\?\" or "\\.\" path, which takes no second prefix.
    if (strFull.GetLength() >= 4 && (strFull[2] == L'?' || strFull[2] == L'.') && strFull[3] == L'\\') return strFull;
    // Mid(1) drops one of the two backslashes: "\\server\share" becomes "\\?\UNC\server\share".
    return CString(L"\\\\?\\UNC") + strFull.Mid(1);
  }
  return CString(L"\\\\?\\") + strFull;
}
