// Inside the file classes: the platform's calls under CStdioFile and CVolumeAnswers, whose shared
// steps are in afxfile.cpp.
#pragma once

#include "afxfile.h"

// Whether the volume at a drive's root answers a volume information query.
BOOL AfxQueryVolume(const CString& strRoot);

// Opens a regular file for reading, as the path or the hint leads to it, and takes the platform's
// stand-in for "no sharing"; AFX_NO_FILE with the platform's error code in *pOsError otherwise.
// A FIFO or device is never opened where the type can be known first, and refused after the open.
AFX_FILE_HANDLE AfxOpenForReading(const CString& strPath, const COpenHint* pHint, LONGLONG* pOsError);

BOOL AfxGetHandleFileIndex(AFX_FILE_HANDLE hFile, LONGLONG& nIndex);
// The open file's volume and index, the pair AfxGetPathIdentity gives for its path.
BOOL AfxGetHandleIdentity(AFX_FILE_HANDLE hFile, CFileIdentity& identity);
