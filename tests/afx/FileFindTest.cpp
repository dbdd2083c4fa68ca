#include "FailingAllocator.h"
#include "TempTree.h"
#include "afxfile.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// A CString rather than a character, so that SEP + _T("*.*") joins text instead of moving a
// pointer.
const CString SEP(AFX_PATH_SEP, 1);

// Every entry of a listing, by name, with its directory bit; each must become current once.
std::map<std::string, bool> ListAll(CFileFind& finder) {
  std::map<std::string, bool> entries;
  BOOL bMore;
  // FindNextFile returns FALSE on the call that makes the last entry current, so the entry is read
  // before the result is tested; a loop that tested first would lose it.
  do {
    bMore = finder.FindNextFile();
    bool bNew = entries.emplace(Narrow(finder.GetFileName()), finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY) != 0).second;
    EXPECT_TRUE(bNew) << Narrow(finder.GetFileName()) << " came twice";
  } while (bMore);
  return entries;
}

// Moves through the listing to the entry of that name: FALSE when the listing ends without it.
BOOL FindEntry(CFileFind& finder, const CString& strName) {
  for (BOOL bMore = TRUE; bMore;) {
    bMore = finder.FindNextFile();
    // Compared before bMore ends the loop, so a match on the last entry is found too. The match
    // stays current, and callers then ask for its path.
    if (finder.GetFileName() == strName) return TRUE;
  }
  return FALSE;
}

// Every entry still to come, in the listing's order, with its directory bit.
std::vector<std::pair<std::string, bool>> ListInOrder(CFileFind& finder, int nMost = -1) {
  std::vector<std::pair<std::string, bool>> entries;
  for (BOOL bMore = TRUE; bMore && nMost != 0; --nMost) {
    bMore = finder.FindNextFile();
    entries.emplace_back(Narrow(finder.GetFileName()), finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY) != 0);
  }
  return entries;
}

// TRUE only for CInvalidArgException. FALSE means that FindFile returned, whether or not it
// started a listing; another kind of exception passes through.
BOOL StartThrows(CFileFind& finder, const CString& strPattern) {
  try {
    finder.FindFile(strPattern);
  } catch (CInvalidArgException* e) {
    e->Delete();
    return TRUE;
  }
  return FALSE;
}

TEST(FileFind, ListsEveryEntryOnceTheLastOnTheCallThatEndsTheListing) {
  CTempTree tree;
  tree.AddFile("a.c", "");
  tree.AddFile(".hidden", "");
  tree.AddFile("hidden.h", "");
  tree.AddFolder("sub");
#ifdef _WIN32
  // Neither attribute may keep the file out of the listing; the expected entries are the same on
  // both platforms.
  ASSERT_TRUE(::SetFileAttributesW(tree.Path("hidden.h").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
#endif
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(tree.Pattern()));
  std::map<std::string, bool> expected = {{".", true},        {"..", true},        {".hidden", false},
                                          {"a.c", false},     {"hidden.h", false}, {"sub", true}};
  EXPECT_EQ(ListAll(finder), expected);
  // The last entry stays current; the listing is over.
  EXPECT_FALSE(finder.GetFileName().IsEmpty());
  // A further call after the end returns FALSE again.
  EXPECT_FALSE(finder.FindNextFile());
}

TEST(FileFind, TakesTheRootFromThePatternsAbsoluteForm) {
  CTempTree tree;
  tree.AddFile("sub/main.c", "");
  CString strFolder = tree.Folder("sub");
  // Four spellings of one folder: plain, with a doubled separator, through "." and through
  // "sub/../sub". All must give the same root, ending in one separator, so that root plus name is
  // the file's path.
  for (const CString& strPattern : {strFolder + SEP + _T("*.*"), strFolder + SEP + SEP + _T("*.*"),
                                    strFolder + SEP + _T(".") + SEP + _T("*.*"),
                                    tree.Folder() + SEP + _T("sub") + SEP + _T("..") + SEP + _T("sub") + SEP + _T("*.*")}) {
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(strPattern)) << Narrow(strPattern);
    EXPECT_EQ(Narrow(finder.GetRoot()), Narrow(strFolder + SEP));
    ASSERT_TRUE(FindEntry(finder, _T("main.c")));
    EXPECT_EQ(Narrow(finder.GetFilePath()), Narrow(strFolder + SEP + _T("main.c")));
  }
}

TEST(FileFind, TakesARelativePatternAgainstTheCurrentFolder) {
  CTempTree tree;
  tree.AddFile("sub/main.c", "");
  CCurrentFolder inTree(tree.Path());
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(CString(_T("sub")) + SEP + _T("*.*")));
  EXPECT_EQ(Narrow(finder.GetRoot()), Narrow(tree.Folder("sub") + SEP));
}

