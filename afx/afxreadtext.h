// A whole text read in one go, as a list of names is.
#pragma once

#include "afxstr.h"

// The whole text of a file, or of standard input, read as UTF-8; on POSIX, bytes that are no
// UTF-8 are kept as a name's are (AfxPathFromNative). FALSE with the system's error code in
// *pOsError when it cannot be opened or read.
BOOL AfxReadTextFile(const CString& strPath, CString& strText, LONGLONG* pOsError);
BOOL AfxReadStdInput(CString& strText, LONGLONG* pOsError);
