#include "CountOutcome.h"
#include "rules/ExcludePattern.h"
#include "rules/GitConfig.h"
#include "rules/IgnoreFile.h"
#include "rules/WorkTree.h"
#include "afxgitpath.h"
#include "afxfile.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const CIgnoreRules::Verdict NONE = CIgnoreRules::NOT_MATCHED;
const CIgnoreRules::Verdict IGNORED = CIgnoreRules::IGNORED;
const CIgnoreRules::Verdict KEPT = CIgnoreRules::KEPT;

// A relative path or a pattern written in UTF-8, as the platform's CString.
CString Text(const char* pszUtf8) { return ToCString(fs::u8path(pszUtf8)); }

const char* VerdictName(CIgnoreRules::Verdict verdict) {
  return verdict == IGNORED ? "IGNORED" : verdict == KEPT ? "KEPT" : "NOT_MATCHED";
}

// The lines of one ignore file in the folder counted, a path below it, and what git says of it.
struct RuleCase {
  const char* pszFile;
  const char* pszPath;
  BOOL bFolder;
  CIgnoreRules::Verdict verdict;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << '"' << c.pszFile << "\" on " << c.pszPath << (c.bFolder ? "/" : "") << " -> " << VerdictName(c.verdict);
}

class IgnoreFileTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(IgnoreFileTest, GivesGitsVerdict) {
  CIgnoreRules rules(nullptr, _T(""));
  rules.AddFileText(GetParam().pszFile, std::strlen(GetParam().pszFile));
  EXPECT_EQ(VerdictName(rules.Match(Text(GetParam().pszPath), GetParam().bFolder)), VerdictName(GetParam().verdict));
}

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

// The rules of a subfolder's file on top of its parent's.
struct PrecedenceCase {
  const char* pszParent;
  const char* pszBase;
  const char* pszChild;
  const char* pszPath;
  BOOL bFolder;
  CIgnoreRules::Verdict verdict;
};

void PrintTo(const PrecedenceCase& c, std::ostream* os) {
  *os << '"' << c.pszParent << "\" then " << c.pszBase << " \"" << c.pszChild << "\" on " << c.pszPath << " -> "
      << VerdictName(c.verdict);
}

class PrecedenceTest : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(PrecedenceTest, TheDeeperFileDecidesFirst) {
  const PrecedenceCase& c = GetParam();
  CIgnoreRules parent(nullptr, _T(""));
  parent.AddFileText(c.pszParent, std::strlen(c.pszParent));
  CIgnoreRules child(&parent, Text(c.pszBase));
  child.AddFileText(c.pszChild, std::strlen(c.pszChild));
  EXPECT_EQ(VerdictName(child.Match(Text(c.pszPath), c.bFolder)), VerdictName(c.verdict));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrecedenceTest,
    ::testing::Values(PrecedenceCase{"*.c\n", "sub/", "!*.c\n", "sub/a.c", FALSE, KEPT},
                      PrecedenceCase{"!a.c\n", "sub/", "*.c\n", "sub/a.c", FALSE, IGNORED},
                      PrecedenceCase{"*.c\n", "sub/", "!b.c\n", "sub/a.c", FALSE, IGNORED},
                      PrecedenceCase{"*.c\n", "sub/", "!*.c\n", "a.c", FALSE, IGNORED},  // a file speaks of its folder only
                      PrecedenceCase{"/x.c\n", "sub/", "", "sub/x.c", FALSE, NONE},
                      PrecedenceCase{"", "sub/", "/x.c\n", "sub/x.c", FALSE, IGNORED},  // anchored to its own folder
                      PrecedenceCase{"", "sub/", "/x.c\n", "sub/deeper/x.c", FALSE, NONE},
                      PrecedenceCase{"y/z\n", "sub/", "", "sub/y/z", FALSE, NONE},
                      PrecedenceCase{"sub/y/z\n", "sub/", "!q\n", "sub/y/z", FALSE, IGNORED},
                      PrecedenceCase{"", "a/b/", "c/**\n", "a/b/c/d", FALSE, IGNORED},
                      PrecedenceCase{"", "a/b", "c/**\n", "a/b/c/d", FALSE, IGNORED},  // a base without its '/'
                      PrecedenceCase{"", "sub/", "*\n", "sub", TRUE, NONE}));

// ---- Reading the files, on real trees. ----

