/*
 * Checks how one ignore file is understood, first as text and then as a file on disk. The tables
 * hand a few lines to CIgnoreRules::AddFileText and compare what Match says of a single path, so
 * each row stands alone. The later tests go through LoadIgnoreFile on a temporary tree: its return
 * value, a file of many lines, and a read that fails. That last test swaps a static read function
 * which CStdioFile shares, and has to put it back.
 */
#include "CountOutcome.h"
#include "IgnoreVerdicts.h"
#include "rules/IgnoreFile.h"
#include "walk/PlainOpens.h"
#include "afxfile.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The lines of one ignore file in the folder counted, a path below it, and what git says of it.
struct RuleCase {
  const char* pszFile;
  // Relative to the folder that holds the ignore file, with '/' between parts and none at the
  // start.
  const char* pszPath;
  // The path need not exist, so the caller states whether it is a folder; patterns that end in '/'
  // depend on it.
  BOOL bFolder;
  CIgnoreRules::Verdict verdict;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row as readable text
// rather than as the raw bytes of the struct. A '/' after the path marks a folder.
void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << '"' << c.pszFile << "\" on " << c.pszPath << (c.bFolder ? "/" : "") << " -> " << VerdictName(c.verdict);
}

class IgnoreFileTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(IgnoreFileTest, GivesGitsVerdict) {
  // No parent and an empty base: these rules sit at the top, so paths are matched as they are
  // written.
  CIgnoreRules rules(nullptr, _T(""));
  rules.AddFileText(GetParam().pszFile, std::strlen(GetParam().pszFile));
  // Names are compared rather than enum values, so that a failure reads IGNORED or KEPT instead of
  // a number.
  EXPECT_EQ(VerdictName(rules.Match(Text(GetParam().pszPath), GetParam().bFolder)), VerdictName(GetParam().verdict));
}

// A '!' turns a match into KEPT, and an escaped one is an ordinary character. With "*.c" then
// "!keep.c", src/other.c matches just the first line and is IGNORED, while src/keep.c matches both
// and the later one gives KEPT. A '!' with nothing after it is no rule at all.
INSTANTIATE_TEST_SUITE_P(
    Negation, IgnoreFileTest,
    ::testing::Values(RuleCase{"*.c\n!keep.c\n", "keep.c", FALSE, KEPT},
                      RuleCase{"*.c\n!keep.c\n", "src/keep.c", FALSE, KEPT},
                      RuleCase{"*.c\n!keep.c\n", "src/other.c", FALSE, IGNORED},
                      RuleCase{"!keep.c\n*.c\n", "keep.c", FALSE, IGNORED},  // the last line that matches decides
                      RuleCase{"*.c\n", "a.h", FALSE, NONE},
                      RuleCase{"\\!important\n", "!important", FALSE, IGNORED},
                      RuleCase{"!\n", "x", FALSE, NONE}));

INSTANTIATE_TEST_SUITE_P(
    Anchoring, IgnoreFileTest,
    ::testing::Values(RuleCase{"/build\n", "build", TRUE, IGNORED},
                      RuleCase{"/build\n", "src/build", TRUE, NONE},
                      RuleCase{"build\n", "src/build", TRUE, IGNORED},
                      RuleCase{"build\n", "src/build", FALSE, IGNORED},
                      RuleCase{"doc/frotz\n", "doc/frotz", FALSE, IGNORED},
                      RuleCase{"doc/frotz\n", "a/doc/frotz", FALSE, NONE},  // a slash inside anchors too
                      RuleCase{"src/*.c\n", "src/a.c", FALSE, IGNORED},
                      RuleCase{"src/*.c\n", "src/sub/a.c", FALSE, NONE},
                      RuleCase{"*/a.c\n", "x/a.c", FALSE, IGNORED},
                      RuleCase{"*/a.c\n", "x/y/a.c", FALSE, NONE}));

INSTANTIATE_TEST_SUITE_P(
    FoldersOnly, IgnoreFileTest,
    ::testing::Values(RuleCase{"build/\n", "build", TRUE, IGNORED},
                      RuleCase{"build/\n", "build", FALSE, NONE},
                      RuleCase{"build/\n", "src/build", TRUE, IGNORED},
                      RuleCase{"/out/\n", "out", FALSE, NONE},
                      RuleCase{"src/gen/\n", "src/gen", TRUE, IGNORED},
                      RuleCase{"src/gen/\n", "src/gen", FALSE, NONE},
                      RuleCase{"*\n!*/\n", "sub", TRUE, KEPT},
                      RuleCase{"*\n!*/\n", "sub/a.c", FALSE, IGNORED}));

