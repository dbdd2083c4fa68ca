/*
 * Looks variables up with getenv, converting the name to native bytes and the value back; an empty
 * HOME counts as no home.
 */
#include "afxenv.h"

#include "afxpath.h"

#include <cstdlib>
#include <cstring>

BOOL AfxGetEnvironmentPath(PCXSTR pszName, CString& strValue) {
  strValue = CString();
  const char* pszValue = std::getenv(AfxPathToNative(pszName).c_str());
  if (pszValue == nullptr || *pszValue == '\0') return FALSE;
  strValue = AfxPathFromNative(pszValue, std::strlen(pszValue));
  return TRUE;
}

BOOL AfxGetHomeFolder(CString& strHome) { return AfxGetEnvironmentPath(_T("HOME"), strHome); }
