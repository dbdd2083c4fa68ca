#include "afxpathkind.h"

#include "afxpath.h"

#include <windows.h>

namespace {

// A name that cannot be, and a server that is not there, leave nothing to find as well.
BOOL IsNothingThere(DWORD nError) {
  return nError == ERROR_FILE_NOT_FOUND || nError == ERROR_PATH_NOT_FOUND || nError == ERROR_INVALID_NAME ||
         nError == ERROR_BAD_NETPATH;
}

}  // namespace

AFX_PATH_KIND AfxGetPathKind(const CString& strPath) {
  DWORD nAttributes = ::GetFileAttributesW(AfxSystemPath(strPath));
  if (nAttributes == INVALID_FILE_ATTRIBUTES) return IsNothingThere(::GetLastError()) ? AFX_PATH_NOTHING : AFX_PATH_UNKNOWN;
  return (nAttributes & FILE_ATTRIBUTE_DIRECTORY) ? AFX_PATH_FOLDER : AFX_PATH_OTHER;
}
