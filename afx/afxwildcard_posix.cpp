#include "afxwildcard.h"

#include "afxpath.h"

#include <fnmatch.h>

// Names are bytes here: the wildcard and the name go to fnmatch as the bytes they came as.
BOOL AfxMatchesNameWildcard(const CString& strWildcard, const CString& strName) {
  return ::fnmatch(AfxPathToNative(strWildcard).c_str(), AfxPathToNative(strName).c_str(), 0) == 0;
}
