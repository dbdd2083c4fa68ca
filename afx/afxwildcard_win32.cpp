/*
 * Leaves matching to the shell, which takes the name before the wildcard.
 */
#include "afxwildcard.h"

#include <shlwapi.h>

BOOL AfxMatchesNameWildcard(const CString& strWildcard, const CString& strName) {
  return ::PathMatchSpecW(strName.GetString(), strWildcard.GetString());
}