CIgnoreRules::Verdict MatchOf(const CIgnoreRules& rules, const char* pszPath, BOOL bFolder = FALSE) {
  return rules.Match(Text(pszPath), bFolder);
}

// Verdicts as one text, so that a failure shows them all.
std::string Verdicts(const CIgnoreRules& rules, std::initializer_list<std::pair<const char*, BOOL>> paths) {
  std::string text;
  for (const auto& path : paths) text += std::string(path.first) + "=" + VerdictName(MatchOf(rules, path.first, path.second)) + " ";
  return text;
}

TEST(LoadIgnoreFileTest, ReadsAFileAndTellsWhenThereIsNone) {
  CTempTree tree;
  tree.AddFile(".gitignore", "\xEF\xBB\xBF*.o\r\n!keep.o");
  tree.AddFolder("folder/.gitignore");
  CIgnoreRules rules(nullptr, _T(""));
  EXPECT_FALSE(LoadIgnoreFile(rules, tree.Folder("missing/.gitignore")));
  EXPECT_FALSE(LoadIgnoreFile(rules, tree.Folder("folder/.gitignore")));
  EXPECT_EQ(Verdicts(rules, {{"a.o", FALSE}, {"keep.o", FALSE}, {"folder", TRUE}}),
            "a.o=NOT_MATCHED keep.o=NOT_MATCHED folder=NOT_MATCHED ");  // nothing added
  EXPECT_TRUE(LoadIgnoreFile(rules, tree.Folder(".gitignore")));
  EXPECT_EQ(Verdicts(rules, {{"a.o", FALSE}, {"keep.o", FALSE}}), "a.o=IGNORED keep.o=KEPT ");
}

TEST(LoadIgnoreFileTest, ReadsMoreThanOneChunk) {
  CTempTree tree;
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "file" + std::to_string(i) + ".x\n";
  text += "!file7.x\n";
  tree.AddFile(".gitignore", text);
  CIgnoreRules rules(nullptr, _T(""));
  ASSERT_TRUE(LoadIgnoreFile(rules, tree.Folder(".gitignore")));
  EXPECT_EQ(Verdicts(rules, {{"file19999.x", FALSE}, {"file7.x", FALSE}, {"file20000.x", FALSE}}),
            "file19999.x=IGNORED file7.x=KEPT file20000.x=NOT_MATCHED ");
}

long FailingRead(AFX_FILE_HANDLE, void*, UINT, LONGLONG* pOsError) {
  *pOsError = 5;
  return -1;
}

TEST(LoadIgnoreFileTest, AReadFailureRaisesAndNamesTheFile) {
  CTempTree tree;
  tree.AddFile(".gitignore", "*.o\n");
  CIgnoreRules rules(nullptr, _T(""));
  CStdioFile::s_pfnRead = FailingRead;
  std::string outcome = "nothing raised";
  try {
    LoadIgnoreFile(rules, tree.Folder(".gitignore"));
  } catch (CException* e) {
    outcome = KindOf(e);
    e->Delete();
  }
  CStdioFile::s_pfnRead = AfxReadFile;
  EXPECT_EQ(outcome, "CFileException " + Narrow(tree.Folder(".gitignore")));
}

// The top's rules as the walk makes them: what holds from above, then its own .gitignore.
void LoadTop(CIgnoreRules& rules, const CString& strFolder) {
  LoadTopIgnoreRules(rules, strFolder);
  LoadIgnoreFile(rules, strFolder + AFX_PATH_SEP + _T(".gitignore"));
}

// A work tree: its top holds .git (info/exclude inside), and .gitignore files on the way down.
class WorkTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_tree.AddFile(".git/info/exclude", "*.log\n");
    m_tree.AddFile(".gitignore", "/top-only\nbuild/\ngen/\n");
    m_tree.AddFile("a/.gitignore", "*.tmp\n!keep.tmp\nb/local.c\n");
    m_tree.AddFile("a/b/.gitignore", "!x.log\n");
    m_tree.AddFile("gen/sub/.gitignore", "!*\n");
  }

  CTempTree m_tree;
};

