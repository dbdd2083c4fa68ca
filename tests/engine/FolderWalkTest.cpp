#include "CountOutcome.h"
#include "public/QuarvelEngine.h"
#include "OtherProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

const CString SEP(AFX_PATH_SEP, 1);

// Counts what the walk measured, by kind and amount.
class CRecordingObserver : public CWalkObserver {
 public:
  BOOL WantsEachFile() const override { return TRUE; }
  void OnFileCounted(Kind kind, const CString&, const CFileMeasure& measure) override {
    ++m_counted[{kind, measure.m_nAmount}];
  }
  std::map<std::pair<Kind, LONGLONG>, int> m_counted;
};

// A small tree; each file holds a different number of lines, so that a total tells which files
// were counted and how often.
void MakeSourceTree(const CTempTree& tree) {
  tree.AddFile("main.c", Lines(0));             // 1
  tree.AddFile("notes.txt", Lines(1));          // 2
  tree.AddFile("lib/util.c", Lines(3));         // 4
  tree.AddFile("lib/deep/x.c", Lines(7));       // 8
  tree.AddFile("lib.c/inner.c", Lines(15));     // 16: inside a folder named like a source file
  tree.AddFile(".hidden/secret.c", Lines(31));  // 32: inside a hidden folder
  tree.AddFile(".dot.c", Lines(63));            // 64: a hidden file
#ifdef _WIN32
  EXPECT_TRUE(::SetFileAttributesW(tree.Path(".hidden").c_str(), FILE_ATTRIBUTE_HIDDEN));
  EXPECT_TRUE(::SetFileAttributesW(tree.Path(".dot.c").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
#endif
}

struct TreeCase {
  const char* pszOptions;
  LONGLONG nTotal;
};

class SourceTreeTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(SourceTreeTest, CountsMatchingFilesAndDescendsOnlyWhenAsked) {
  CTempTree tree;
  MakeSourceTree(tree);
  EXPECT_EQ(WalkOutcome(Options(GetParam().pszOptions), tree.Pattern()), "total " + std::to_string(GetParam().nTotal));
}

INSTANTIATE_TEST_SUITE_P(Options, SourceTreeTest,
                         ::testing::Values(TreeCase{"c", 1 + 64}, TreeCase{"c sub", 1 + 4 + 8 + 16 + 32 + 64},
                                           TreeCase{"all", 1 + 2 + 64}, TreeCase{"all sub", 127},
                                           TreeCase{"c all sub", 127}, TreeCase{"h sub", 0}, TreeCase{"sub", 0}));

TEST(FolderWalk, FoldersAndDotEntriesGoToThePerFileStepButDotEntriesAreNeverEntered) {
  CTempTree tree;
  MakeSourceTree(tree);
  CRecordingObserver observer;
  EXPECT_EQ(WalkOutcome(Options("all sub"), tree.Pattern(), &observer), "total 127");
  // Five folders, each listing "." and "..", plus four folders of their own: 14 entries add 0.
  std::map<std::pair<Kind, LONGLONG>, int> expected = {
      {{KIND_ALL, 0}, 14}, {{KIND_ALL, 1}, 1},  {{KIND_ALL, 2}, 1},  {{KIND_ALL, 4}, 1},
      {{KIND_ALL, 8}, 1},  {{KIND_ALL, 16}, 1}, {{KIND_ALL, 32}, 1}, {{KIND_ALL, 64}, 1}};
  EXPECT_EQ(observer.m_counted, expected);

  CRecordingObserver onlyC;
  EXPECT_EQ(WalkOutcome(Options("c"), tree.Pattern(), &onlyC), "total 65");
  EXPECT_EQ(onlyC.m_counted[std::make_pair(KIND_C, LONGLONG(0))], 1);  // the folder lib.c, not entered
}

TEST(FolderWalk, ATwoSeparatorPatternIsWalkedLikeAnyOther) {
  CTempTree tree;
  MakeSourceTree(tree);
  EXPECT_EQ(WalkOutcome(Options("c sub"), tree.Folder() + SEP + SEP + _T("*.*")), "total 125");
}

TEST(FolderWalk, TheTotalGrowsPastTheRangeOf32Bits) {
  CTempTree tree;
  tree.AddFile("a.c", Lines(1));
  LONGLONG nTotal = INT_MAX;
  CountLinesInFolder(Options("c"), &nTotal, tree.Pattern());
  EXPECT_EQ(nTotal, LONGLONG(INT_MAX) + 2);
}

TEST(FolderWalk, APatternAndItsSubfolderPatternsEndInTheSeparatorAndAllFiles) {
  EXPECT_EQ(Narrow(MakeSearchPattern(CString(_T("src")) + SEP + _T("lib"))), Narrow(CString(_T("src")) + SEP + _T("lib") + SEP + _T("*.*")));
  EXPECT_EQ(Narrow(MakeSearchPattern(CString(_T("src")) + SEP)), Narrow(CString(_T("src")) + SEP + SEP + _T("*.*")));
}

// A folder that does not list, at the top or below: passed over with extension kinds only, the end
// of the count with "*.*".
struct UnlistedCase {
  const char* pszOptions;
  bool bEndsTheCount;
};

class UnlistedFolderTest : public ::testing::TestWithParam<UnlistedCase> {
 protected:
  // The outcome of a count whose total, when the unlisted folder is passed over, is nSilentTotal.
  std::string Expected(LONGLONG nSilentTotal) const {
    return GetParam().bEndsTheCount ? "CInvalidArgException" : "total " + std::to_string(nSilentTotal);
  }
  ScanOptions OptionsWithSubfolders() const { return Options(std::string(GetParam().pszOptions) + " sub"); }
};

TEST_P(UnlistedFolderTest, MissingOrEmptyAtTheTop) {
  CTempTree tree;
  tree.AddFile("a.c", Lines(1));
  for (const CString& strPattern : {tree.Pattern("missing"), tree.Folder() + SEP + _T("*.zzz")}) {
    EXPECT_EQ(WalkOutcome(OptionsWithSubfolders(), strPattern), Expected(0)) << Narrow(strPattern);
  }
}

TEST_P(UnlistedFolderTest, PatternOfTheLimitBelow) {
  CTempTree tree;
  tree.AddFile("a.c", Lines(1));
  std::string deep = tree.AddFolderOfLength(MAX_PATH - 4);  // its pattern has 260 characters
  tree.AddFile(deep + "/never.c", Lines(9));
  EXPECT_EQ(WalkOutcome(OptionsWithSubfolders(), tree.Pattern()), Expected(2));
}

#ifndef _WIN32
TEST_P(UnlistedFolderTest, UnreadableAtTheTopAndBelow) {
  CTempTree tree;
  tree.AddFile("a.c", Lines(1));
  tree.AddFile("locked/b.c", Lines(3));
  fs::permissions(tree.Path("locked"), fs::perms::owner_write | fs::perms::owner_exec | fs::perms::others_exec);
  ScanOptions options = OptionsWithSubfolders();
  std::string outcome = RunUnprivileged([&] {
    return WalkOutcome(options, tree.Pattern("locked")) + ", " + WalkOutcome(options, tree.Pattern());
  });
  EXPECT_EQ(outcome, Expected(0) + ", " + Expected(2));
}
#endif

INSTANTIATE_TEST_SUITE_P(Options, UnlistedFolderTest,
                         ::testing::Values(UnlistedCase{"c", false}, UnlistedCase{"c cpp h java cs py", false},
                                           UnlistedCase{"all", true}, UnlistedCase{"c all", true}));

TEST(FolderWalk, AFolderWhoseRootIsTooLongEndsTheCountEvenWithExtensionKindsOnly) {
  CTempTree tree;
  CString strPattern;
  tree.AddFolderWithTooLongRoot(strPattern);
  ASSERT_EQ(strPattern.GetLength(), MAX_PATH - 1);
  CCurrentFolder inTree(tree.Path());  // the current drive is the tree's
  EXPECT_EQ(WalkOutcome(Options("c"), strPattern), "CInvalidArgException");
}

TEST(FolderWalk, TheLastEntryOfEveryListingIsCounted) {
  CTempTree tree;
  for (int i = 0; i < 5; ++i) tree.AddFile("sub/f" + std::to_string(i) + ".c", Lines(i));
  EXPECT_EQ(WalkOutcome(Options("c sub"), tree.Pattern()), "total 15");
  EXPECT_EQ(WalkOutcome(Options("c"), tree.Pattern("sub")), "total 15");
}

TEST(FolderWalk, AFileTheWalkCannotOpenAddsNothingAndTheWalkGoesOn) {
  CTempTree tree;
  tree.AddFile("a.c", Lines(1));
#ifdef _WIN32
  fs::path held = tree.AddFile("held.c", Lines(5));
  CFileHeldOpen hold(held);
#else
  // No lock keeps a reader out here: a FIFO is what cannot be opened as a file.
  ASSERT_EQ(::mkfifo(tree.Path("held.c").c_str(), 0644), 0);
#endif
  EXPECT_EQ(WalkOutcome(Options("c"), tree.Pattern()), "total 2");
}

#ifndef _WIN32
// Links back up the tree: the folder they lead to is being walked already, so they are passed over;
// a link to anything else is followed, and a hard link is one more file; on every walk.
struct LinkCase {
  const char* pszLinks;  // link=target (a symbolic link) and link+target (a hard link), relative to the tree
  const char* pszOutcome;
};

class LinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTest, EntersNoFolderThatIsBeingWalkedAlready) {
  CTempTree tree;
  tree.AddFile("top.c", Lines(0));         // 1
  tree.AddFile("a/mid.c", Lines(1));       // 2
  tree.AddFile("a/b/low.c", Lines(3));     // 4
  tree.AddFile("side/other.c", Lines(7));  // 8
  std::istringstream links(GetParam().pszLinks);
  for (std::string pair; links >> pair;) {
    size_t at = pair.find_first_of("=+");
    fs::path link = tree.Path(pair.substr(0, at)), target = tree.Path(pair.substr(at + 1));
    if (pair[at] == '+') fs::create_hard_link(target, link);
    else if (fs::is_directory(target)) fs::create_directory_symlink(target, link);
    else fs::create_symlink(target, link);
  }
  for (int nRun = 0; nRun < 5; ++nRun) EXPECT_EQ(EveryWalkOutcome(Options("c sub"), tree.Pattern()), GetParam().pszOutcome);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTest,
    ::testing::Values(LinkCase{"", "total 15"},
                      LinkCase{"a/b/up=a", "total 15"},                  // a cycle
                      LinkCase{"a/b/up=a a/b/again=a", "total 15"},      // two: exponential if entered
                      LinkCase{"a/b/top1=. a/b/top2=. a/self=a", "total 15"},
                      LinkCase{"a/b/side=side", "total 23"},             // no cycle: followed
                      LinkCase{"a/b/side=side side/back=a", "total 29"}, // back to a: only where a is not on the path
                      LinkCase{"a/b/s1=side a/b/s2=side", "total 31"},
                      LinkCase{"a/b/hard.c+top.c", "total 16"},
                      LinkCase{"a/soft.c=side/other.c", "total 23"},
                      LinkCase{"a/b/side=side side/hard.c+side/other.c side/soft.c=a/mid.c", "total 43"}));

TEST(FolderWalk, TheTopFolderReachedThroughALinkIsNotEnteredAgain) {
  CTempTree tree;
  tree.AddFile("real/x.c", Lines(1));
  fs::create_directory_symlink(tree.Path("real"), tree.Path("alias"));
  fs::create_directory_symlink(tree.Path("alias"), tree.Path("real/loop"));
  EXPECT_EQ(EveryWalkOutcome(Options("c sub"), tree.Pattern("alias")), "total 2");
}

TEST(FolderWalk, TheCurrentFolderListedByAPatternWithoutAFolderIsNotEnteredAgain) {
  CTempTree tree;
  tree.AddFile("x.c", Lines(1));
  fs::create_directory_symlink(".", tree.Path("loop"));
  CCurrentFolder inTree(tree.Path());
  EXPECT_EQ(EveryWalkOutcome(Options("c sub"), _T("*.*")), "total 2");
}

TEST(FolderWalk, CountsAndOpensANameThatIsNotUtf8) {
  CTempTree tree;
  tree.AddFile("\xe9t\xe9.c", Lines(2));
  tree.AddFile("d\xff/in.c", Lines(4));
  EXPECT_EQ(WalkOutcome(Options("c sub"), tree.Pattern()), "total 8");
}
#endif

}  // namespace