TEST(FileFind, ListsADriveRootWhosePatternHasTwoSeparators) {
#ifdef _WIN32
  // The doubled separator must collapse to the root's single one, or the paths built from it would
  // hold two.
  const CString strPattern = _T("C:\\\\*.*"), strRoot = _T("C:\\");
#else
  const CString strPattern = _T("//*.*"), strRoot = _T("/");
#endif
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(strPattern));
  EXPECT_EQ(Narrow(finder.GetRoot()), Narrow(strRoot));
  // The result is ignored, as a root may hold just one entry. Which name comes first is unknown,
  // so the expected path is built from the name itself.
  finder.FindNextFile();
  EXPECT_EQ(Narrow(finder.GetFilePath()), Narrow(strRoot + finder.GetFileName()));
}

// A listing that does not start: nothing current, no path, and the root of before kept.
TEST(FileFind, AListingThatDoesNotStartLeavesNoEntryAndTheRootAsItWas) {
  CTempTree tree;
  tree.AddFile("a.c", "");
  CString strLong = tree.Folder() + SEP + CString(_T('x'), MAX_PATH) + SEP + _T("*.*");
  // In turn: a folder that does not exist, a mask that matches nothing, a pattern of MAX_PATH
  // characters (MAX_PATH - 4 times x, a separator and "*.*"), and an empty one.
  for (const CString& strPattern : {tree.Folder("missing") + SEP + _T("*.*"), tree.Pattern().Left(tree.Pattern().GetLength() - 3) + _T("*.zzz"),
                                    strLong.Right(MAX_PATH), CString()}) {
    // A finder that never listed has no entry to build a path from, so GetFilePath raises, while
    // the other calls return FALSE or an empty name.
    CFileFind fresh;
    EXPECT_FALSE(fresh.FindFile(strPattern)) << Narrow(strPattern);
    EXPECT_FALSE(fresh.FindNextFile());
    EXPECT_TRUE(fresh.GetFileName().IsEmpty());
    EXPECT_FALSE(fresh.MatchesMask(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_THROW(fresh.GetFilePath(), CInvalidArgException*);

    // A finder with a listing under way: the failed start ends that listing, yet GetRoot still
    // gives the first pattern's folder.
    CFileFind used;
    ASSERT_TRUE(used.FindFile(tree.Pattern()));
    EXPECT_FALSE(used.FindFile(strPattern));
    EXPECT_FALSE(used.FindNextFile());
    EXPECT_EQ(Narrow(used.GetRoot()), Narrow(tree.Folder() + SEP));
  }
}

// Patterns of 258, 259 and 260 characters, with and without a drive letter.
struct LimitCase {
  int nPatternLength;
  bool bWithDrive;
  const char* pszOutcome;
};

class FileFindLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FileFindLimitTest, StartsOnlyBelowThePathLimitsAndRaisesForALongRoot) {
  CTempTree tree;
  // The number of characters to cut from the front: none when the case keeps its drive letter,
  // else the length of the drive part.
  int nDrive = GetParam().bWithDrive ? 0 : AfxDriveLength(tree.Folder());
  // The separator and "*.*" add 4 and the cut removes nDrive. For 258 with a drive part of 2, the
  // folder has 256 characters, the whole pattern 260, and 258 remain.
  std::string relative = tree.AddFolderOfLength(GetParam().nPatternLength - 4 + nDrive);
  tree.AddFile(relative + "/main.c", "");
  CString strPattern = (tree.Folder(relative) + SEP + _T("*.*")).Mid(nDrive);
  ASSERT_EQ(strPattern.GetLength(), GetParam().nPatternLength);
  // Without its drive letter the pattern names the same folder from the current drive.
  CCurrentFolder inTree(tree.Path());
  CFileFind finder;
  std::string outcome;
  // The three ways a start can end become one string, so a single comparison tells them apart.
  try {
    outcome = finder.FindFile(strPattern) ? "listed" : "not listed";
  } catch (CInvalidArgException* e) {
    e->Delete();
    outcome = "CInvalidArgException";
  }
  EXPECT_EQ(outcome, GetParam().pszOutcome);
}

#ifdef _WIN32
// At 259 the drive letter decides between a listing and an exception. At 260 neither form starts,
// and a start that fails raises nothing.
INSTANTIATE_TEST_SUITE_P(Lengths, FileFindLimitTest,
                         ::testing::Values(LimitCase{258, true, "listed"}, LimitCase{259, true, "listed"},
                                           LimitCase{260, true, "not listed"}, LimitCase{258, false, "listed"},
                                           LimitCase{259, false, "CInvalidArgException"},
                                           LimitCase{260, false, "not listed"}));
#else
INSTANTIATE_TEST_SUITE_P(Lengths, FileFindLimitTest,
                         ::testing::Values(LimitCase{258, false, "listed"},
                                           LimitCase{259, false, "CInvalidArgException"},
                                           LimitCase{260, false, "not listed"}));
#endif

// A program that takes long paths lists a folder and opens a file at any length, where the
// dialog's rules (the cases above) refuse them.
class CLongPathsTaken {
 public:
  CLongPathsTaken() { AfxTakeLongPaths(TRUE); }
  ~CLongPathsTaken() { AfxTakeLongPaths(FALSE); }
};

TEST(FileFind, TakingLongPathsListsAndOpensPastThePathLimits) {
  CTempTree tree;
#ifdef _WIN32
  const int anLengths[] = {259, 260};  // the tree's own folders are made by the short form
#else
  const int anLengths[] = {259, 260, 600};
#endif
  for (int nLength : anLengths) {
    std::string relative = tree.AddFolderOfLength(nLength - 4);
    tree.AddFile(relative + "/main.c", "x\n");
    CString strPattern = tree.Folder(relative) + SEP + _T("*.*");
    CString strFile = tree.Folder(relative) + SEP + _T("main.c");
    CFileRefusal refusal;
    EXPECT_FALSE(CStdioFile().Open(strFile, CStdioFile::modeRead, &refusal)) << nLength;
    EXPECT_EQ(refusal.m_cause, CFileRefusal::pathTooLong);

    CLongPathsTaken taken;
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(strPattern)) << nLength;
    BOOL bMore;
    BOOL bFound = FALSE;
    do {
      bMore = finder.FindNextFile();
      bFound = bFound || finder.GetFileName() == _T("main.c");
    } while (bMore);
    EXPECT_TRUE(bFound) << nLength;
    CStdioFile file;
    ASSERT_TRUE(file.Open(strFile, CStdioFile::modeRead)) << nLength;
    char buf[8];
    LONGLONG lOsError = 0;
    EXPECT_EQ(file.ReadChunk(buf, sizeof buf, &lOsError), 2);
  }
}

