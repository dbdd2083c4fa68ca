// Debian packages no libgit2 for mingw-w64: this build reads no index, and ignore files rule alone.
#include "afxgitindex.h"

void AfxReadGitIndex(const CString&, CAfxVector<CGitBytes>&) {}
