#include "afxgitpath.h"

#include <cwctype>
#include <windows.h>

// Git keeps names as UTF-8.
CGitBytes AfxGitBytesOf(const CString& str) {
  CGitBytes bytes;
  if (str.IsEmpty()) return bytes;
  int nBytes = ::WideCharToMultiByte(CP_UTF8, 0, str.GetString(), str.GetLength(), nullptr, 0, nullptr, nullptr);
  bytes.resize(static_cast<size_t>(nBytes));
  ::WideCharToMultiByte(CP_UTF8, 0, str.GetString(), str.GetLength(), &bytes[0], nBytes, nullptr, nullptr);
  return bytes;
}

// Names that differ by case alone are one name here.
BOOL AfxIsGitFolderName(const CString& strName) { return ::lstrcmpiW(strName.GetString(), L".git") == 0; }

BOOL AfxIsUserSeparator(XCHAR ch) { return ch == '/' || ch == '\\'; }

XCHAR AfxFoldUserCase(XCHAR ch) { return static_cast<XCHAR>(std::towupper(ch)); }

BOOL AfxIsAbsoluteForUser(const CString& strPattern) {
  return (strPattern.GetLength() >= 2 && strPattern[1] == ':') || strPattern.Left(2) == _T("//");
}
