// A system error code in words.
#pragma once

#include "afxstr.h"

// An error code of the system (errno on POSIX, GetLastError's on Windows) as the system words it.
CString AfxErrorText(LONGLONG lOsError);
