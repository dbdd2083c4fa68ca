// What the walk tells its observer, and what it passes over, the same for the one-thread walk and
// for the parallel walk with any number of jobs.
#include "CountOutcome.h"
#include "FailingAllocator.h"
#include "OtherProcess.h"
#include "public/QuarvelEngine.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Everything the observer was told, in order, as text: "kind amount path" lines, then how it ended.
// Without each file, only the failures.
class CTellingObserver : public CWalkObserver {
 public:
  explicit CTellingObserver(BOOL bEachFile = TRUE) : m_bEachFile(bEachFile) {}
  BOOL WantsEachFile() const override { return m_bEachFile; }
  void OnFileCounted(Kind kind, const CString& strPath, const CFileMeasure& measure) override {
    m_told += std::to_string(kind) + " " + std::to_string(measure.m_nAmount) + " " + Narrow(strPath) + "\n";
  }
  void OnFailure(const CWalkFailure& failure) override {
    m_told += (failure.m_bCountGoesOn ? "passed over " : "stopped at ") + Narrow(failure.m_strWhere) + "\n";
  }
  std::string m_told;
  const BOOL m_bEachFile;
};

// The count of a pattern with nJobs (1: the one-thread walk): what was told, then the outcome.
std::string Told(int nJobs, const CCountRequest& request, const CString& strPattern, BOOL bEachFile = TRUE) {
  CTellingObserver observer(bEachFile);
  CCountResult result;
  std::string outcome;
  try {
    if (nJobs == 1) CountTree(request, strPattern, result, &observer);
    else CountTreeInParallel(request, strPattern, nJobs, result, &observer);
    outcome = "total " + std::to_string(result.m_sums.Total());
    if (result.m_nFailures > 0) outcome += ", " + std::to_string(result.m_nFailures) + " failed";
  } catch (CException* e) {
    outcome = KindOf(e);
    e->Delete();
  }
  return observer.m_told + outcome;
}

// The one-thread walk's story, after checking that every number of jobs tells the same.
std::string ToldByEveryWalk(const CCountRequest& request, const CString& strPattern, BOOL bEachFile = TRUE) {
  std::string told = Told(1, request, strPattern, bEachFile);
  for (int nJobs : {2, 3, 8}) {
    EXPECT_EQ(Told(nJobs, request, strPattern, bEachFile), told) << nJobs << " jobs";
  }
  return told;
}

void AddWildcard(CExclusion& exclusion, PCXSTR pszWildcard) {
  CString strMistake;
  ASSERT_TRUE(exclusion.Add(pszWildcard, strMistake)) << Narrow(strMistake);
}

std::string ToldByEveryWalk(const ScanOptions& options, const CString& strPattern, const CExclusion* pExclusion = nullptr) {
  CCountRequest request(options);
  request.m_pExclusion = pExclusion;
  return ToldByEveryWalk(request, strPattern);
}

BOOL EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(WalkContract, AFolderThatCannotBeListedIsWhereTheCountStopped) {
  CTempTree tree;
  tree.AddFile("a.c", Lines(1));
  std::string deep = tree.AddFolderOfLength(MAX_PATH - 4);  // its pattern has 260 characters
  std::string told = ToldByEveryWalk(Options("all sub"), tree.Pattern());
  EXPECT_TRUE(EndsWith(told, "stopped at " + Narrow(tree.Folder(deep)) + "\nCInvalidArgException")) << told;
  // The top folder is named without its closing separator.
  told = ToldByEveryWalk(Options("all"), tree.Pattern("missing"));
  EXPECT_EQ(told, "stopped at " + Narrow(tree.Folder("missing")) + "\nCInvalidArgException");
}

TEST(WalkContract, AFolderWhoseNameIsTooLongIsWhereTheCountStopped) {
  CTempTree tree;
  CString strPattern;
  std::string deep = tree.AddFolderWithTooLongRoot(strPattern);
  CCurrentFolder inTree(tree.Path());
  EXPECT_EQ(ToldByEveryWalk(Options("c"), strPattern),
            "stopped at " + Narrow(tree.Folder(deep)) + "\nCInvalidArgException");
}

TEST(WalkContract, ExcludedNamesAreNeitherCountedNorEntered) {
  CTempTree tree;
  tree.AddFile("a.c", Lines(1));          // 2
  tree.AddFile("b.c", Lines(3));          // 4
  tree.AddFile("skip/c.c", Lines(7));     // 8
  tree.AddFile("keep/skip.c", Lines(15)); // 16
  tree.AddFile("keep/d.c", Lines(31));    // 32
  CExclusion exclusion;
  AddWildcard(exclusion, _T("skip*"));
  AddWildcard(exclusion, _T("b.?"));
  EXPECT_TRUE(EndsWith(ToldByEveryWalk(Options("c sub"), tree.Pattern(), &exclusion), "total 34"));
  CExclusion none;
  EXPECT_TRUE(EndsWith(ToldByEveryWalk(Options("c sub"), tree.Pattern(), &none), "total 62"));
}

