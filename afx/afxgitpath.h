// Paths as git sees them on this platform, and as its users type them in a pattern.
#pragma once

#include "afxstr.h"

#include <string>

// A pattern or a path as git matches it: its UTF-8 bytes (POSIX: the name's own bytes), so that
// "?" and "[...]" take one byte, as they do in git.
typedef CUtf8 CGitBytes;
inline CGitBytes AfxGitBytesOf(const CString& str) { return AfxToUtf8(str); }
// A path git wrote in one of its files (a "gitdir:" line, a config value), from its bytes.
CString AfxPathFromGitBytes(const char* pBytes, size_t nLength);
// The path with every link on the way resolved, as git works from it; FALSE when it cannot be made.
BOOL AfxRealPath(const CString& strPath, CString& strReal);
// Whether the path is itself a symbolic link (not followed): git reads no .gitignore that is one.
BOOL AfxIsSymbolicLink(const CString& strPath);
// git's own folder (or the file that leads to it), by this platform's rule for names.
BOOL AfxIsGitFolderName(const CString& strName);

// A separator as users type one in an --exclude pattern: '/', and on Windows '\' too.
BOOL AfxIsUserSeparator(XCHAR ch);
// A character as a path typed by the user compares: on Windows case does not matter.
XCHAR AfxFoldUserCase(XCHAR ch);
// An --exclude pattern, its separators made '/', that names an absolute place: a drive or a
// server on Windows. On POSIX a leading '/' anchors a pattern to the folder counted instead.
BOOL AfxIsAbsoluteForUser(const CString& strPattern);
