// An --exclude pattern as the user gives it: which kind it is, and why one could never match.
#pragma once

#include "rules/PathPattern.h"

// A leading '!': the pattern takes back what an earlier one passed over, as in an ignore file.
BOOL IsTakeBack(const CString& strPattern);

// Whether an --exclude pattern names a path, matched by git's rules: it holds a separator anywhere,
// a closing one too ("docs/": folders named docs, at any depth). One without is a name wildcard.
BOOL IsPathPattern(const CString& strPattern);

// Makes the pattern of an --exclude path, anchored to the folder counted by a leading '/'; on
// Windows '\\' separates parts too, as users type it there. FALSE, with strMistake saying why, for a
// pattern that could never match: a "." or ".." part, a drive or a server (Windows), a blank or
// a "#" comment. A leading '!' makes a pattern that takes back.
BOOL ParseExcludePattern(const CString& strPattern, CPathPattern& pattern, CString& strMistake);

// Whether the pattern begins with the absolute path of the folder counted (strFolder, absolute):
// "/home/me/src/build" while counting /home/me/src, which as a pattern would name
// home/me/src/build below it. The caller knows the folders, and tells the user.
BOOL ExcludeNamesFolderPath(const CString& strExclude, const CString& strFolder);