INSTANTIATE_TEST_SUITE_P(
    DoubleStars, IgnoreFileTest,
    ::testing::Values(RuleCase{"**/gen\n", "gen", TRUE, IGNORED},
                      RuleCase{"**/gen\n", "a/b/gen", FALSE, IGNORED},
                      RuleCase{"**/gen/*.c\n", "gen/a.c", FALSE, IGNORED},
                      RuleCase{"**/gen/*.c\n", "x/y/gen/a.c", FALSE, IGNORED},
                      RuleCase{"**/gen/*.c\n", "x/gen/sub/a.c", FALSE, NONE},
                      RuleCase{"logs/**\n", "logs/a/b.txt", FALSE, IGNORED},
                      RuleCase{"logs/**\n", "logs", TRUE, NONE},
                      RuleCase{"a/**/b\n", "a/b", FALSE, IGNORED},
                      RuleCase{"a/**/b\n", "a/x/y/b", FALSE, IGNORED},
                      RuleCase{"a/**/b\n", "a/xb", FALSE, NONE},
                      RuleCase{"a/**/b\n", "x/a/b", FALSE, NONE},
                      RuleCase{"a**b\n", "d/axyb", FALSE, IGNORED},
                      // Not a whole part: "**" is "*" and stays within one part.
                      RuleCase{"x/a**b\n", "x/a/b", FALSE, NONE},
                      RuleCase{"x/a**b\n", "x/aqb", FALSE, IGNORED},
                      // git compares the literal start first and matches the rest on its own, so a
                      // "**" right after it crosses folders; a single "*" does not.
                      RuleCase{"x/foo**\n!x/foobar/\n", "x/foobar/baz", FALSE, IGNORED},
                      RuleCase{"x/fo*\n!x/foobar/\n", "x/foobar/baz", FALSE, NONE}));

// C++ doubles each backslash: "a\\*b" here is a\*b in the file, which matches a literal star and
// so takes a*b but not axb.
INSTANTIATE_TEST_SUITE_P(
    Escapes, IgnoreFileTest,
    ::testing::Values(RuleCase{"#notes\n", "#notes", FALSE, NONE},
                      RuleCase{"\\#notes\n", "#notes", FALSE, IGNORED},
                      RuleCase{" #notes\n", " #notes", FALSE, IGNORED},  // only a '#' that begins the line
                      RuleCase{"a\\*b\n", "a*b", FALSE, IGNORED},
                      RuleCase{"a\\*b\n", "axb", FALSE, NONE},
                      RuleCase{"\\[x]\n", "[x]", FALSE, IGNORED},
                      RuleCase{"\\[x]\n", "x", FALSE, NONE},
                      RuleCase{"a\\\n", "a", FALSE, NONE},  // a closing '\\' escapes nothing: no match
                      RuleCase{"*.C\n", "a.c", FALSE, NONE}));

// A ']' right after the opening '[' is a member, as is a '-' just before the closing one, hence
// "[]]x" takes ]x and "[a-]x" takes -x. An unknown class name such as [:bogus:] makes the pattern
// match nothing, even behind a '*'.
INSTANTIATE_TEST_SUITE_P(
    Classes, IgnoreFileTest,
    ::testing::Values(RuleCase{"[ab].c\n", "a.c", FALSE, IGNORED},
                      RuleCase{"[ab].c\n", "c.c", FALSE, NONE},
                      RuleCase{"[!ab].c\n", "c.c", FALSE, IGNORED},
                      RuleCase{"[!ab].c\n", "a.c", FALSE, NONE},
                      RuleCase{"[^ab].c\n", "c.c", FALSE, IGNORED},
                      RuleCase{"[a-c]x\n", "bx", FALSE, IGNORED},
                      RuleCase{"[a-c]x\n", "dx", FALSE, NONE},
                      RuleCase{"[b-d].c\n", "b.c", FALSE, IGNORED},  // a range takes both its ends
                      RuleCase{"[b-d].c\n", "d.c", FALSE, IGNORED},
                      RuleCase{"[b-d].c\n", "a.c", FALSE, NONE},
                      RuleCase{"[b-d].c\n", "B.c", FALSE, NONE},
                      RuleCase{"[]]x\n", "]x", FALSE, IGNORED},
                      RuleCase{"[a-]x\n", "-x", FALSE, IGNORED},
                      RuleCase{"[[:digit:]]*\n", "1a", FALSE, IGNORED},
                      RuleCase{"[[:digit:]]*\n", "a1", FALSE, NONE},
                      RuleCase{"[[:upper:][:space:]]\n", " ", FALSE, IGNORED},
                      RuleCase{"*[[:bogus:]]\n", "a", FALSE, NONE},
                      RuleCase{"a[/]b\n", "a/b", FALSE, NONE},  // no class takes '/'
                      RuleCase{"[\n", "[", FALSE, NONE},       // an unclosed '[' matches nothing
                      // One byte each: "é" is two in UTF-8.
                      RuleCase{"?.c\n", "\xC3\xA9.c", FALSE, NONE},
                      RuleCase{"??.c\n", "\xC3\xA9.c", FALSE, IGNORED}));