TEST(FileFind, ALongRootOfAFolderThatDoesNotListRaisesNothing) {
  CTempTree tree;
  CString strStart = tree.Folder().Mid(AfxDriveLength(tree.Folder())) + SEP;
  CString strPattern = strStart + CString(_T('m'), 259 - 4 - strStart.GetLength()) + SEP + _T("*.*");
  ASSERT_EQ(strPattern.GetLength(), 259);
  CFileFind finder;
  EXPECT_FALSE(StartThrows(finder, strPattern));
}

// A listing whose handle is let go part-way gives the entries still to come as the listing would:
// the same, in the same order, each with its attributes.
TEST(FileFind, AListingLetGoPartWayGivesTheRestInItsOrder) {
  // A small folder, and one whose entries take several of the reads a listing makes.
  struct Case {
    int nFiles;
    size_t nNameLength;
  } cases[] = {{300, 0}, {1500, 80}};
  for (const Case& c : cases) {
    CTempTree tree;
    for (int i = 0; i < c.nFiles; ++i) tree.AddFile("f" + std::to_string(i) + std::string(c.nNameLength, 'x') + ".c", "");
    for (int i = 0; i < 20; ++i) tree.AddFolder("d" + std::to_string(i));
    CFileFind whole;
    ASSERT_TRUE(whole.FindFile(tree.Pattern()));
    std::vector<std::pair<std::string, bool>> expected = ListInOrder(whole);
    int nAll = c.nFiles + 22;
    ASSERT_EQ(expected.size(), static_cast<size_t>(nAll));
    for (int nBefore : {0, 1, 100, nAll / 2, nAll - 1, nAll}) {
      CFileFind finder;
      ASSERT_TRUE(finder.FindFile(tree.Pattern()));
      std::vector<std::pair<std::string, bool>> listed = ListInOrder(finder, nBefore);
      EXPECT_TRUE(finder.LetHandleGo());
      EXPECT_FALSE(finder.LetHandleGo()) << "a listing holds one handle";
      // The current entry stays current.
      if (nBefore > 0) {
        EXPECT_EQ(Narrow(finder.GetFileName()), expected[static_cast<size_t>(nBefore) - 1].first);
      }
      std::vector<std::pair<std::string, bool>> rest = ListInOrder(finder);
      if (nBefore == nAll) rest.clear();  // the listing was over: the last entry only stays current
      listed.insert(listed.end(), rest.begin(), rest.end());
      EXPECT_EQ(listed, expected) << c.nFiles << " files, " << nBefore << " entries before";
    }
  }
  CFileFind unstarted;
  EXPECT_FALSE(unstarted.LetHandleGo());
}

