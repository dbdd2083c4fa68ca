// The two keys of git's configuration that its ignore rules read: core.excludesFile and
// core.ignoreCase, from the global files and then the repository's, the last one read winning.
#pragma once

#include "afxstr.h"

struct CGitConfig {
  BOOL m_bIgnoreCase = FALSE;
  BOOL m_bExcludesFileSet = FALSE;
  CString m_strExcludesFile;  // as written, "~/" not yet made the home folder

  // Takes what a config file's text says of the two keys, after what earlier files said. The
  // syntax is git's: [core] sections in any case, quotes, escapes, comments, a backslash that
  // joins lines; included files are not read.
  void Read(const char* pText, size_t nLength);
};

// The value of a config boolean as git reads it: true, yes, on or a nonzero number; FALSE for the
// rest (false, no, off, 0, empty).
BOOL GitConfigBoolean(const CString& strValue);