// Spaces at the end go unless a backslash guards them, a CR before the LF is dropped, and a last
// line without a line end still counts. The literal with the second byte order mark is split
// before "b.c" because 'b' is a hex digit and would be read as part of the \xBF escape.
INSTANTIATE_TEST_SUITE_P(
    LinesOfAFile, IgnoreFileTest,
    ::testing::Values(RuleCase{"a.c   \n", "a.c", FALSE, IGNORED},
                      RuleCase{"a.c\\ \n", "a.c ", FALSE, IGNORED},
                      RuleCase{"a.c\\ \n", "a.c", FALSE, NONE},
                      RuleCase{"a.c\t\n", "a.c", FALSE, NONE},  // only spaces are trimmed
                      RuleCase{"   \n", " ", FALSE, NONE},
                      RuleCase{"*.c\r\n!keep.c\r\n", "keep.c", FALSE, KEPT},
                      RuleCase{"*.c\r\n!keep.c", "keep.c", FALSE, KEPT},
                      RuleCase{"\xEF\xBB\xBF*.c\n", "a.c", FALSE, IGNORED},
                      RuleCase{"a.c\n\xEF\xBB\xBF" "b.c\n", "\xEF\xBB\xBF" "b.c", FALSE, IGNORED},  // only at the start
                      RuleCase{"x\n\n\r\n#a.c\na.c", "a.c", FALSE, IGNORED}));

// ---- Reading the files, on real trees. ----

TEST(LoadIgnoreFileTest, ReadsAFileAndTellsWhenThereIsNone) {
  CTempTree tree;
  tree.AddFile(".gitignore", "\xEF\xBB\xBF*.o\r\n!keep.o");
  // A folder bearing the ignore file's name: it exists but cannot be read as a file, and must give
  // the same FALSE as a missing one.
  tree.AddFolder("folder/.gitignore");
  CIgnoreRules rules(nullptr, _T(""));
  CPlainOpens opens;
  EXPECT_FALSE(LoadIgnoreFile(rules, tree.Folder("missing/.gitignore"), opens));
  EXPECT_FALSE(LoadIgnoreFile(rules, tree.Folder("folder/.gitignore"), opens));
  EXPECT_EQ(Verdicts(rules, {{"a.o", FALSE}, {"keep.o", FALSE}, {"folder", TRUE}}),
            "a.o=NOT_MATCHED keep.o=NOT_MATCHED folder=NOT_MATCHED ");  // nothing added
  // One file with a byte order mark, a CRLF and no final line end, so those rules are checked
  // through the file reader as well as through AddFileText.
  EXPECT_TRUE(LoadIgnoreFile(rules, tree.Folder(".gitignore"), opens));
  EXPECT_EQ(Verdicts(rules, {{"a.o", FALSE}, {"keep.o", FALSE}}), "a.o=IGNORED keep.o=KEPT ");
}

TEST(LoadIgnoreFileTest, ReadsMoreThanOneChunk) {
  CTempTree tree;
  std::string text;
  // The names differ in length, and the whole text comes to 228,899 bytes. The paths checked below
  // lie at both ends: file19999.x is the last ignored name, and file7.x is ignored near the start
  // but kept by the very last line. file20000.x is never written.
  for (int i = 0; i < 20000; ++i) text += "file" + std::to_string(i) + ".x\n";
  text += "!file7.x\n";
  tree.AddFile(".gitignore", text);
  CIgnoreRules rules(nullptr, _T(""));
  CPlainOpens opens;
  ASSERT_TRUE(LoadIgnoreFile(rules, tree.Folder(".gitignore"), opens));
  EXPECT_EQ(Verdicts(rules, {{"file19999.x", FALSE}, {"file7.x", FALSE}, {"file20000.x", FALSE}}),
            "file19999.x=IGNORED file7.x=KEPT file20000.x=NOT_MATCHED ");
}

// Has the signature of CStdioFile's read hook and fails at once, reporting -1 and an error code
// without touching the buffer.
long FailingRead(AFX_FILE_HANDLE, void*, UINT, LONGLONG* pOsError) {
  *pOsError = 5;
  return -1;
}

TEST(LoadIgnoreFileTest, AReadFailureRaisesAndNamesTheFile) {
  CTempTree tree;
  tree.AddFile(".gitignore", "*.o\n");
  CIgnoreRules rules(nullptr, _T(""));
  CPlainOpens opens;
  // The hook is static, so it affects each CStdioFile in the process until it is restored below.
  CStdioFile::s_pfnRead = FailingRead;
  // Stays as it is if no exception comes, which makes the comparison at the end fail with a clear
  // text.
  std::string outcome = "nothing raised";
  try {
    LoadIgnoreFile(rules, tree.Folder(".gitignore"), opens);
  } catch (CException* e) {
    // The exception arrives by pointer and Delete ends its life, so its description is taken
    // first.
    outcome = KindOf(e);
    e->Delete();
  }
  // Put back before the check, so that tests run later read files normally again.
  CStdioFile::s_pfnRead = AfxReadFile;
  EXPECT_EQ(outcome, "CFileException " + Narrow(tree.Folder(".gitignore")));
}

}  // namespace
