#include "PathPattern_platform.h"

#include "afxpath.h"

// Names are bytes here, and git matches them as they are.
CGitBytes GitBytesOf(const CString& str) {
  CNativePath native = AfxPathToNative(str);
  return CGitBytes(native.begin(), native.end());
}

BOOL IsGitFolderName(const CString& strName) { return strName == _T(".git"); }

BOOL IsSeparatorForUser(XCHAR ch) { return ch == '/'; }

XCHAR FoldCaseForUser(XCHAR ch) { return ch; }

BOOL IsAbsoluteForUser(const CString&) { return FALSE; }
