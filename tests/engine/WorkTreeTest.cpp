/*
 * Checks which ignore rules hold for a folder counted at some depth of a git work tree. Each test
 * writes a small tree, has LoadTop fill the rules for one starting folder, and compares the
 * verdicts, joined into one string, with the expected text. Paths are relative to that starting
 * folder, and a subfolder's rules point to their parent's and carry their own path prefix.
 */
#include "IgnoreVerdicts.h"
#include "rules/IgnoreFile.h"
#include "rules/WorkTree.h"
#include "walk/PlainOpens.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace {

// The top's rules as the walk makes them: what holds from above, then its own .gitignore.
void LoadTop(CIgnoreRules& rules, const CString& strFolder) {
  CPlainOpens opens;
  LoadTopIgnoreRules(rules, strFolder, FALSE, nullptr, opens);
  // Comes last because a later rule beats an earlier one: the folder's own lines must be able to
  // overturn those from above.
  LoadIgnoreFile(rules, strFolder + AFX_PATH_SEP + _T(".gitignore"), opens);
}

// A work tree: its top holds .git (info/exclude inside), and .gitignore files on the way down.
class WorkTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_tree.AddFile(".git/info/exclude", "*.log\n");
    // The leading '/' ties top-only to the top, while build/ and gen/ match folders at any depth.
    m_tree.AddFile(".gitignore", "/top-only\nbuild/\ngen/\n");
    // The '/' inside b/local.c anchors it to a, so it takes a/b/local.c but not a/b/c/local.c.
    m_tree.AddFile("a/.gitignore", "*.tmp\n!keep.tmp\nb/local.c\n");
    // Overturns *.log from the exclude file for x.log alone; y.log stays ignored.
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
  // 16 is the text's length in bytes, 7 for the first line and 9 for the second. "c/t.tmp" is now
  // kept despite the parent's *.tmp, and "c/y.log" still falls through to the exclude file.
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
  // The "!*" in gen/sub cannot bring anything back, since gen/ already ignores a folder above it.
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
  // Without a .git above src, the outer *.o is not read, so a.o matches nothing.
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
  // Has no rules of its own, so each verdict below comes from the parent's folded patterns: [A-C]x
  // takes "bx" but not "dx".
  CIgnoreRules below(&top, _T("sub/"));
  EXPECT_EQ(Verdicts(below, {{"a.c", FALSE}, {"sub/a.c", FALSE}, {"sub/build", TRUE}, {"docs/x.md", FALSE},
                             {"sub/docs/x.md", FALSE}, {"bx", FALSE}, {"dx", FALSE}, {"y.log", FALSE}, {"a.h", FALSE}}),
            "a.c=IGNORED sub/a.c=IGNORED sub/build=IGNORED docs/x.md=IGNORED sub/docs/x.md=NOT_MATCHED bx=IGNORED "
            "dx=NOT_MATCHED y.log=IGNORED a.h=NOT_MATCHED ");
}

}  // namespace
