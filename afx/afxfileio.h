// Inside the file classes: the platform's calls under CStdioFile and CVolumeAnswers, whose shared
// steps are in afxfile.cpp.
#pragma once

#include "afxfile.h"

// Whether the volume at a drive's root answers a volume information query.
BOOL AfxQueryVolume(const CString& strRoot);

// Opens a regular file for reading, as the path or the hint leads to it, and takes the platform's
// stand-in for "no sharing"; AFX_NO_FILE with why in refusal otherwise. A FIFO or device is never
// opened where the type can be known first, and refused after the open.
// facts: what the open learnt of the file on the way, so that nobody asks again.
struct COpenFacts {
  LONGLONG m_nSize = -1;          // its size when it was opened; -1: not learnt
  BOOL m_bIdentity = FALSE;       // m_identity was learnt
  CFileIdentity m_identity;
};
AFX_FILE_HANDLE AfxOpenForReading(const CString& strPath, const COpenHint* pHint, CFileRefusal& refusal,
                                  COpenFacts& facts);

BOOL AfxGetHandleFileIndex(AFX_FILE_HANDLE hFile, LONGLONG& nIndex);
// The open file's volume and index, the pair AfxGetPathIdentity gives for its path.
BOOL AfxGetHandleIdentity(AFX_FILE_HANDLE hFile, CFileIdentity& identity);

// The platform's hint to read an open file ahead into its cache; see CStdioFile::ReadAhead.
void AfxReadAhead(AFX_FILE_HANDLE hFile);
// Whether a read of the file's first byte would be served from the cache; see CStdioFile::IsInCache.
BOOL AfxIsInCache(AFX_FILE_HANDLE hFile);
