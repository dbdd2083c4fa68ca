// The table of languages: the extensions each owns and how its comments and strings are written.
#pragma once

#include "afxstr.h"

struct CLanguage {
  PCXSTR m_pszName;  // "C", "Python"
  // (the rest of the table's columns: extensions, comment markers, string forms)
};

// The language whose extension (without its dot, as --ext names it: "cpp") this is; nullptr when the
// table knows none. Case matters, as it does for the dialog's suffixes.
const CLanguage* FindLanguage(const CString& strExtension);

// Every extension the table knows, in the table's order, for the help and the completion.
int KnownExtensionCount();
PCXSTR KnownExtension(int i);
