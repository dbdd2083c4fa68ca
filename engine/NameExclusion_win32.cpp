/*
 * Leaves wildcard matching to the Windows shell, whose call takes the name first.
 */
#include "NameExclusion.h"

#include <shlwapi.h>

BOOL CNameExclusion::MatchesWildcard(const CString& strWildcard, const CString& strName) {
  return ::PathMatchSpecW(strName.GetString(), strWildcard.GetString());
}
