/*
 * Reads a variable in two calls, one for its size and one for its text.
 */
#include "afxenv.h"

#include <windows.h>

BOOL AfxGetEnvironmentPath(PCXSTR pszName, CString& strValue) {
  strValue = CString();
  DWORD nSize = ::GetEnvironmentVariableW(pszName, nullptr, 0);
  // The size includes the closing null, so 1 means an empty value.
  if (nSize <= 1) return FALSE;
  CString::Buffer value(nSize, L'\0');
  DWORD nLength = ::GetEnvironmentVariableW(pszName, &value[0], nSize);
  // A value that grew between the calls no longer fits.
  if (nLength == 0 || nLength >= nSize) return FALSE;
  strValue = CString(value.c_str(), static_cast<int>(nLength));
  return TRUE;
}

BOOL AfxGetHomeFolder(CString& strHome) {
  return AfxGetEnvironmentPath(L"HOME", strHome) || AfxGetEnvironmentPath(L"USERPROFILE", strHome);
}
