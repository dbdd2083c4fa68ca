/*
 * Converts strerror's native bytes for the code into a CString.
 */
#include "afxerror.h"

#include "afxpath.h"

#include <cstring>

CString AfxErrorText(LONGLONG lOsError) {
  const char* pszReason = std::strerror(static_cast<int>(lOsError));
  return AfxPathFromNative(pszReason, std::strlen(pszReason));
}