TEST(FileFind, MayHoldEveryNameListedAndNoneAbsentFromAFolderReadWhole) {
  // A small folder, read whole as the listing starts, and one whose entries take several reads.
  struct Case {
    int nFiles;
    size_t nNameLength;
    BOOL bReadWhole;
  } cases[] = {{10, 0, TRUE}, {1500, 80, FALSE}};
  for (const Case& c : cases) {
    CTempTree tree;
    for (int i = 0; i < c.nFiles; ++i) tree.AddFile("f" + std::to_string(i) + std::string(c.nNameLength, 'x') + ".c", "");
    tree.AddFile(".gitignore", "");
    tree.AddFolder(".GIT");
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(tree.Pattern()));
    EXPECT_TRUE(finder.MayHold(_T(".gitignore"))) << c.nFiles;
    EXPECT_TRUE(finder.MayHold(_T(".git"))) << "a file system that folds case opens .GIT as .git";
#ifndef _WIN32
    EXPECT_EQ(finder.MayHold(_T(".ignore")), !c.bReadWhole) << c.nFiles;
    EXPECT_EQ(finder.MayHold(_T(".gitignor")), !c.bReadWhole) << "a name's start is not the name";
#endif
    // Once the listing lets its handle go, it no longer knows.
    ASSERT_TRUE(finder.LetHandleGo());
    EXPECT_TRUE(finder.MayHold(_T(".ignore")));
  }
}

TEST(FileFind, ASubfolderListsThroughTheListingThatFoundItAsByItsPath) {
  CTempTree tree;
  tree.AddFile("sub/a.c", "");
  tree.AddFolder("sub/b");
  CFileFind parent;
  ASSERT_TRUE(parent.FindFile(tree.Pattern()));
  ASSERT_TRUE(FindEntry(parent, _T("sub")));
  CString strPattern = parent.GetFilePath() + SEP + _T("*.*");
  CFileFind byPath;
  ASSERT_TRUE(byPath.FindFile(strPattern));
  std::map<std::string, bool> expected = ListAll(byPath);
  CFileFind through;
  ASSERT_TRUE(through.FindSubfolder(strPattern, parent));
  EXPECT_EQ(through.GetRoot(), byPath.GetRoot());
  EXPECT_EQ(ListAll(through), expected);
#ifndef _WIN32
  // Natively the folder is reached through the parent's handle: a path that no longer leads
  // there is not walked.
  fs::path moved = tree.Path().string() + "-moved";
  fs::rename(tree.Path(), moved);
  CFileFind afterMove;
  EXPECT_TRUE(afterMove.FindSubfolder(strPattern, parent));
  EXPECT_EQ(ListAll(afterMove), expected);
  fs::rename(moved, tree.Path());
#endif
  // A parent that let its handle go hands the path on.
  ASSERT_TRUE(parent.LetHandleGo());
  CFileFind afterLetGo;
  ASSERT_TRUE(afterLetGo.FindSubfolder(strPattern, parent));
  EXPECT_EQ(ListAll(afterLetGo), expected);
}

// Short of handles, the listing let go reads its entries still to come into memory, and may run
// out of it: that failure goes on to the caller in place of the one it answered, which is freed
// (a sanitizer's leak check holds the freeing).
TEST(FileFind, ARetryShortOfHandlesThatRunsOutOfMemoryRaisesThat) {
  CTempTree tree;
  for (const char* pszName : {"a.c", "b.c", "c.c"}) tree.AddFile(pszName, "");
  CListingPath path;
  CFileFind outer;
  CListingPath::CHold held(path, outer);
  ASSERT_TRUE(outer.FindFile(tree.Pattern()));
  ASSERT_TRUE(outer.FindNextFile());
  int nTries = 0;
  CException* pRaised = nullptr;
  try {
    path.WithHandles([&]() -> BOOL {
      ++nTries;
      CFileException* pShort = new CFileException(CFileException::tooManyOpenFiles, 0, tree.Folder("a.c"));
      FailAllocations(true);
      throw pShort;
    });
  } catch (CException* e) {
    pRaised = e;
  }
  FailAllocations(false);
  CExceptionPtr pHandled(pRaised);
  EXPECT_EQ(nTries, 1);
  EXPECT_NE(dynamic_cast<CMemoryException*>(pRaised), nullptr);
}