TEST_F(WorkTreeTest, TheRulesFromTheTopDownHoldBelowACountedSubfolder) {
  CIgnoreRules top(nullptr, _T(""));
  LoadTop(top, m_tree.Folder("a/b"));
  EXPECT_EQ(Verdicts(top, {{"x.log", FALSE}, {"y.log", FALSE}, {"t.tmp", FALSE}, {"keep.tmp", FALSE},
                                       {"build", TRUE}, {"top-only", TRUE}, {"local.c", FALSE}, {"c/local.c", FALSE}}),
            "x.log=KEPT y.log=IGNORED t.tmp=IGNORED keep.tmp=KEPT build=IGNORED top-only=NOT_MATCHED "
            "local.c=IGNORED c/local.c=NOT_MATCHED ");
  CIgnoreRules sub(&top, _T("c/"));
  sub.AddFileText("!*.tmp\n/local.c\n", 16);
  EXPECT_EQ(Verdicts(sub, {{"c/t.tmp", FALSE}, {"c/y.log", FALSE}, {"c/local.c", FALSE}, {"c/d/local.c", FALSE}}),
            "c/t.tmp=KEPT c/y.log=IGNORED c/local.c=IGNORED c/d/local.c=NOT_MATCHED ");
}

TEST_F(WorkTreeTest, TheTopReadsItsOwnFilesAndItsExclude) {
  CIgnoreRules top(nullptr, _T(""));
  LoadTop(top, m_tree.Folder() + AFX_PATH_SEP);
  EXPECT_EQ(Verdicts(top, {{"top-only", TRUE}, {"a/top-only", TRUE}, {"y.log", FALSE}, {"a", TRUE}}),
            "top-only=IGNORED a/top-only=NOT_MATCHED y.log=IGNORED a=NOT_MATCHED ");
}

TEST_F(WorkTreeTest, AFolderInsideAnIgnoredOneHasEverythingIgnored) {
  CIgnoreRules top(nullptr, _T(""));
  LoadTop(top, m_tree.Folder("gen/sub"));
  EXPECT_EQ(Verdicts(top, {{"a.c", FALSE}, {"deeper", TRUE}}), "a.c=IGNORED deeper=IGNORED ");
  CIgnoreRules below(&top, _T("deeper/"));
  EXPECT_EQ(VerdictName(MatchOf(below, "deeper/a.c")), std::string("IGNORED"));
}

TEST(CountedFolderTest, AGitFileMarksTheTopToo) {
  CTempTree tree;
  tree.AddFile(".git", "gitdir: elsewhere\n");
  tree.AddFile(".gitignore", "*.o\n");
  CIgnoreRules top(nullptr, _T(""));
  LoadTop(top, tree.Folder("src"));
  EXPECT_EQ(VerdictName(MatchOf(top, "a.o")), std::string("IGNORED"));
}

TEST(CountedFolderTest, OutsideAWorkTreeOnlyTheFolderItselfHasRules) {
  CTempTree tree;
  tree.AddFile(".gitignore", "*.o\n");
  tree.AddFile("src/.gitignore", "*.tmp\n");
  CIgnoreRules top(nullptr, _T(""));
  LoadTop(top, tree.Folder("src"));
  EXPECT_EQ(Verdicts(top, {{"a.o", FALSE}, {"a.tmp", FALSE}}), "a.o=NOT_MATCHED a.tmp=IGNORED ");
}

// core.ignoreCase, from the repository's configuration: its patterns match letters in either case,
// in its .gitignore files and its exclude file alike.
TEST(CountedFolderTest, IgnoreCaseFromTheConfigurationFoldsEveryPattern) {
  CTempTree tree;
  tree.AddFile(".git/config", "[core]\n\tIgnoreCase = true\n");
  tree.AddFile(".git/info/exclude", "*.LOG\n");
  tree.AddFile(".gitignore", "*.C\nBUILD/\n/Docs/X.md\n[A-C]x\n");
  CIgnoreRules top(nullptr, _T(""));
  LoadTop(top, tree.Folder());
  CIgnoreRules below(&top, _T("sub/"));
  EXPECT_EQ(Verdicts(below, {{"a.c", FALSE}, {"sub/a.c", FALSE}, {"sub/build", TRUE}, {"docs/x.md", FALSE},
                             {"sub/docs/x.md", FALSE}, {"bx", FALSE}, {"dx", FALSE}, {"y.log", FALSE}, {"a.h", FALSE}}),
            "a.c=IGNORED sub/a.c=IGNORED sub/build=IGNORED docs/x.md=IGNORED sub/docs/x.md=NOT_MATCHED bx=IGNORED "
            "dx=NOT_MATCHED y.log=IGNORED a.h=NOT_MATCHED ");
}

