// The paths a work tree's index tracks, read in place with no git process. A build without
// libgit2 (Windows) reads no index: it finds nothing tracked.
#pragma once

#include "afxgitpath.h"

// Adds each path the index file at strIndexFile tracks: from the work tree's top, '/' between
// its parts, in git's bytes. A missing index file tracks nothing; a damaged one raises a
// CGitException (afxgit.h) that names it.
void AfxReadGitIndex(const CString& strIndexFile, CAfxVector<CGitBytes>& paths);
typedef void (*AFX_READ_GIT_INDEX)(const CString& strIndexFile, CAfxVector<CGitBytes>& paths);
