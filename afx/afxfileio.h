// Inside the file classes: the platform's calls under CStdioFile and CVolumeAnswers, whose shared
// steps are in afxfile.cpp.
#pragma once

#include "afxfile.h"

// Whether the volume at a drive's root answers a volume information query.
BOOL AfxQueryVolume(const CString& strRoot);

// Opens a regular file for reading, as the path or the hint leads to it, and takes the platform's
// stand-in for "no sharing"; AFX_NO_FILE with why in refusal otherwise. A FIFO or device is never
// opened where the type can be known first, and refused after the open.
// *pnSize: the file's size when it was opened, where the open learnt it on the way; -1 otherwise.
AFX_FILE_HANDLE AfxOpenForReading(const CString& strPath, const COpenHint* pHint, CFileRefusal& refusal,
                                  LONGLONG* pnSize);

BOOL AfxGetHandleFileIndex(AFX_FILE_HANDLE hFile, LONGLONG& nIndex);
// The open file's volume and index, the pair AfxGetPathIdentity gives for its path.
BOOL AfxGetHandleIdentity(AFX_FILE_HANDLE hFile, CFileIdentity& identity);

// The platform's hint to read an open file ahead into its cache; see CStdioFile::ReadAhead.
void AfxReadAhead(AFX_FILE_HANDLE hFile);
// Whether a read of the file's first byte would be served from the cache; see CStdioFile::IsInCache.
BOOL AfxIsInCache(AFX_FILE_HANDLE hFile);
