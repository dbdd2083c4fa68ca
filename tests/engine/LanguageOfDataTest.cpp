// The language once a file's first data is at hand: what its name settled stays, a shared
// extension is settled by the data, and only a name that names none is read for a #! line.
#include "public/Languages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct DataCase {
  const char* pszName;
  const char* pszData;
  const char* pszLanguage;  // nullptr: none
};

std::string NameOf(const CLanguage* pLanguage) {
  if (pLanguage == nullptr) return "(none)";
  std::string name;
  for (PCXSTR psz = pLanguage->m_pszName; *psz != 0; ++psz) name += static_cast<char>(*psz);
  return name;
}

TEST(LanguageOfData, TheNameComesFirstThenASharedExtensionsDataThenTheFirstLine) {
  const DataCase cases[] = {
      {"notes.md", "#!/bin/sh\necho 1\n", "Markdown"},
      {"Makefile", "#!/usr/bin/env python3\n", "make"},
      {"a.c", "#!/bin/sh\n", "C"},
      {"x.pl", "#!/usr/bin/perl\nfoo :- bar.\n", "Perl"},
      {"x.pl", "foo :- bar.\n", "Prolog"},
      {"x.m", "#import <Foundation/Foundation.h>\n", "Objective-C"},
      {"x.m", "  % a note\n", "MATLAB"},
      {"run", "#!/bin/sh\n", "Bourne Shell"},
      {"run", "echo 1\n#!/bin/sh\n", nullptr},
      {"README", "words\n", nullptr},
  };
  for (const DataCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pszName << ": " << c.pszData);
    CNameMatch match = MatchLanguageName(CString(c.pszName, c.pszName + std::strlen(c.pszName)));
    const CLanguage* pLanguage =
        LanguageOfData(match, reinterpret_cast<const unsigned char*>(c.pszData), std::strlen(c.pszData));
    EXPECT_EQ(NameOf(pLanguage), c.pszLanguage == nullptr ? "(none)" : c.pszLanguage);
  }
}

}  // namespace
