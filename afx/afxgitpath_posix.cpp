#include "afxgitpath.h"

BOOL AfxIsGitFolderName(const CString& strName) { return strName == _T(".git"); }

BOOL AfxIsUserSeparator(XCHAR ch) { return ch == '/'; }

XCHAR AfxFoldUserCase(XCHAR ch) { return ch; }

BOOL AfxIsAbsoluteForUser(const CString&) { return FALSE; }
