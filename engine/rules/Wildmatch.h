// git's wildmatch with WM_PATHNAME, over bytes: '*', '?' and "[...]" stay inside one part of a
// path, "**" as a whole part spans folders. A pure matcher: no files, no platform.
#pragma once

#include "afxtypes.h"

BOOL IsWildcardByte(unsigned char c);

// Whether the pattern matches the whole text, both ended by a NUL. bFoldCase: ASCII letters match
// in either case, as git matches under core.ignoreCase.
BOOL Wildmatch(const char* pszPattern, const char* pszText, BOOL bFoldCase = FALSE);