TEST(WalkContract, ExclusionLeavesTheEmptyPassOfAListingThatDidNotStart) {
  CTempTree tree;
  CExclusion everything;
  AddWildcard(everything, _T("*"));
  EXPECT_EQ(ToldByEveryWalk(Options("all"), tree.Pattern("missing"), &everything),
            "stopped at " + Narrow(tree.Folder("missing")) + "\nCInvalidArgException");
}

// A .gitignore that another program holds open without sharing (Windows) cannot be read: the count
// ends there, rather than count what its rules would pass over. On POSIX no lock of another
// program keeps it from being read: its rules hold as if nobody held it.
TEST(WalkContract, AnIgnoreFileHeldByAnotherProgramEndsTheCountWhereItCannotBeRead) {
  for (std::string folder : {"", "sub"}) {
    CTempTree tree;
    tree.AddFile("a.c", Lines(1));
    tree.AddFile("sub/b.c", Lines(1));
    std::string held = folder.empty() ? ".gitignore" : folder + "/.gitignore";
    fs::path ignoreFile = tree.AddFile(held, "*.c\n");
    CCountRequest request(Options("c sub"));
    request.m_bGitignore = TRUE;
    std::string free = ToldByEveryWalk(request, tree.Pattern());
    CFileHeldOpen hold(ignoreFile);
    std::string told = ToldByEveryWalk(request, tree.Pattern());
#ifdef _WIN32
    EXPECT_TRUE(EndsWith(told, "stopped at " + Narrow(tree.Folder(folder)) +
                                   "\nCFileException " + Narrow(tree.Folder(held))))
        << told;
#else
    EXPECT_EQ(told, free);
    EXPECT_TRUE(EndsWith(told, folder.empty() ? "total 0" : "a.c\ntotal 2")) << told;
#endif
  }
}

// .ignore files are read besides .gitignore only when asked, and speak after it, as ripgrep reads
// them; a parent's .ignore holds below it.
TEST(WalkContract, DotIgnoreFilesAreReadOnlyWhenAsked) {
  CTempTree tree;
  tree.AddFile("a.c", Lines(1));        // 2
  tree.AddFile("b.c", Lines(3));        // 4
  tree.AddFile("sub/c.c", Lines(7));    // 8
  tree.AddFile("sub/b.c", Lines(15));   // 16
  tree.AddFile(".gitignore", "a.c\n");
  tree.AddFile(".ignore", "b.c\n!a.c\n");
  tree.AddFile("sub/.ignore", "c.c\n");
  CCountRequest request(Options("c sub"));
  request.m_bGitignore = TRUE;
  EXPECT_TRUE(EndsWith(ToldByEveryWalk(request, tree.Pattern()), "total 28"));
  request.m_bDotIgnore = TRUE;
  EXPECT_TRUE(EndsWith(ToldByEveryWalk(request, tree.Pattern()), "total 2"));
  // Counted from below, the .ignore above still holds, as the .gitignore files above do in a work tree.
  tree.AddFolder(".git");
  EXPECT_TRUE(EndsWith(ToldByEveryWalk(request, tree.Pattern("sub")), "total 0"));
}

// A folder's rule files and its .git hold wherever its listing meets them, in a folder whose
// entries take many reads as in a small one.
TEST(WalkContract, RuleFilesHoldInBigFoldersAsInSmallOnes) {
  CTempTree tree;
  tree.AddFolder(".git");
  for (const std::string folder : {"big", "big/repo"}) {
    for (int i = 0; i < 1500; ++i) tree.AddFile(folder + "/f" + std::to_string(i) + std::string(80, 'x') + ".txt", "");
  }
  tree.AddFile("big/.gitignore", "a.c\n");
  tree.AddFile("big/.ignore", "b.c\n");
  tree.AddFile("big/a.c", Lines(1));         // ignored
  tree.AddFile("big/b.c", Lines(3));         // 4, ignored by the .ignore
  tree.AddFile("big/c.c", Lines(15));        // 16
  tree.AddFolder("big/repo/.git");
  tree.AddFile("big/repo/a.c", Lines(7));    // 8: the rules above stop at a repository
  tree.AddFile("small/.gitignore", "*.c\n");
  tree.AddFile("small/d.c", Lines(31));      // ignored
  CCountRequest request(Options("c sub"));
  request.m_bGitignore = TRUE;
  EXPECT_TRUE(EndsWith(ToldByEveryWalk(request, tree.Pattern()), "total 28"));
  request.m_bDotIgnore = TRUE;
  EXPECT_TRUE(EndsWith(ToldByEveryWalk(request, tree.Pattern()), "total 24"));
}

