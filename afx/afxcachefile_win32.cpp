#include "afxcachefile.h"

// The Windows build counts no revisions (afxgit_win32.cpp), which alone keep a lasting cache: it
// finds no cache folder, so that nothing here is ever reached.
BOOL AfxCacheFolder(PCXSTR, CString&) { return FALSE; }

BOOL AfxReadCacheFile(const CString&, std::string&) { return FALSE; }

void AfxWriteCacheFile(const CString&, const std::string&) {}

CString AfxSetCacheFileAside(const CString& strPath) { return strPath; }
