#include "afxpath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

BOOL GetCurrentFolder(CString& strFolder) {
  char* pszCwd = ::getcwd(nullptr, 0);
  if (pszCwd == nullptr) {
    if (errno == ENOMEM) AfxThrowMemoryException();
    return FALSE;
  }
  CNativePath cwd(pszCwd);
  std::free(pszCwd);
  strFolder = AfxPathFromNative(cwd.data(), cwd.size());
  return TRUE;
}

// Drops the last component of an absolute path; the root stays.
CString ParentOf(const CString& strPath) {
  int iSep = strPath.ReverseFind(_T('/'));
  return strPath.Left(iSep > 0 ? iSep : 1);
}

// Resolves "." and ".." by the names alone and collapses runs of "/", as Windows does.
CString Normalize(const CString& strAbsolute) {
  CString strResult(_T("/"));
  int nLength = strAbsolute.GetLength();
  for (int iStart = 0; iStart < nLength;) {
    int iEnd = strAbsolute.Find(_T('/'), iStart);
    if (iEnd < 0) iEnd = nLength;
    CString strPart = strAbsolute.Mid(iStart, iEnd - iStart);
    if (strPart == _T("..")) {
      strResult = ParentOf(strResult);
    } else if (!strPart.IsEmpty() && strPart != _T(".")) {
      if (strResult.GetLength() > 1) strResult += _T('/');
      strResult += strPart;
    }
    iStart = iEnd + 1;
  }
  if (strAbsolute[nLength - 1] == _T('/') && strResult.GetLength() > 1) strResult += _T('/');
  return strResult;
}

// An absolute path with no "." or ".." component and no run of separators is its own absolute
// form: the walk's paths are such, so most paths need no second look.
BOOL IsNormal(const CString& strPath) {
  int nLength = strPath.GetLength();
  if (nLength == 0 || strPath[0] != _T('/')) return FALSE;
  for (int i = 0; i < nLength; ++i) {
    if (strPath[i] != _T('/')) continue;
    int nDots = 0;
    while (i + 1 + nDots < nLength && strPath[i + 1 + nDots] == _T('.')) ++nDots;
    int iAfter = i + 1 + nDots;
    BOOL bEnded = iAfter == nLength || strPath[iAfter] == _T('/');
    if (i + 1 < nLength && strPath[i + 1] == _T('/')) return FALSE;
    if ((nDots == 1 || nDots == 2) && bEnded) return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL AfxIsPathSeparator(XCHAR ch) { return ch == _T('/'); }

int AfxDriveLength(const CString&) { return 0; }

BOOL AfxFullPath(const CString& strPath, CString& strFull) {
  if (strPath.IsEmpty()) return FALSE;
  if (IsNormal(strPath)) {
    strFull = strPath;
    return TRUE;
  }
  CString strAbsolute = strPath;
  if (strPath[0] != _T('/')) {
    CString strCurrent;
    if (!GetCurrentFolder(strCurrent)) return FALSE;
    strAbsolute = strCurrent + _T("/") + strPath;
  }
  strFull = Normalize(strAbsolute);
  return TRUE;
}

CString AfxPathFromNative(const char* pszBytes, size_t nLength) { return AfxFromUtf8KeepingBytes(pszBytes, nLength); }

CNativePath AfxPathToNative(const CString& strPath) { return AfxToUtf8KeepingBytes(strPath); }

CUtf8 AfxToUtf8(const CString& str) { return AfxPathToNative(str); }

CPathAt::CPathAt(const CNativePath& path) : m_nFolder(AT_FDCWD), m_pszName(path.c_str()) {
  size_t nStart = 0;
  while (path.size() - nStart >= PATH_MAX) {
    // The longest run of whole parts that one call takes.
    size_t iSep = path.rfind('/', nStart + PATH_MAX - 2);
    if (iSep == CNativePath::npos || iSep < nStart) {
      errno = ENAMETOOLONG;  // a single name longer than any call takes
      m_bReached = FALSE;
      return;
    }
    CNativePath part = path.substr(nStart, iSep + 1 - nStart);
    int nNext = ::openat(m_nFolder, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    int nError = errno;
    if (m_nFolder >= 0) ::close(m_nFolder);
    m_nFolder = nNext;
    if (nNext < 0) {
      errno = nError;
      m_bReached = FALSE;
      return;
    }
    nStart = iSep + 1;
  }
  m_pszName = nStart < path.size() ? path.c_str() + nStart : ".";
}

CPathAt::~CPathAt() {
  if (m_nFolder >= 0) ::close(m_nFolder);
}