// One file under many names: exclusive opens of it on several workers must not shut one out.
TEST(WalkContract, HardLinkedNamesAreEachMeasuredWhateverTheJobs) {
  CTempTree tree;
  tree.AddFile("a.c", Lines(1));
  for (int i = 0; i < 40; ++i) fs::create_hard_link(tree.Path("a.c"), tree.Path("hard" + std::to_string(i) + ".c"));
  for (int nRun = 0; nRun < 10; ++nRun) {
    EXPECT_TRUE(EndsWith(ToldByEveryWalk(Options("c"), tree.Pattern()), "total " + std::to_string(2 * 41)));
  }
}

// One ignore file under many names, counted as a file by one worker while another reads it as a
// folder's rules: exclusive opens of it must not take the other worker for another program.
TEST(WalkContract, AnIgnoreFileUnderManyNamesIsReadWhileCountedWhateverTheJobs) {
  CTempTree tree;
  fs::path rules = tree.AddFile("rules", "*.o\n");            // 2
  for (int i = 0; i < 40; ++i) {
    std::string folder = "d" + std::to_string(i);
    tree.AddFile(folder + "/a.o", Lines(1));                   // ignored
    tree.AddFile(folder + "/b.c", Lines(3));                   // 4
    fs::create_hard_link(rules, tree.Path(folder + "/.gitignore"));  // 2
  }
  CCountRequest request(Options("all sub"));
  request.m_bGitignore = TRUE;
  for (int nRun = 0; nRun < 10; ++nRun) {
    EXPECT_TRUE(EndsWith(ToldByEveryWalk(request, tree.Pattern()), "total " + std::to_string(2 + 40 * (4 + 2))));
  }
}

// A folder of more entries than a chunk holds, with subfolders among its files: every chunk is
// listed once, merged in its place, whoever lists and measures it.
TEST(WalkContract, ABigFolderIsToldInListingOrderWhateverTheJobs) {
  CTempTree tree;
  for (int i = 0; i < 1300; ++i) tree.AddFile("big/f" + std::to_string(i) + ".c", Lines(i % 3));
  for (int i = 0; i < 5; ++i) tree.AddFile("big/sub" + std::to_string(i) + "/g.c", Lines(4));
  for (int nRun = 0; nRun < 5; ++nRun) {
    std::string told = ToldByEveryWalk(Options("c sub"), tree.Pattern());
    EXPECT_TRUE(EndsWith(told, "total " + std::to_string(1300 + 1300 / 3 * 3 + 5 * 5))) << told.substr(told.size() - 40);
  }
}

// Keep-going tells each failure in its place and counts the rest, the same on every number of jobs.
TEST(WalkContract, KeepGoingTellsEveryFailureAndCountsTheRest) {
  CTempTree tree;
  tree.AddFile("a.c", Lines(1));
  std::string deep = tree.AddFolderOfLength(MAX_PATH - 4);  // cannot be listed: with *.* a failure
  tree.AddFile("z/b.c", Lines(3));
  CCountRequest request(Options("all sub"));
  request.m_bKeepGoing = TRUE;
  std::string told = ToldByEveryWalk(request, tree.Pattern());
  EXPECT_NE(told.find("passed over " + Narrow(tree.Folder(deep)) + "\n"), std::string::npos) << told;
  EXPECT_TRUE(EndsWith(told, "total 6, 1 failed")) << told;
}

// A folder on the walk's own path is not entered again, reached by a link to "." or to an
// ancestor, on every number of jobs.
TEST(WalkContract, LinksBackUpThePathAreNotEntered) {
  CTempTree tree;
  tree.AddFile("a/b/c.c", Lines(1));
  tree.AddFile("a/d.c", Lines(3));
#ifdef _WIN32
  tree.AddFolder("a/b/none");  // Windows code cannot make links: the counts still agree
#else
  fs::create_directory_symlink(".", tree.Path("a/here"));
  fs::create_directory_symlink(tree.Path("a"), tree.Path("a/b/up"));
#endif
  for (int nRun = 0; nRun < 10; ++nRun) EXPECT_TRUE(EndsWith(ToldByEveryWalk(Options("c sub"), tree.Pattern()), "total 6"));
}

