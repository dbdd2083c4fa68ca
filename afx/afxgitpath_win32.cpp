#include "afxgitpath.h"

#include <cwctype>
#include <windows.h>

// Names that differ by case alone are one name here.
BOOL AfxIsGitFolderName(const CString& strName) { return ::lstrcmpiW(strName.GetString(), L".git") == 0; }

BOOL AfxIsUserSeparator(XCHAR ch) { return ch == '/' || ch == '\\'; }

XCHAR AfxFoldUserCase(XCHAR ch) { return static_cast<XCHAR>(std::towupper(ch)); }

BOOL AfxIsAbsoluteForUser(const CString& strPattern) {
  return (strPattern.GetLength() >= 2 && strPattern[1] == ':') || strPattern.Left(2) == _T("//");
}
