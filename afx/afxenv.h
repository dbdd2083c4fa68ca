// The process's environment, as git reads it to find its configuration.
#pragma once

#include "afxstr.h"

// FALSE, leaving strValue empty, when the variable is not set or empty.
BOOL AfxGetEnvironmentPath(PCXSTR pszName, CString& strValue);
// The user's home folder as git finds it: HOME, and on Windows USERPROFILE after it. FALSE when
// there is none.
BOOL AfxGetHomeFolder(CString& strHome);