// Each entry that did not open is told with why, as its open found it, whichever walk met it.
TEST(WalkContract, AnEntryThatDidNotOpenIsToldWithWhyWhateverTheJobs) {
  class CRefusals : public CWalkObserver {
   public:
    BOOL WantsEachFile() const override { return TRUE; }
    void OnFileCounted(Kind, const CString& strPath, const CFileMeasure& measure) override {
      if (measure.m_nAmount == 0) m_told.push_back(Narrow(strPath) + " " + std::to_string(measure.m_refusal.m_cause));
    }
    std::vector<std::string> m_told;
  };
  CTempTree tree;
  tree.AddFile("a.c", Lines(1));
  tree.AddFile("sub/b.c", Lines(1));
#ifdef _WIN32
  CFileHeldOpen held(tree.AddFile("sub/other.c", Lines(1)));
  const CFileRefusal::Cause otherCause = CFileRefusal::heldByAnother;
#else
  ASSERT_EQ(::mkfifo(tree.Path("sub/other.c").c_str(), 0644), 0);
  const CFileRefusal::Cause otherCause = CFileRefusal::notRegular;
#endif
  std::vector<std::string> expected;
  for (const char* pszFolder : {"", "sub"}) {
    CString strFolder = tree.Folder(pszFolder);
    for (PCXSTR pszName : {_T("."), _T("..")}) {
      expected.push_back(Narrow(strFolder + AFX_PATH_SEP + pszName) + " " + std::to_string(CFileRefusal::folder));
    }
  }
  expected.push_back(Narrow(tree.Folder("sub")) + " " + std::to_string(CFileRefusal::folder));
  expected.push_back(Narrow(tree.Folder("sub/other.c")) + " " + std::to_string(otherCause));
  std::sort(expected.begin(), expected.end());
  CCountRequest request(Options("all sub"));
  for (int nJobs : {1, 2, 3, 8}) {
    CRefusals refusals;
    CCountResult result;
    if (nJobs == 1) CountTree(request, tree.Pattern(), result, &refusals);
    else CountTreeInParallel(request, tree.Pattern(), nJobs, result, &refusals);
    std::sort(refusals.m_told.begin(), refusals.m_told.end());
    EXPECT_EQ(refusals.m_told, expected) << nJobs << " jobs";
  }
}

#ifndef _WIN32
// Without following links, neither a link to a file nor one to a folder counts, hard links do.
TEST(WalkContract, NoFollowPassesOverEveryLink) {
  CTempTree tree;
  fs::path file = tree.AddFile("sub/a.c", Lines(1));
  fs::create_hard_link(file, tree.Path("hard.c"));
  fs::create_symlink(file, tree.Path("soft.c"));
  fs::create_directory_symlink(tree.Path("sub"), tree.Path("linked"));
  CCountRequest request(Options("c sub"));
  EXPECT_TRUE(EndsWith(ToldByEveryWalk(request, tree.Pattern()), "total 8"));
  request.m_bFollowLinks = FALSE;
  EXPECT_TRUE(EndsWith(ToldByEveryWalk(request, tree.Pattern()), "total 4"));
}

// An entry swapped for a FIFO between the listing and the open is refused by the look after the
// open, before any read: it adds nothing and blocks nothing.
TEST(WalkContract, AnEntrySwappedForAFifoAfterTheListingAddsNothing) {
  CTempTree tree;
  tree.AddFile("a.c", Lines(1));
  tree.AddFile("b.c", Lines(3));
  class CSwapper : public CWalkObserver {
   public:
    explicit CSwapper(const CTempTree& tree) : m_tree(tree) {}
    BOOL WantsEachFile() const override { return TRUE; }
    void OnFileCounted(Kind, const CString& strPath, const CFileMeasure&) override {
      if (m_bSwapped) return;
      m_bSwapped = TRUE;
      // Whichever the listing gave first, the other becomes a FIFO before its open.
      std::string path = Narrow(strPath);
      fs::path other = m_tree.Path(path.compare(path.size() - 3, 3, "a.c") == 0 ? "b.c" : "a.c");
      fs::remove(other);
      ASSERT_EQ(::mkfifo(other.c_str(), 0644), 0);
    }
    const CTempTree& m_tree;
    BOOL m_bSwapped = FALSE;
  } swapper(tree);
  CCountRequest request(Options("c"));
  CCountResult result;
  CountTree(request, tree.Pattern(), result, &swapper);
  EXPECT_TRUE(result.m_sums.Total() == 2 || result.m_sums.Total() == 4) << result.m_sums.Total();
  EXPECT_EQ(result.m_sums.All().m_nFiles, 1);
}