// What a config file says of the two keys, as git config --get reads the same text.
struct ConfigCase {
  const char* pszText;
  BOOL bIgnoreCase;
  const char* pszExcludesFile;  // nullptr: not set
};

class GitConfigTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(GitConfigTest, ReadsTheTwoKeysAsGitDoes) {
  CGitConfig config;
  config.Read(GetParam().pszText, std::strlen(GetParam().pszText));
  EXPECT_EQ(config.m_bIgnoreCase, GetParam().bIgnoreCase) << GetParam().pszText;
  EXPECT_EQ(config.m_bExcludesFileSet ? Narrow(config.m_strExcludesFile) : std::string("(unset)"),
            GetParam().pszExcludesFile != nullptr ? GetParam().pszExcludesFile : "(unset)")
      << GetParam().pszText;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GitConfigTest,
    ::testing::Values(ConfigCase{"[core]\n\tignorecase = true\n", TRUE, nullptr},
                      ConfigCase{"[Core]\nIgnoreCase\n", TRUE, nullptr},  // a key alone is true
                      ConfigCase{"[core]\nignorecase = yes\nignorecase = 0\n", FALSE, nullptr},  // the last wins
                      ConfigCase{"[core]\nignorecase = on ; a comment\n", TRUE, nullptr},
                      ConfigCase{"[core \"x\"]\nignorecase = true\n", FALSE, nullptr},  // another section
                      ConfigCase{"[core.x]\nignorecase = true\n", FALSE, nullptr},
                      ConfigCase{"[user]\nexcludesfile = a\n[core]\n", FALSE, nullptr},
                      ConfigCase{"[core] excludesFile = /a/b\n", FALSE, "/a/b"},
                      ConfigCase{"[core]\n\texcludesfile = \"~/my ignore\"  # why\n", FALSE, "~/my ignore"},
                      ConfigCase{"[core]\nexcludesfile = a\\\nb\n", FALSE, "ab"},  // a backslash joins lines
                      ConfigCase{"[core]\nexcludesfile = x\\ty \\\" \n", FALSE, "x\ty \""},
                      ConfigCase{"[core]\r\nexcludesfile = c:/x \r\n", FALSE, "c:/x"},
                      ConfigCase{"# [core]\nignorecase = true\n", FALSE, nullptr}));

// ---- --exclude by path. ----

struct ExcludeCase {
  const char* pszExclude;
  const char* pszMistake;  // a word of the reason it could never match; nullptr when it can
  const char* pszPath;     // when it can: a path below the folder counted, and whether it matches
  BOOL bFolder;
  BOOL bMatches;
};

void PrintTo(const ExcludeCase& c, std::ostream* os) { *os << '"' << c.pszExclude << "\" on " << c.pszPath; }

class ExcludePatternTest : public ::testing::TestWithParam<ExcludeCase> {};

