// The table of languages: the extensions each owns and how its comments and strings are written.
#pragma once

#include "afxstr.h"

// The string forms a language writes, as bits of CLanguage::m_nStrings. Each names a lexical rule
// the classifier knows; the table says which rules hold for which language.
enum {
  STR_DOUBLE = 0x0001,           // "..." with backslash escapes
  STR_SINGLE = 0x0002,           // '...' with backslash escapes, a string like "..."
  STR_SINGLE_RAW = 0x0004,       // '...' without escapes (shell, TOML)
  STR_CHAR = 0x0008,             // 'x', '\n': a character, told from a lifetime or a digit separator
  STR_MULTILINE = 0x0010,        // "..." and '...' go on over line ends
  STR_TRIPLE = 0x0020,           // """...""" over lines: Java text blocks, Kotlin, Swift
  STR_TRIPLE_SINGLE = 0x0040,    // '''...''' over lines, without escapes (TOML)
  STR_TRIPLE_RAW = 0x0080,       // """...""" takes no escapes (Kotlin)
  STR_CPP_RAW = 0x0100,          // R"delim(...)delim", also u8R, uR, UR, LR
  STR_CS_VERBATIM = 0x0200,      // @"..." with doubled quotes, over lines
  STR_CS_INTERPOLATED = 0x0400,  // $"...{code}..." and $@"..." / @$"..."
  STR_TEMPLATE = 0x0800,         // `...${code}...` over lines (JavaScript)
  STR_BACKTICK_RAW = 0x1000,     // `...` without escapes, over lines (Go)
  STR_RUST_RAW = 0x2000,         // r"...", r#"..."#, br#"..."#
  STR_PYTHON = 0x4000,           // prefixes, triple quotes and docstrings
};

struct CLanguage {
  PCXSTR m_pszName;              // "C", "Python"
  const PCXSTR* m_ppszExtensions;  // without dots, ended by nullptr
  const char* m_pszLineComment;  // "//", "#"; nullptr for none
  const char* m_pszBlockOpen;    // "/*"; nullptr for none
  const char* m_pszBlockClose;   // "*/"
  BOOL m_bBlockNests;            // /* /* */ */ is one comment
  BOOL m_bHashAtWordStart;       // a '#' inside a word (${#x}, a#b) starts no comment
  unsigned m_nStrings;           // STR_ bits
};

// The language whose extension (without its dot, as --ext names it: "cpp") this is; nullptr when the
// table knows none. Case matters, as it does for the dialog's suffixes.
const CLanguage* FindLanguage(const CString& strExtension);

// Every extension the table knows, in the table's order, for the help and the completion.
int KnownExtensionCount();
PCXSTR KnownExtension(int i);
