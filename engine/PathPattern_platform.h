// Inside the ignore rules: how each platform's users write paths, and how its names compare.
#pragma once

#include "PathPattern.h"

// A separator as users type one in an --exclude pattern: '/', and on Windows '\' too.
BOOL IsSeparatorForUser(XCHAR ch);
// A character as a path typed by the user compares: on Windows case does not matter.
XCHAR FoldCaseForUser(XCHAR ch);
// An --exclude pattern, its separators made '/', that names an absolute place: a drive or a
// server on Windows. On POSIX a leading '/' anchors a pattern to the folder counted instead.
BOOL IsAbsoluteForUser(const CString& strPattern);
