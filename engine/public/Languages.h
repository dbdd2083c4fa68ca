// The languages --code knows, and how a file's language is found: by its name, its extension, or
// the interpreter its #! line names. The table itself is data, in engine/lines/languages.toml.
#pragma once

#include "afxstr.h"

#include <cstddef>

// How a language's comments and strings are written: the classifier's, inside the engine.
struct CSyntax;

struct CLanguage {
  PCXSTR m_pszName;               // "C", "Python"
  const char* m_pszExtensions;    // lower case, without dots, space-separated: "d.ts ts"
  const char* m_pszFileNames;     // lower case, space-separated: "makefile gnumakefile"
  const char* m_pszInterpreters;  // the names a #! line gives: "python python3"
  const CSyntax* m_pSyntax;
};

// The table, in its order.
int LanguageCount();
const CLanguage& LanguageAt(int i);

// One of a language's space-separated lists, its words joined by chSeparator.
CString LanguageWords(const char* pszList, XCHAR chSeparator);

// A language by its name, in any case ("c++", "Python"); nullptr when there is none.
const CLanguage* FindLanguageByName(const CString& strName);

// The language of an extension, without its dot ("cpp", "d.ts"), in any case; nullptr for none.
// An extension two languages claim gives the common one.
const CLanguage* FindLanguage(const CString& strExtension);

// What a file's name tells of its language.
struct CNameMatch {
  const CLanguage* m_pLanguage;  // nullptr: the name names none
  int m_nSettle;                 // > 0: the extension is shared; its first data settles it
  bool NeedsData() const { return m_pLanguage == nullptr || m_nSettle > 0; }
};

// By the whole name first (Makefile, CMakeLists.txt), then its extensions, longest first. strName
// may be a path; only its last part is read. No allocation.
CNameMatch MatchLanguageName(const CString& strName);

// The language once the file's first data is at hand: a shared extension settled by a look at it,
// or, for a name that names none, the interpreter of a #! first line.
const CLanguage* LanguageOfData(const CNameMatch& match, const unsigned char* p, size_t n);
