// A program's lasting cache files, under ${XDG_CACHE_HOME:-~/.cache}/NAME: read whole, written
// whole and atomically, and set aside when they cannot be trusted.
#pragma once

#include "afxstr.h"

#include <string>

// The folder of the program's cache; FALSE when neither XDG_CACHE_HOME nor a home is set.
BOOL AfxCacheFolder(PCXSTR pszProgram, CString& strFolder);

// The file's bytes; FALSE when there is no such file. Raises CFileException when it cannot be read.
BOOL AfxReadCacheFile(const CString& strPath, std::string& bytes);

// The bytes as the file's whole content: written to a temporary file in its folder (made when
// missing), then renamed over it, so that a reader finds the old content or the new, never a part.
// Raises CFileException when it cannot be written.
void AfxWriteCacheFile(const CString& strPath, const std::string& bytes);

// Renames the file out of the way, to the name returned, keeping it for whoever wants to look.
// Raises CFileException when it cannot be moved.
CString AfxSetCacheFileAside(const CString& strPath);
