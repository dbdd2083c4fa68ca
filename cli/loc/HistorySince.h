// The date of --since, read in the forms git rev-list takes most: a date and time, a count of
// seconds, or an age.
#pragma once

#include "afxstr.h"

// strDate as seconds since 1970 (UTC), nNow being the time now; FALSE when it is none of:
//   YYYY-MM-DD                  that day, at the time of day it is now (as git reads it)
//   YYYY-MM-DD[T| ]HH:MM[:SS]   local time, or with a zone after it: Z, +HHMM, +HH:MM, -HHMM
//   @SECONDS, or SECONDS past 100000000
//   N second|minute|hour|day|week|month|year[s] ago
BOOL ReadSinceDate(const CString& strDate, LONGLONG nNow, LONGLONG& nSince);