#ifndef _WIN32
// Lowers the soft limit on open files so that exactly one handle is free, for its lifetime.
class COneHandleFree {
 public:
  COneHandleFree() {
    getrlimit(RLIMIT_NOFILE, &m_old);
    int nFree = ::dup(0);  // the lowest free handle: every one below it is open
    ::close(nFree);
    rlimit one = m_old;
    one.rlim_cur = static_cast<rlim_t>(nFree + 1);
    setrlimit(RLIMIT_NOFILE, &one);
  }
  ~COneHandleFree() { setrlimit(RLIMIT_NOFILE, &m_old); }

 private:
  rlimit m_old;
};

TEST(FileFind, ALetGoListingFreesItsHandleAndItsEntriesOpenByPath) {
  CTempTree tree;
  tree.AddFile("a.c", "");
  tree.AddFile("b.c", "");
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(tree.Pattern()));
  ASSERT_TRUE(FindEntry(finder, _T("a.c")));
  EXPECT_GE(finder.GetOpenHint().m_nFolder, 0);
  long nFree = AfxFreeHandleCount();
  ASSERT_TRUE(finder.LetHandleGo());
  EXPECT_EQ(AfxFreeHandleCount(), nFree + 1);
  EXPECT_EQ(finder.GetOpenHint().m_nFolder, -1);
  CListedEntry entry;
  entry.Keep(finder);
  EXPECT_EQ(entry.Hint(finder, nullptr).m_nFolder, -1);
}

// With one handle free and held by an outer listing, a listing started through the path lets the
// outer one go and starts; with no listing to let go, the refusal raises rather than list nothing.
TEST(FileFind, AListingRefusedForWantOfHandlesTakesOneFromThePathOrRaises) {
  CTempTree tree;
  tree.AddFile("outer.c", "");
  tree.AddFile("sub/inner.c", "");
  CFileFind whole;
  ASSERT_TRUE(whole.FindFile(tree.Pattern()));
  std::vector<std::pair<std::string, bool>> expected = ListInOrder(whole);
  whole.Close();
  CListingPath path;
  CFileFind outer;
  CListingPath::CHold held(path, outer);
  COneHandleFree oneFree;
  ASSERT_TRUE(outer.FindFile(tree.Pattern()));
  std::vector<std::pair<std::string, bool>> listed = ListInOrder(outer, 1);
  CFileFind inner;
  EXPECT_TRUE(path.WithHandles([&] { return inner.FindFile(tree.Folder("sub") + SEP + _T("*.*")); }));
  EXPECT_FALSE(outer.LetHandleGo()) << "the outer listing let its handle go";
  CFileFind third;
  try {
    path.WithHandles([&] { return third.FindFile(tree.Pattern()); });
    ADD_FAILURE() << "a listing with no handle to take started";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::tooManyOpenFiles);
    e->Delete();
  }
  std::vector<std::pair<std::string, bool>> rest = ListInOrder(outer);
  listed.insert(listed.end(), rest.begin(), rest.end());
  EXPECT_EQ(listed, expected);
}

TEST(FileFind, ALinkToAFolderIsAFolderAndOtherLinksAreNot) {
  CTempTree tree;
  tree.AddFolder("target");
  tree.AddFile("file.c", "");
  fs::create_directory_symlink(tree.Path("target"), tree.Path("to-folder"));
  fs::create_symlink(tree.Path("file.c"), tree.Path("to-file"));
  fs::create_symlink(tree.Path("gone"), tree.Path("dangling"));
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(tree.Pattern()));
  std::map<std::string, bool> expected = {{".", true},        {"..", true},      {"target", true}, {"file.c", false},
                                          {"to-folder", true}, {"to-file", false}, {"dangling", false}};
  EXPECT_EQ(ListAll(finder), expected);
}

TEST(FileFind, ListsANameThatIsNotUtf8SoThatItsPathLeadsBackToIt) {
  CTempTree tree;
  tree.AddFile("caf\xe9.c", "");  // Latin-1, not UTF-8
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(tree.Pattern()));
  // The byte 0xE9 cannot be decoded here and appears as 0xDC00 + 0xE9 = 0xDCE9.
  ASSERT_TRUE(FindEntry(finder, u"caf\xdce9.c"));
  EXPECT_EQ(AfxPathToNative(finder.GetFilePath()).c_str(), tree.Path("caf\xe9.c").native());
}
#endif

}  // namespace
