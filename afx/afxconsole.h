// The standard streams of a console program, and its Ctrl+C.
#pragma once

#include "afxstr.h"

enum AFX_STD_STREAM { AFX_STDOUT, AFX_STDERR };

// Writes the whole text. A Windows console takes it as it is; elsewhere it leaves as UTF-8, and on
// POSIX a name that was not UTF-8 leaves as the bytes it came with (AfxPathToNative). FALSE with
// the system's error code in *pOsError when the stream refused it.
BOOL AfxWriteStdStream(AFX_STD_STREAM stream, const CString& strText, LONGLONG* pOsError);
// TRUE when the stream is a terminal (a console on Windows).
BOOL AfxIsConsole(AFX_STD_STREAM stream);
// The columns of the terminal that stderr writes to; 0 when unknown.
int AfxConsoleColumns();

// The number of columns of stderr's line to blank when Ctrl+C comes: it runs in a signal handler,
// or on a thread of its own on Windows, so it may only read what is kept atomically.
typedef int (*AFX_COLUMNS_FN)();
// From here on Ctrl+C blanks the line on stderr as far as pfnColumns says and ends the process at
// once with exit status 130: on POSIX by the signal itself, which shells report as 130.
void AfxEndOnInterrupt(AFX_COLUMNS_FN pfnColumns);
