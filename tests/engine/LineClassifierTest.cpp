// The code, comment and blank split: fixtures that state their own counts, short cases of each
// string and comment form, and random bytes against the line count.
#include "lines/LineClassifier.h"
#include "lines/LineCounter.h"
#include "lines/StopSearch.h"

#include "GuardedBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// The order code, comment, blank is also the order of the bare brace lists in the case tables
// below, so swapping two fields would still compile and quietly change what every table expects.
struct Counts {
  long long code, comment, blank;
  bool operator==(const Counts& o) const { return code == o.code && comment == o.comment && blank == o.blank; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Counts; without it a failed comparison would print raw bytes instead of the three numbers.
std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "code " << c.code << " comment " << c.comment << " blank " << c.blank;
}

std::string Narrow(PCXSTR psz) {
  std::string narrow;
  for (; *psz != 0; ++psz) narrow += static_cast<char>(*psz);
  return narrow;
}

// The result is null for an extension that is not in the table. Split takes that null as "no
// language", so a caller that means a real language has to check for it first.
const CLanguage* LanguageFor(const std::string& strExtension) {
  return FindLanguage(CString(strExtension.begin(), strExtension.end()));
}

// The counter's amount starts at 1 and grows by one for each line, so 1 is taken off: empty text
// gives 0 and "x\ny" gives 2, the open last line included.
long long LinesOf(const std::string& text) {
  CLineCounter counter;
  counter.Feed(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return counter.Amount() - 1;
}

// Bytes to the classifier as a file's count hands them on: through the line counter, which finds
// where the data ends.
void Feed(CLineCounter& counter, CLineClassifier& classifier, const unsigned char* p, size_t n) {
  classifier.Feed(p, n, counter.Feed(p, n));
}

void Feed(CLineClassifier& classifier, const std::string& text) {
  CLineCounter counter;
  Feed(counter, classifier, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// The split of text fed in pieces of the given sizes (the rest in one), with nLines from the count.
Counts Split(const CLanguage* pLanguage, const unsigned char* p, size_t nSize, const std::vector<size_t>& pieces = {}) {
  CLineCounter counter;
  CLineClassifier classifier(pLanguage);
  size_t at = 0;
  for (size_t n : pieces) {
    if (at + n > nSize) n = nSize - at;
    Feed(counter, classifier, p + at, n);
    at += n;
  }
  Feed(counter, classifier, p + at, nSize - at);
  CLineSplit split = classifier.Finish(counter.Amount() - 1);
  return {split.m_nCode, split.m_nComment, split.m_nBlank};
}

Counts Split(const CLanguage* pLanguage, const std::string& text, const std::vector<size_t>& pieces = {}) {
  return Split(pLanguage, reinterpret_cast<const unsigned char*>(text.data()), text.size(), pieces);
}

std::vector<size_t> OneByteEach(size_t n) { return std::vector<size_t>(n, 1); }

// Every split runs with each stop search this processor runs, the widest and the baseline among
// them, and with long lines read whole or every line past a few bytes read in parts (the
// parameter). A classifier takes its searches from the one chosen when it builds its stop sets, so
// each test's classifiers are made after SetUp.
struct Setting {
  const CStopSearch* pSearch;
  size_t nLongLine;  // bytes past which a line not yet ended is read in parts
};

const size_t SHORT_LONG_LINE = 8;

std::vector<Setting> Settings() {
  std::vector<Setting> settings;
  for (const CStopSearch* pSearch : CStopSearch::Runnable()) {
    settings.push_back({pSearch, CLineClassifier::s_nLongLine});
    settings.push_back({pSearch, SHORT_LONG_LINE});
  }
  return settings;
}

void PrintTo(const Setting& setting, std::ostream* pOs) {
  *pOs << setting.pSearch->m_pszName << ", long lines past " << setting.nLongLine << " bytes";
}

class EachStopSearch : public ::testing::TestWithParam<Setting> {
 protected:
  void SetUp() override {
    m_pWidest = CStopSearch::s_pSearch;
    m_nLongLine = CLineClassifier::s_nLongLine;
    CStopSearch::s_pSearch = GetParam().pSearch;
    CLineClassifier::s_nLongLine = GetParam().nLongLine;
  }
  void TearDown() override {
    CStopSearch::s_pSearch = m_pWidest;
    CLineClassifier::s_nLongLine = m_nLongLine;
  }

 private:
  const CStopSearch* m_pWidest = nullptr;
  size_t m_nLongLine = 0;
};

class LineClassifierFixtures : public EachStopSearch {};
class LineClassifierCases : public EachStopSearch {};
class LineClassifierBinary : public EachStopSearch {};
class LineClassifierReuse : public EachStopSearch {};
class LineClassifierRandom : public EachStopSearch {};

std::string SettingName(const ::testing::TestParamInfo<Setting>& info) {
  std::string name = info.param.pSearch->m_pszName;
  return info.param.nLongLine == SHORT_LONG_LINE ? name + "_LinesInParts" : name;
}

// ---- Fixtures: each one's first line states its counts ----

struct Fixture {
  const char* pszName;
  const char* pszText;
};

// The included file supplies the elements, each a name and a text. The extension in the name picks
// the language, and the text ends at its first NUL because it is read as a C string.
const Fixture FIXTURES[] = {
#include "code-fixtures.inc"
};

// Only the first line is searched, so the same words further down are ignored. A first line
// holding "code 5 comment 2 blank 1" gives {5, 2, 1}; anything not read stays at -1.
Counts StatedCounts(const std::string& text) {
  Counts stated = {-1, -1, -1};
  std::string first = text.substr(0, text.find('\n'));
  size_t at = first.find("code ");
  if (at != std::string::npos) {
    std::sscanf(first.c_str() + at, "code %lld comment %lld blank %lld", &stated.code, &stated.comment, &stated.blank);
  }
  return stated;
}

TEST_P(LineClassifierFixtures, EachFixtureHasTheCountsItStates) {
  std::set<std::string> extensions;
  for (const Fixture& fixture : FIXTURES) {
    SCOPED_TRACE(fixture.pszName);
    std::string name = fixture.pszName;
    if (name.find('.') != std::string::npos) extensions.insert(name.substr(name.rfind('.') + 1));
    std::string text = fixture.pszText;
    CNameMatch match = MatchLanguageName(CString(name.begin(), name.end()));
    const CLanguage* pLanguage =
        LanguageOfData(match, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    ASSERT_NE(pLanguage, nullptr);
    Counts stated = StatedCounts(text);
    ASSERT_GE(stated.blank, 0) << "the first line states no counts";
    EXPECT_EQ(Split(pLanguage, text), stated);
    EXPECT_EQ(Split(pLanguage, text, OneByteEach(text.size())), stated) << "fed a byte at a time";
  }
  for (const char* psz : {"c", "cpp", "h", "java", "cs", "py"}) EXPECT_EQ(extensions.count(psz), 1u) << psz;
}

// ---- Short cases of each form ----

struct Case {
  const char* pszExtension;  // nullptr: a language the table does not know
  // Read as a C string, so a case cannot contain NUL; the binary tests below build their text from
  // arrays instead.
  const char* pszText;
  Counts expected;
};

void CheckCases(const Case* pCases, size_t nCases) {
  for (size_t i = 0; i < nCases; ++i) {
    const Case& c = pCases[i];
    SCOPED_TRACE(testing::Message() << (c.pszExtension ? c.pszExtension : "(none)") << ": " << c.pszText);
    const CLanguage* pLanguage = c.pszExtension ? LanguageFor(c.pszExtension) : nullptr;
    ASSERT_TRUE(c.pszExtension == nullptr || pLanguage != nullptr);
    std::string text = c.pszText;
    EXPECT_EQ(Split(pLanguage, text), c.expected);
    EXPECT_EQ(Split(pLanguage, text, OneByteEach(text.size())), c.expected) << "fed a byte at a time";
    // Where the bytes end at an unreadable page, a read past them faults.
    CGuardedBytes guarded(text.size());
    const unsigned char* p = guarded.Put(text.data(), text.size());
    EXPECT_EQ(Split(pLanguage, p, text.size()), c.expected) << "ending where a page ends";
    EXPECT_EQ(Split(pLanguage, p, text.size(), OneByteEach(text.size())), c.expected) << "a byte at a time, ending where a page ends";
  }
}

TEST_P(LineClassifierCases, LinesAndWhiteSpace) {
  const Case cases[] = {
      {"c", "", {0, 0, 0}},
      {"c", "x", {1, 0, 0}},                              // a last line without LF
      {"c", "x\n \t\v\f\r\n", {1, 0, 1}},                 // every white space character
      {"c", "x\r\n\r\n// c\r\n", {1, 1, 1}},              // CR LF lines
      {"c", "x\ry\n\r", {1, 0, 1}},                       // a lone CR is white space inside a line
      {"c", "/* a\n\n   b */\n", {0, 2, 1}},              // a blank line inside a comment is blank
      {"c", "/* a */ x;\nx; // a\n", {2, 0, 0}},          // code and a comment make code
      {"c", "/**/\n*/\n", {1, 1, 0}},                     // a comment ends once
      {"c", "/* /* */ x */\n", {1, 0, 0}},                // C comments do not nest
      {"rs", "/* /* */ x */\ny\n", {1, 1, 0}},            // Rust's do
      {nullptr, "  \n/* x */\n# y\n", {2, 0, 1}},         // no language: blank or code
      {"txt", "#!/bin/sh\n// x\n\n", {2, 0, 1}},          // plain text: every line that is not blank is code
      {"c", "// c\n\x1A/* after the end */\n", {0, 1, 0}},
      {"c", "x\n// c\x1A\n", {1, 1, 0}},                  // 0x1A ends the line it is in too
  };
  CheckCases(cases, sizeof(cases) / sizeof(cases[0]));
}

// Runs of plain lines are taken 64 bytes a step: a close, a string or a comment marker at every
// place of such a step, and lines of every length around it, read as they do alone.
TEST_P(LineClassifierCases, WhatEndsOrStartsAtAnyPlaceOfALongRun) {
  for (size_t n = 0; n < 140; ++n) {
    SCOPED_TRACE(n);
    const std::string pad(n + 1, 'x'), white(n, ' ');
    EXPECT_EQ(Split(LanguageFor("c"), "int a;\n/*" + pad + "*/ b;\n/* c\n" + white + "*/\n" + white + "\n"),
              (Counts{2, 2, 1}));
    EXPECT_EQ(Split(LanguageFor("c"), "int a;\n" + white + pad + "\n" + white + "\"//\" // c\n" + white + "// c\n"),
              (Counts{3, 1, 0}));
    EXPECT_EQ(Split(LanguageFor("c"), "\n" + white + "\n" + pad + "\n/*\n" + white + "*/ x" + white + "\n"),
              (Counts{2, 1, 2}));
  }
}

TEST_P(LineClassifierCases, CFamilyStrings) {
  const Case cases[] = {
      {"c", "s = \"/* not\";\n// c\n", {1, 1, 0}},
      {"c", "s = \"a\\\" // not\";\n", {1, 0, 0}},
      {"c", "c = '\"'; // c\n/* d */\n", {1, 1, 0}},
      {"c", "c = '\\''; s = \"/*\";\n// c\n", {1, 1, 0}},
      {"c", "s = \"a\\\n// in the string\";\n// c\n", {2, 1, 0}},  // a backslash goes on over the line end
      {"c", "s = \"a\\\r\n// in the string\";\n", {2, 0, 0}},
      {"c", "s = \"unterminated\n// c\n", {1, 1, 0}},              // a string ends with its line
      {"c", "#error don't\n/* c */\n", {1, 1, 0}},                 // an apostrophe opens nothing
      {"cpp", "n = 1'000; // c\n/* d */\n", {1, 1, 0}},             // digit separators
      {"cpp", "s = R\"(/* )\";\n// c\n", {1, 1, 0}},
      {"cpp", "s = R\"d(\n)\" // \n)d\";\n// c\n", {3, 1, 0}},
      {"cpp", "s = LR\"(a)\" /* c */;\n", {1, 0, 0}},
      {"cpp", "s = uR\"x(\n\n)x\"; // c\n", {2, 0, 1}},            // a blank line in a string is blank
      {"cpp", "s = XR\"(\\\"(\" /* c\nd */\n", {1, 1, 0}},          // R ends a word that is no prefix
      {"cs", "s = @\"C:\\\"; // c\n// d\n", {1, 1, 0}},
      {"cs", "s = @\"a \"\"/*\"\" b\";\n// c\n", {1, 1, 0}},
      // A doubled quote is one quote of the verbatim string, which goes on over line ends and
      // takes a backslash as it is; a string ended there would end at the line or escape the quote.
      {"cs", "s = @\"a \"\"\n// in\n\";\n", {3, 0, 0}},
      {"cs", "s = @\"a \"\"\\\" /* c\nd */\n", {1, 1, 0}},
      {"cs", "s = @\"a\n// in\n\";\n", {3, 0, 0}},
      {"cs", "s = $\"{d[\"k\"]} /* in\";\n// c\n", {1, 1, 0}},
      {"cs", "s = $\"{{ /* in\";\n// c\n", {1, 1, 0}},
      {"cs", "s = $@\"{a}\\\";\n// c\n", {1, 1, 0}},
      {"cs", "s = @$\"{a}\\\n// in\";\n", {2, 0, 0}},
      {"java", "s = \"\"\"\n  /* in */\n  \"\"\";\n// c\n", {3, 1, 0}},
      {"java", "s = \"\"\"\n  \\\"\"\" still in\n  \"\"\"; // c\n", {3, 0, 0}},
      {"js", "s = `a\n${ `b` /* c */ }\n// in`;\n// d\n", {3, 1, 0}},
      {"js", "s = 'it\\'s // in';\n// c\n", {1, 1, 0}},
      {"js", "var r = x / 2; /* a\nb\nc */\n", {1, 2, 0}},         // after a name, / divides: x is Perl's word
      {"go", "s = `C:\\`\n// c\n", {1, 1, 0}},
      {"go", "s = `a\n// in\n`\n", {3, 0, 0}},
      {"rs", "s = r#\"a \"/* b\"#;\n// c\n", {1, 1, 0}},
      {"rs", "fn f<'a>(x: &'a str) {} // c\n/* d */\n", {1, 1, 0}},
      {"rs", "c = b'\"'; s = \"a\n in\n\";\n", {3, 0, 0}},         // Rust strings go on over lines
      {"rs", "s = \"a\n// c\n\";\n", {2, 1, 0}},                      // but not past a comment line
      {"rs", "#![allow(unused)]\nfn main() {}\n", {2, 0, 0}},           // an inner attribute is no #! line
      {"rs", "#!/usr/bin/env rust-script\nfn main() {}\n", {1, 1, 0}},
      {"kt", "s = \"\"\"C:\\\"\"\" // c\n/* d /* e */ */\n", {1, 1, 0}},
      {"swift", "s = \"\"\"\n// in\n\"\"\"\n", {3, 0, 0}},
  };
  CheckCases(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_P(LineClassifierCases, PythonDocstrings) {
  const Case cases[] = {
      {"py", "\"\"\"Doc.\n\nMore.\n\"\"\"\n", {0, 3, 1}},
      {"py", "'''doc'''\n'doc'\n\"doc\"\n", {0, 3, 0}},
      {"py", "x = \"\"\"a\nb\"\"\"\n", {2, 0, 0}},
      {"py", "\"\"\"a\nb\"\"\".strip()\n", {2, 0, 0}},
      {"py", "\"\"\"a\nb\"\"\"  # c\n", {0, 2, 0}},
      {"py", "\"\"\"a\"\"\";  # c\n", {0, 1, 0}},
      {"py", "\"\"\"a\"\"\"; x = 1\n", {1, 0, 0}},
      {"py", "x = 1; \"\"\"a\n\"\"\"\n", {1, 1, 0}},
      {"py", "f(\"\"\"a\nb\"\"\")\n", {2, 0, 0}},
      {"py", "(\n\"\"\"in brackets\"\"\"\n)\n", {3, 0, 0}},
      {"py", "x = 1 + \\\n\"\"\"continued\"\"\"\n", {2, 0, 0}},
      {"py", "\"\"\"a\"\"\" \\\n.strip()\n", {2, 0, 0}},
      {"py", "\"\"\"a\"\"\" \"b\"\n", {1, 0, 0}},
      {"py", "  rb'''a\n'''\nBR\"x\"\nFr\"y\"\n", {0, 4, 0}},
      {"py", "xr'''a\n'''\n", {2, 0, 0}},                           // not a prefix: an expression
      {"py", "s = \"# in\"  # c\n# d\n", {1, 1, 0}},
      {"py", "s = '\\'# in'\n", {1, 0, 0}},
      {"py", "\"\"\"never closed\n# in\n", {0, 2, 0}},
      {"py", "def f():\n    \"\"\"Doc.\"\"\"\n    return 1\n", {2, 1, 0}},
      {"py", "f(\n  def g():\n\"\"\"d\"\"\"\n", {2, 1, 0}},  // def as a line's first text closes brackets
      {"py", "f(\n  ;def g():\n\"\"\"d\"\"\"\n", {3, 0, 0}},  // after a separator it does not
  };
  CheckCases(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_P(LineClassifierCases, HashCommentLanguages) {
  const Case cases[] = {
      {"sh", "echo ${#a} '# in' \"# in\"\n# c\n", {1, 1, 0}},
      {"sh", "echo 'a\n in\n'\n", {3, 0, 0}},
      {"sh", "echo 'a\n# in\n'\n", {3, 0, 0}},                     // a # line inside is text: awk, perl, C
      {"rb", "s = 'a\n# c\n'\n", {2, 1, 0}},                       // elsewhere a comment line ends the string
      {"php", "#[Attribute]\n# c\n", {1, 1, 0}},                    // #[ is an attribute, not a comment
      {"rb", "s = 'it\\'s # in'\n# c\n", {1, 1, 0}},
      {"pl", "print $#a; # c\n# d\n", {1, 1, 0}},
      {"cmake", "#[[ a\nb ]] set(x \"# in\")\n# c\n", {1, 2, 0}},
      {"yaml", "a: b#c\nd: 'e # in'\n# f\n", {2, 1, 0}},
      {"yaml", "a: don't\n# f\n", {1, 1, 0}},                      // a quote in a word ends with its line
      {"sh", "read -ra a <<<\"$x\"\n# c\n", {1, 1, 0}},           // a here-string is no heredoc
      {"sh", "cat <<'EOF' | sed 's/x/y/'\n# in\nEOF\n# c\n", {3, 1, 0}},
      {"rb", "a = $'\n# c\n", {1, 1, 0}},                          // $' is a variable
      {"rb", "class<<self\n# c\nend\n", {2, 1, 0}},                 // << after a word is no heredoc
      {"rb", "r = /a\n  b # in x mode\n/x\n# c\n", {3, 1, 0}},       // a regular expression over lines
      {"rb", "def /(x)\n# c\nend\n", {2, 1, 0}},
      {"pl", "$f =~ s#a#b#s;\n# c\n", {1, 1, 0}},                   // s after a delimiter is a flag
      {"pl", "for (@p) { $_ = \"/$_\" unless m,^/,; }\n# c\n", {1, 1, 0}},
      {"pl", "__DATA__\nx y\n=head1 doc\n=cut\nz\n", {3, 2, 0}},      // data is code, POD there comment
      {"pl", "print <<'--END OF IT--';\n# in\n--END OF IT--\n# c\n", {3, 1, 0}},  // a quoted tag with spaces
      {"pl", "__END__\n=head1 doc\n", {1, 1, 0}},
      {"pl", "push @m, \"\n# in a string\n\";\n", {3, 0, 0}},       // a quote that ends its line spans lines
      {"pl", "print \"x\n=head1 doc\n=cut\n# c\n", {1, 3, 0}},        // a doc block's opening ends a misread string
      {"rb", "s = \"x\n=begin\ndoc\n=end\n", {1, 3, 0}},
      {"toml", "a = '''\n# in\n'''\n# c\n", {3, 1, 0}},
  };
  CheckCases(cases, sizeof(cases) / sizeof(cases[0]));
}

// Each construct, followed by two comment lines, leaves them comments: a quote inside it opens nothing.
TEST_P(LineClassifierCases, ConstructsThatHoldAQuote) {
  const char* const constructs[][2] = {
      {"rb", "x = %r|\"| =~ s\n"},
      {"rb", "s = ?\"\n"},
      {"pl", "my $x = ($s =~ /\"/);\n"},
      {"sh", "echo it\\'s\n"},
      {"rb", "t = <<~TXT\nit's\nTXT\n"},
      {"rb", "x = %r|...\\\"?|\n"},
      {"pl", "print <<'EOT';\nit's\nEOT\n"},
      {"pl", "my @a = qw(it's);\n"},
      {"pl", "$s =~ s/'/\"/g;\n"},
      {"php", "$t = <<<EOT\nit's\nEOT;\n"},
  };
  for (const auto& construct : constructs) {
    SCOPED_TRACE(construct[1]);
    std::string text = std::string(construct[1]) + "# comment 1\n# comment 2\n";
    Counts counts = Split(LanguageFor(construct[0]), text);
    EXPECT_EQ(counts.comment, 2);
    EXPECT_EQ(Split(LanguageFor(construct[0]), text, OneByteEach(text.size())), counts);
  }
  const std::string js = "x = s.replace(/'/g, '');\n// comment 1\n// comment 2\n";
  EXPECT_EQ(Split(LanguageFor("js"), js), (Counts{1, 2, 0}));
}

// A module of 100 functions, each with a docstring of two lines: one stray character in one
// function's def leaves its brackets open, and the next def closes them, so only that function's
// docstring is lost to code.
TEST_P(LineClassifierCases, AStrayCharacterInPythonCostsOnlyItsFunction) {
  const auto module = [](const std::string& stray) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
      text += "def f" + std::to_string(i) + "(a" + (i == 10 ? stray : "") + "):\n";
      text += "    \"\"\"The docstring of a function,\n    on two lines.\"\"\"\n    return a\n\n";
    }
    return text;
  };
  const std::string whole = module("");
  ASSERT_EQ(Split(LanguageFor("py"), whole), (Counts{200, 200, 100}));
  for (const char* pszStray : {"'", "\"", "(", "[", "{", "#"}) {
    SCOPED_TRACE(pszStray);
    const std::string text = module(pszStray);
    EXPECT_EQ(Split(LanguageFor("py"), text), (Counts{202, 198, 100}));
    EXPECT_EQ(Split(LanguageFor("py"), text, OneByteEach(text.size())), (Counts{202, 198, 100}));
  }
}

// ---- Binary data and the count's lines ----

TEST_P(LineClassifierBinary, LinesFromTheFirstNulOnAreCode) {
  const char bytes[] = "// c\n/* d */\nx\0y\n// e\n\n";
  std::string text(bytes, sizeof(bytes) - 1);
  long long nLines = LinesOf(text);
  Counts counts = Split(LanguageFor("c"), text);
  EXPECT_EQ(counts, (Counts{nLines - 2, 2, 0}));
  EXPECT_EQ(Split(LanguageFor("c"), text, OneByteEach(text.size())), counts);
  // A line that begins with NUL ends the count: nothing is left for code.
  const char endedBytes[] = "// c\n\0/* d */\n";
  std::string ended(endedBytes, sizeof(endedBytes) - 1);
  EXPECT_EQ(Split(LanguageFor("c"), ended), (Counts{0, 1, 0}));
  EXPECT_EQ(LinesOf(ended), 1);
}

TEST_P(LineClassifierBinary, FinishFitsTheSplitToAnyLineCount) {
  const std::string text = "// a\n\nx\n/* b */\n";  // comment 2, blank 1, code 1
  struct {
    long long nLines;
    Counts expected;
  } fits[] = {{4, {1, 2, 1}}, {7, {4, 2, 1}}, {3, {0, 2, 1}}, {1, {0, 0, 1}}, {0, {0, 0, 0}}};
  for (const auto& fit : fits) {
    CLineClassifier classifier(LanguageFor("c"));
    Feed(classifier, text);
    CLineSplit split = classifier.Finish(fit.nLines);
    EXPECT_EQ((Counts{split.m_nCode, split.m_nComment, split.m_nBlank}), fit.expected) << fit.nLines;
  }
}

TEST_P(LineClassifierReuse, ResetStartsOverForAnotherLanguage) {
  CLineClassifier classifier(LanguageFor("py"));
  const std::string python = "\"\"\"open docstring\n";
  const std::string c = "# not a comment in C\n\"\n// c\n";
  Feed(classifier, python);
  classifier.Reset(LanguageFor("c"));
  Feed(classifier, c);
  CLineSplit split = classifier.Finish(LinesOf(c));
  EXPECT_EQ((Counts{split.m_nCode, split.m_nComment, split.m_nBlank}), Split(LanguageFor("c"), c));
  EXPECT_EQ((Counts{split.m_nCode, split.m_nComment, split.m_nBlank}), (Counts{2, 1, 0}));
}

// A file that ends inside an embedded block leaves the block's syntax behind: the next file of
// that language reads a < as no end tag, and one of the outer language reads HTML again.
TEST_P(LineClassifierReuse, AFileThatEndsInAnEmbeddedBlockLeavesNoTraceOfIt) {
  CLineClassifier classifier(LanguageFor("html"));
  const std::string page = "<script>\n/* open\n";
  const std::string js = "x = '</script>'; /* a\nb */\n";
  const std::string html = "<p>\n<!-- c -->\n";
  for (const char* pszNext : {"js", "html"}) {
    SCOPED_TRACE(pszNext);
    const std::string& next = std::string(pszNext) == "js" ? js : html;
    classifier.Reset(LanguageFor("html"));
    Feed(classifier, page);
    classifier.Reset(LanguageFor(pszNext));
    Feed(classifier, next);
    CLineSplit split = classifier.Finish(LinesOf(next));
    EXPECT_EQ((Counts{split.m_nCode, split.m_nComment, split.m_nBlank}), Split(LanguageFor(pszNext), next));
    EXPECT_EQ((Counts{split.m_nCode, split.m_nComment, split.m_nBlank}), (Counts{1, 1, 0}));
  }
}

// Random bytes thick with what the rules turn on, or plain text with a stop now and then: the parts
// always add up to the count's lines, and how the bytes are cut into chunks changes nothing. Fed
// whole, long runs of plain lines are taken in bulk; cut short, a line at a time.
// The parts add up to the count's lines, and cutting text into random chunks changes nothing.
void CheckRandomChunks(const CLanguage* pLanguage, const std::string& text, std::mt19937& random) {
  Counts whole = Split(pLanguage, text);
  std::vector<size_t> pieces;
  for (size_t at = 0; at < text.size();) {
    size_t n = 1 + random() % 40;
    pieces.push_back(n);
    at += n;
  }
  SCOPED_TRACE(testing::Message() << "language " << (pLanguage ? Narrow(pLanguage->m_pszName) : "(none)"));
  ASSERT_EQ(whole.code + whole.comment + whole.blank, LinesOf(text));
  ASSERT_GE(whole.code, 0);
  ASSERT_EQ(Split(pLanguage, text, pieces), whole);
}

// Texts of random bytes of the alphabets, in turn, in each language in turn: the parts always add
// up to the count's lines, and how the bytes are cut into chunks changes nothing.
void CheckRandomTexts(const std::vector<std::string>& alphabets, const std::vector<const CLanguage*>& languages,
                      int nRounds, unsigned nSeed) {
  std::mt19937 random(nSeed);
  for (int round = 0; round < nRounds; ++round) {
    const std::string& alphabet = alphabets[static_cast<size_t>(round) % alphabets.size()];
    std::uniform_int_distribution<size_t> length(0, round % 10 < 2 ? 2000 : 80);
    std::string text(length(random), ' ');
    for (char& ch : text) ch = alphabet[random() % alphabet.size()];
    if (round % 3 == 0) text.erase(std::remove_if(text.begin(), text.end(), [](char ch) { return ch == '\0'; }), text.end());
    const CLanguage* pLanguage = languages[static_cast<size_t>(round) % languages.size()];
    SCOPED_TRACE(testing::Message() << "round " << round);
    CheckRandomChunks(pLanguage, text, random);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST_P(LineClassifierRandom, SplitAddsUpToTheCountAndIgnoresChunking) {
  const char thick[] = "\n\n\n\r\r\0\x1A\"\"''``//**##\\\\(){}[];$@Rrbu8 \ta#";
  const char plain[] = "abcdefghijklmnopqrstuvwxyz();=,    \t\t\n\n\n\r/*\"'#";
  std::vector<const CLanguage*> languages = {nullptr};
  for (int i = 0; i < LanguageCount(); ++i) languages.push_back(&LanguageAt(i));
  CheckRandomTexts({std::string(thick, sizeof(thick) - 1), std::string(plain, sizeof(plain) - 1)}, languages, 6000,
                   20240611);
}

// The same, thick with what the block-reading hooks turn on: embedded blocks and their end tags,
// indented blocks, long brackets, sigils, characters, pragmas.
TEST_P(LineClassifierRandom, BlockReadingHooksAddUpAndIgnoreChunking) {
  const std::vector<std::string> pieces = {"<script>", "</script>", "<style>", "</STYLE>", "<!--", "-->", "/*", "*/",
                                           "//", "\"", "'", "`", "${", "}", "\n", "\n  ", "\n\t", ".. ", ": |",
                                           "- >-", "#", "--[==[", "]==]", "[[", "]]", "~s(", ")", "?", "\\", "{-#",
                                           "#-}", "{$", "(*", "*)", "@", "|", "def ", "(", " ", "x"};
  const char* const extensions[] = {"html", "vue", "yaml", "rst", "lua", "exs", "el", "s", "ml", "hs", "pas", "py"};
  std::mt19937 random(20270103);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (size_t n = random() % (round % 10 < 2 ? 400 : 30); n > 0; --n) text += pieces[random() % pieces.size()];
    SCOPED_TRACE(testing::Message() << "round " << round);
    CheckRandomChunks(LanguageFor(extensions[static_cast<size_t>(round) % std::size(extensions)]), text, random);
    if (HasFatalFailure()) return;
  }
}

// Text, fed in random pieces, splits as it does read whole with no line ever read in parts.
void CheckAsReadWhole(const CLanguage* pLanguage, const std::string& text, std::mt19937& random) {
  std::vector<size_t> pieces;
  for (size_t at = 0; at < text.size(); at += pieces.back()) pieces.push_back(1 + random() % 300);
  size_t nLongLine = CLineClassifier::s_nLongLine;
  CLineClassifier::s_nLongLine = SIZE_MAX;
  Counts whole = Split(pLanguage, text);
  CLineClassifier::s_nLongLine = nLongLine;
  SCOPED_TRACE(testing::Message() << "language " << (pLanguage ? Narrow(pLanguage->m_pszName) : "(none)"));
  ASSERT_EQ(Split(pLanguage, text, pieces), whole);
}

// Lines of thousands of bytes, thick with what the rules turn on, in each language.
TEST_P(LineClassifierRandom, LongLinesSplitAsTheyDoReadWhole) {
  const char thick[] = "\r\"\"''``//**##\\\\(){}[];$@Rrbu8 \t\t    a#<!-->{-#{$(**)-%";
  std::vector<const CLanguage*> languages = {nullptr};
  for (int i = 0; i < LanguageCount(); ++i) languages.push_back(&LanguageAt(i));
  std::mt19937 random(20270104);
  for (int round = 0; round < 1500; ++round) {
    std::string text(200 + random() % 3000, ' ');
    for (char& ch : text) ch = random() % 400 == 0 ? '\n' : thick[random() % (sizeof(thick) - 1)];
    SCOPED_TRACE(testing::Message() << "round " << round);
    CheckAsReadWhole(languages[static_cast<size_t>(round) % languages.size()], text, random);
    if (HasFatalFailure()) return;
  }
}

// The same, in JavaScript's shapes: regular expressions, closed or not, after operators and words,
// and long runs of white space before them.
TEST_P(LineClassifierRandom, LongScriptLinesSplitAsTheyDoReadWhole) {
  const std::vector<std::string> pieces = {"/", "/", "x", "1", " ", "\t", std::string(100, ' '), "=", "(", ")",
                                           "\\", "[", "]", "\"", "'", "`", "${", "}", "//", "/*", "*/",
                                           "return", ";", "\n"};
  std::mt19937 random(20270105);
  for (int round = 0; round < 1500; ++round) {
    std::string text;
    for (size_t n = 100 + random() % 600; n > 0; --n) text += pieces[random() % pieces.size()];
    SCOPED_TRACE(testing::Message() << "round " << round);
    CheckAsReadWhole(LanguageFor("js"), text, random);
    if (HasFatalFailure()) return;
  }
}

// The same in the shapes of shell's and PHP's heredocs, which a long line's part may cut anywhere:
// spaces after <<, quoted and bare tags up to and past the longest, <<< with what follows it.
TEST_P(LineClassifierRandom, LongHeredocLinesSplitAsTheyDoReadWhole) {
  const std::vector<std::string> pieces = {"<<", "<<-", "<<~", "<<<", "<", " ", std::string(100, ' '), "'", "\"",
                                           "\\", "EOF", "end;", std::string(31, 'T'), std::string(40, 'T'), "$x",
                                           "x", ")", "#", "//", "\n", "EOF\n", "\n\tEOF\n"};
  std::mt19937 random(20270106);
  for (int round = 0; round < 1500; ++round) {
    std::string text;
    for (size_t n = 100 + random() % 600; n > 0; --n) text += pieces[random() % pieces.size()];
    SCOPED_TRACE(testing::Message() << "round " << round);
    CheckAsReadWhole(LanguageFor(round % 2 ? "sh" : "php"), text, random);
    if (HasFatalFailure()) return;
  }
}

// A shell script of one line of megabytes, past the longest line held whole, with heredoc
// operators, quotes, backslashes and a comment at its end.
TEST_P(LineClassifierRandom, AShellLineOfMegabytesSplitsAsReadWhole) {
  const std::string piece = "echo \"a $x\" 'b' \\' x<<y << 'T;' <<-EOF c\\ ";
  std::string text;
  while (text.size() < 3 * 1024 * 1024) text += piece;
  text += "# c\nEOF\nT;\n";
  std::mt19937 random(20270107);
  CheckAsReadWhole(LanguageFor("sh"), text, random);
}

INSTANTIATE_TEST_SUITE_P(Searches, LineClassifierFixtures, ::testing::ValuesIn(Settings()), SettingName);
INSTANTIATE_TEST_SUITE_P(Searches, LineClassifierCases, ::testing::ValuesIn(Settings()), SettingName);
INSTANTIATE_TEST_SUITE_P(Searches, LineClassifierBinary, ::testing::ValuesIn(Settings()), SettingName);
INSTANTIATE_TEST_SUITE_P(Searches, LineClassifierReuse, ::testing::ValuesIn(Settings()), SettingName);
INSTANTIATE_TEST_SUITE_P(Searches, LineClassifierRandom, ::testing::ValuesIn(Settings()), SettingName);

// ---- The table ----

std::vector<std::string> Words(const char* psz) {
  std::vector<std::string> words;
  std::string word;
  for (;; ++psz) {
    if (*psz == ' ' || *psz == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*psz == '\0') return words;
    } else {
      word += *psz;
    }
  }
}

CString Wide(const std::string& text) { return CString(text.begin(), text.end()); }

// No extension, file name or interpreter is claimed twice, unless a look at the content settles
// the extension; every claim finds its language, in any case; names are unique.
TEST(Languages, EachNameIsClaimedOnceUnlessTheContentSettlesIt) {
  EXPECT_GE(LanguageCount(), 300);
  std::map<std::string, std::vector<const CLanguage*>> claims;
  std::set<std::string> names;
  for (int i = 0; i < LanguageCount(); ++i) {
    const CLanguage& language = LanguageAt(i);
    EXPECT_TRUE(names.insert(Narrow(language.m_pszName)).second) << Narrow(language.m_pszName) << " twice";
    EXPECT_EQ(FindLanguageByName(CString(language.m_pszName)), &language);
    for (const std::string& e : Words(language.m_pszExtensions)) claims["ext " + e].push_back(&language);
    for (const std::string& n : Words(language.m_pszFileNames)) claims["name " + n].push_back(&language);
    for (const std::string& n : Words(language.m_pszInterpreters)) claims["interpreter " + n].push_back(&language);
  }
  for (const auto& claim : claims) {
    SCOPED_TRACE(claim.first);
    const std::string& key = claim.first;
    if (key.compare(0, 4, "ext ") == 0) {
      std::string extension = key.substr(4);
      CNameMatch match = MatchLanguageName(Wide("x." + extension));
      EXPECT_EQ(match.m_pLanguage, claim.second[0]);
      EXPECT_EQ(match.m_nSettle > 0, claim.second.size() > 1) << "claimed by " << claim.second.size();
      std::string upper = extension;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_EQ(MatchLanguageName(Wide("x." + upper)).m_pLanguage, claim.second[0]);
    } else {
      EXPECT_EQ(claim.second.size(), 1u) << "claimed by " << Narrow(claim.second[0]->m_pszName) << " and " << Narrow(claim.second[1]->m_pszName);
    }
  }
}

struct Detection {
  const char* pszName;
  const char* pszData;
  const char* pszLanguage;  // nullptr: none
};

const CLanguage* Detect(const char* pszName, const char* pszData) {
  CNameMatch match = MatchLanguageName(Wide(pszName));
  if (!match.NeedsData()) return match.m_pLanguage;
  return LanguageOfData(match, reinterpret_cast<const unsigned char*>(pszData), std::strlen(pszData));
}

TEST(Languages, NameThenExtensionThenFirstLine) {
  const Detection detections[] = {
      {"a.c", "", "C"},
      {"src/UP.PY", "", "Python"},
      {"Makefile", "", "make"},
      {"dir/CMakeLists.txt", "", "CMake"},
      {"notes.md", "#!/bin/sh\n", "Markdown"},        // a known extension: the first line is not read
      {"Rakefile", "", "Ruby"},
      {"types.d.ts", "", "TypeScript"},
      {"index.blade.php", "", "Blade"},
      {"x.php", "", "PHP"},
      {"a.tcc", "", "C++"},
      {"run", "#!/usr/bin/env python3\n", "Python"},
      {"run", "#!/usr/bin/env -S python3.11 -u\n", "Python"},
      {"run", "#! /bin/bash -e\n", "Bourne Again Shell"},
      {"run", "#!/usr/bin/perl -w\r\n", "Perl"},
      {"run", "#!/usr/bin/env VAR=1 node\n", "JavaScript"},
      {"run", "#!/usr/bin/ruby\n", "Ruby"},
      {"run", "#!/bin/sh", "Bourne Shell"},
      {"run", "no first line\n", nullptr},
      {"run", "#!/usr/bin/unknown\n", nullptr},
      {"run", "#!/usr/bin/\n", nullptr},  // a folder names no interpreter
      {"run", "#!/usr/bin/env /usr/bin/ python3\n", nullptr},
      {"README", "", nullptr},
      {"x.m", "#import <Foundation/Foundation.h>\n", "Objective-C"},
      {"x.m", "function y = f(x)\n% doc\n", "MATLAB"},
      {"x.pl", "use strict;\n", "Perl"},
      {"x.pl", "parent(a, b).\nchild(X) :- parent(_, X).\n", "Prolog"},
      {"x.ts", "let x: number = 1;\n", "TypeScript"},
      {"x.ts", "<?xml version=\"1.0\"?>\n<TS>\n", "Qt Linguist"},
      {"x.v", "module m;\nendmodule\n", "Verilog"},
      {"x.v", "Require Import Arith.\nTheorem t : True.\n", "Coq"},
      {"x.inc", "<?php\n", "PHP"},
      {"x.inc", "procedure P;\n", "Pascal"},
      {"x.inc", "; data\n", "Assembly"},
  };
  for (const Detection& d : detections) {
    SCOPED_TRACE(testing::Message() << d.pszName << ": " << d.pszData);
    const CLanguage* pLanguage = Detect(d.pszName, d.pszData);
    if (d.pszLanguage == nullptr) {
      EXPECT_EQ(pLanguage, nullptr) << Narrow(pLanguage->m_pszName);
    } else {
      ASSERT_NE(pLanguage, nullptr);
      EXPECT_EQ(Narrow(pLanguage->m_pszName), d.pszLanguage);
    }
  }
  EXPECT_EQ(FindLanguageByName(_T("c++")), FindLanguage(_T("cpp")));
  EXPECT_EQ(FindLanguageByName(_T("PYTHON")), FindLanguage(_T("py")));
  EXPECT_EQ(FindLanguageByName(_T("Pythonx")), nullptr);
  EXPECT_EQ(FindLanguage(_T("")), nullptr);
  EXPECT_EQ(FindLanguage(_T("txt2")), nullptr);
}

}  // namespace
