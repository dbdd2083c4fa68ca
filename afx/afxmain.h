// The entry point of a console program: main on POSIX, wmain on Windows, in the library
// quarvel_afx_main, which only console programs link.
#pragma once

#include "afxstr.h"

// Defined by each console program: its arguments as CStrings, without the program's name; on
// POSIX a name that is not UTF-8 is kept as AfxPathFromNative keeps it. The result is the exit
// status.
int ConsoleMain(const CStringVector& args);
