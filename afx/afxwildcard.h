// The platform's own name wildcards, with its case rules: fnmatch on POSIX (case matters, "*" also
// takes a leading dot), PathMatchSpecW on Windows (case does not matter).
#pragma once

#include "afxstr.h"

BOOL AfxMatchesNameWildcard(const CString& strWildcard, const CString& strName);
