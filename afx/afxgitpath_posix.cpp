/*
 * Answers git's questions about paths on POSIX, where names compare byte for byte: '/' alone
 * separates, case counts, and no pattern is absolute. Paths go to the system as native bytes, and
 * its answers come back through the matching byte-keeping conversion.
 */
#include "afxgitpath.h"

#include "afxpath.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

CString AfxPathFromGitBytes(const char* pBytes, size_t nLength) { return AfxPathFromNative(pBytes, nLength); }

BOOL AfxRealPath(const CString& strPath, CString& strReal) {
  // Given a null buffer, realpath allocates the result itself, so it is freed here once copied.
  char* pszReal = ::realpath(AfxPathToNative(strPath).c_str(), nullptr);
  if (pszReal == nullptr) return FALSE;
  strReal = AfxPathFromNative(pszReal, std::strlen(pszReal));
  std::free(pszReal);
  return TRUE;
}

BOOL AfxIsSymbolicLink(const CString& strPath) {
  struct stat st;
  CNativePath path = AfxPathToNative(strPath);
  CPathAt at(path);
  return at.IsReached() && ::fstatat(at.Folder(), at.Name(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

BOOL AfxIsGitFolderName(const CString& strName) { return strName == _T(".git"); }

BOOL AfxIsUserSeparator(XCHAR ch) { return ch == '/'; }

XCHAR AfxFoldUserCase(XCHAR ch) { return ch; }

BOOL AfxIsAbsoluteForUser(const CString&) { return FALSE; }