TEST_P(ExcludePatternTest, MakesAPatternOrSaysWhyItCannotMatch) {
  const ExcludeCase& c = GetParam();
  CPathPattern pattern;
  CString strMistake;
  BOOL bMade = ParseExcludePattern(Text(c.pszExclude), pattern, strMistake);
  if (c.pszMistake == nullptr) {
    ASSERT_TRUE(bMade) << Narrow(strMistake);
    EXPECT_EQ(pattern.Matches(Text(c.pszPath), c.bFolder), c.bMatches);
  } else {
    ASSERT_FALSE(bMade);
    EXPECT_NE(Narrow(strMistake).find(c.pszMistake), std::string::npos) << Narrow(strMistake);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExcludePatternTest,
    ::testing::Values(ExcludeCase{"engine/Parallel*", nullptr, "engine/ParallelWalk.cpp", FALSE, TRUE},
                      ExcludeCase{"engine/Parallel*", nullptr, "x/engine/ParallelWalk.cpp", FALSE, FALSE},
                      ExcludeCase{"tests/engine", nullptr, "tests/engine", TRUE, TRUE},
                      ExcludeCase{"/build", nullptr, "build", TRUE, TRUE},
                      ExcludeCase{"/build", nullptr, "src/build", TRUE, FALSE},
                      ExcludeCase{"docs/", nullptr, "src/docs", TRUE, TRUE},
                      ExcludeCase{"docs/", nullptr, "docs", FALSE, FALSE},
                      ExcludeCase{"**/gen/*.c", nullptr, "a/gen/x.c", FALSE, TRUE},
                      ExcludeCase{"../x", "..", "", FALSE, FALSE},
                      ExcludeCase{"a/../b", "..", "", FALSE, FALSE},
                      ExcludeCase{"./a/", "..", "", FALSE, FALSE},
                      ExcludeCase{"a/..", "..", "", FALSE, FALSE},
                      ExcludeCase{"a/..b/", nullptr, "a/..b", TRUE, TRUE},
                      ExcludeCase{"#x/y", "comment", "", FALSE, FALSE},
#ifdef _WIN32
                      ExcludeCase{"engine\\Parallel*", nullptr, "engine/ParallelWalk.cpp", FALSE, TRUE},
                      ExcludeCase{"\\build", nullptr, "src/build", TRUE, FALSE},
                      ExcludeCase{"C:\\x", "absolute", "", FALSE, FALSE},
                      ExcludeCase{"c:x/y", "absolute", "", FALSE, FALSE},
                      ExcludeCase{"\\\\server\\share", "absolute", "", FALSE, FALSE},
                      ExcludeCase{"a\\..\\b", "..", "", FALSE, FALSE}
#else
                      // Outside Windows '\\' escapes, as in a .gitignore.
                      ExcludeCase{"a\\*/b", nullptr, "a*/b", FALSE, TRUE},
                      ExcludeCase{"a\\*/b", nullptr, "ax/b", FALSE, FALSE}
#endif
                      ));

struct FolderPathCase {
  const char* pszExclude;
  const char* pszFolder;
  BOOL bNamesFolder;
};

class ExcludeFolderPathTest : public ::testing::TestWithParam<FolderPathCase> {};

TEST_P(ExcludeFolderPathTest, TellsAPatternThatSpellsTheFolderItself) {
  EXPECT_EQ(ExcludeNamesFolderPath(Text(GetParam().pszExclude), Text(GetParam().pszFolder)), GetParam().bNamesFolder)
      << GetParam().pszExclude << " counting " << GetParam().pszFolder;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ExcludeFolderPathTest,
    ::testing::Values(
#ifdef _WIN32
        FolderPathCase{"C:\\src\\build", "C:\\src", TRUE},
        FolderPathCase{"\\src\\build", "C:\\src", TRUE},
        FolderPathCase{"/SRC/build", "C:\\src\\", TRUE},
        FolderPathCase{"\\srcx\\build", "C:\\src", FALSE},
        FolderPathCase{"\\build", "C:\\", FALSE},
        FolderPathCase{"src\\build", "C:\\src", FALSE}
#else
        FolderPathCase{"/home/me/src/build", "/home/me/src", TRUE},
        FolderPathCase{"/home/me/src", "/home/me/src", TRUE},
        FolderPathCase{"/home/me/src/build", "/home/me/src/", TRUE},
        FolderPathCase{"/home/me/srcx/build", "/home/me/src", FALSE},
        FolderPathCase{"/HOME/me/src/build", "/home/me/src", FALSE},
        FolderPathCase{"/build", "/home/me/src", FALSE},
        FolderPathCase{"home/me/src/build", "/home/me/src", FALSE},
        FolderPathCase{"/build", "/", FALSE}  // at the root both readings agree
#endif
        ));

TEST(PathPatternKindTest, ASeparatorAnywhereMakesAPath) {
  EXPECT_TRUE(IsPathPattern(_T("docs/")));
  EXPECT_TRUE(IsPathPattern(_T("/build")));
  EXPECT_TRUE(IsPathPattern(_T("engine/Parallel*")));
  EXPECT_FALSE(IsPathPattern(_T("*.c")));
#ifdef _WIN32
  EXPECT_TRUE(IsPathPattern(_T("engine\\Parallel*")));
#else
  EXPECT_FALSE(IsPathPattern(_T("a\\*b")));  // an escape there
#endif
}

TEST(GitFolderNameTest, OnlyGitsOwnFolder) {
  EXPECT_TRUE(AfxIsGitFolderName(_T(".git")));
  EXPECT_FALSE(AfxIsGitFolderName(_T(".gitignore")));
  EXPECT_FALSE(AfxIsGitFolderName(_T("git")));
#ifdef _WIN32
  EXPECT_TRUE(AfxIsGitFolderName(_T(".GIT")));  // one name there, whatever its case
#else
  EXPECT_FALSE(AfxIsGitFolderName(_T(".GIT")));
#endif
}

}  // namespace