TEST(WalkContract, AFileWhoseReadFailedIsWhereTheCountStopped) {
  CTempTree tree;
  tree.AddFile("a.c", Lines(1));
  tree.AddFile("sub/b.c", Lines(2));
  fs::create_symlink("/proc/self/mem", tree.Path("sub/mem.c"));
  std::string told = ToldByEveryWalk(Options("c sub"), tree.Pattern());
  std::string path = Narrow(tree.Folder("sub/mem.c"));
  EXPECT_TRUE(EndsWith(told, "stopped at " + path + "\nCFileException " + path)) << told;
}

// Files whose reads fail beside folders that cannot be listed, below folders that hold more of
// both, in big folders of several chunks: keep-going tells each failure where the one-thread walk
// meets it, whether each file is told or only the failures.
TEST(WalkContract, KeepGoingTellsTheFailuresAroundFailingSubfoldersInTheOneThreadOrder) {
  CTempTree tree;
  // A subfolder whose deepest part has a pattern of MAX_PATH characters: with *.* a failure.
  auto addUnlistable = [&](const std::string& folder, int nIndex) {
    std::string relative = folder;
    for (int nLeft = MAX_PATH - 4 - tree.Folder(folder).GetLength(); nLeft > 0;) {
      int nName = nLeft - 1 <= 150 ? nLeft - 1 : 100;
      std::string name = "x" + std::to_string(nIndex);
      relative += "/" + name + std::string(static_cast<size_t>(nName) - name.size(), 'd');
      nLeft -= nName + 1;
    }
    tree.AddFolder(relative);
  };
  for (const char* pszFolder : {"top", "top/sub", "top/sub/low"}) {
    for (int i = 0; i < 700; ++i) {
      std::string name = std::string(pszFolder) + "/f" + std::to_string(i) + ".c";
      if (i % 150 == 7) fs::create_symlink("/proc/self/mem", tree.Path(name));  // its read fails
      else tree.AddFile(name, Lines(i % 3));
      if (i % 200 == 9) addUnlistable(pszFolder, i);
    }
  }
  CCountRequest request(Options("all sub"));
  request.m_bKeepGoing = TRUE;
  for (BOOL bEachFile : {FALSE, TRUE}) {
    for (int nRun = 0; nRun < 3; ++nRun) {
      std::string told = ToldByEveryWalk(request, tree.Pattern("top"), bEachFile);
      EXPECT_TRUE(EndsWith(told, ", " + std::to_string(3 * 5 + 3 * 4) + " failed")) << told.substr(told.size() - 60);
    }
  }
}

// Running out of memory ends a count with keep-going too: the walk could not keep its books.
TEST(WalkContract, RunningOutOfMemoryEndsTheOneThreadWalkEvenWithKeepGoing) {
  CTempTree tree;
  for (int i = 0; i < 20; ++i) tree.AddFile("sub/f" + std::to_string(i) + ".c", Lines(1));
  class CMemoryRunsOut : public CWalkObserver {
   public:
    BOOL WantsEachFile() const override { return TRUE; }
    void OnFileCounted(Kind, const CString&, const CFileMeasure&) override {
      if (++m_nTold == 5) FailNextAllocation();
    }
    int m_nTold = 0;
  } observer;
  CCountRequest request(Options("c sub"));
  request.m_bKeepGoing = TRUE;
  CCountResult result;
  EXPECT_EQ(CountOutcome([&](LONGLONG*) { CountTree(request, tree.Pattern(), result, &observer); }), "CMemoryException");
  EXPECT_EQ(observer.m_nTold, 5);
}

// The same file under several names: every walk measures it under each of them.
TEST(WalkContract, LinkedNamesAreEachMeasuredWhateverTheJobs) {
  CTempTree tree;
  tree.AddFile("sub/a.c", Lines(1));
  tree.AddFile("sub/deep/b.c", Lines(3));
  for (int i = 0; i < 40; ++i) fs::create_hard_link(tree.Path("sub/a.c"), tree.Path("hard" + std::to_string(i) + ".c"));
  fs::create_symlink(tree.Path("sub/a.c"), tree.Path("soft.c"));
  fs::create_directory_symlink(tree.Path("sub"), tree.Path("linked"));
  fs::create_directory_symlink(tree.Path("sub"), tree.Path("sub/deep/up"));  // back up the path
  for (int nRun = 0; nRun < 20; ++nRun) {
    EXPECT_TRUE(EndsWith(ToldByEveryWalk(Options("c sub"), tree.Pattern()), "total " + std::to_string(2 * 43 + 4 * 2)));
  }
}
#endif

}  // namespace
