#include "afxgitpath.h"

#include "afxpath.h"

// Names are bytes here, and git matches them as they are.
CGitBytes AfxGitBytesOf(const CString& str) {
  CNativePath native = AfxPathToNative(str);
  return CGitBytes(native.begin(), native.end());
}

BOOL AfxIsGitFolderName(const CString& strName) { return strName == _T(".git"); }

BOOL AfxIsUserSeparator(XCHAR ch) { return ch == '/'; }

XCHAR AfxFoldUserCase(XCHAR ch) { return ch; }

BOOL AfxIsAbsoluteForUser(const CString&) { return FALSE; }
