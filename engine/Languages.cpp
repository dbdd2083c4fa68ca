/*
 * Answers as an empty table would: no language matches, no extensions.
 */
#include "Languages.h"

const CLanguage* FindLanguage(const CString&) { return nullptr; }
int KnownExtensionCount() { return 0; }
PCXSTR KnownExtension(int) { return _T(""); }
