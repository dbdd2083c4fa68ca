// The table of languages. Made at build time from languages.toml, which holds the rows; the
// engine reads them here.
#pragma once

#include "public/Languages.h"
#include "lines/Syntax.h"

extern const CLanguage LANGUAGE_TABLE[];
extern const int LANGUAGE_TABLE_SIZE;

// How a rule of a shared extension looks at the file's first data.
enum CONTENT_TEST {
  TEST_DATA_STARTS,  // the data begins with one of the words
  TEST_LINE_STARTS,  // a line, indented or not, begins with one of the words
  TEST_LINE_CHECK,   // a line, indented or not, passes the check
};

// The tests of a line that no list of words states. A rule names one in lower case without
// CHECK_ ("prolog_clause").
enum LINE_CHECK {
  CHECK_NONE,
  CHECK_PROLOG_CLAUSE,  // a clause: a lower-case head, then :- before any $ ; { or =
};

struct CContentRule {
  CONTENT_TEST m_nTest;
  const char* const* m_apszWords;  // ended by nullptr; nullptr for a check
  LINE_CHECK m_nCheck;
  int m_iLanguage;  // the language it gives when it holds, in LANGUAGE_TABLE
};

// An extension several languages claim: its rules, tried in order, and the language when none holds.
struct CSharedExtension {
  const char* m_pszExtension;
  const CContentRule* m_pRules;
  int m_nRules;
  int m_iDefault;
};

extern const CSharedExtension SHARED_EXTENSIONS[];
extern const int SHARED_EXTENSION_COUNT;
