/*
 * Matches through the Windows shell, whose call takes the name first.
 */
#include "Exclusion.h"

#include <shlwapi.h>

BOOL CExclusion::MatchesWildcard(const CString& strWildcard, const CString& strName) {
  return ::PathMatchSpecW(strName.GetString(), strWildcard.GetString());
}
