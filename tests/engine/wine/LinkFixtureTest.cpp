// The tree of with-link-fixture.sh, on the drive it maps:
//   top.c (adds 1), a/mid.c (2), a/b/low.c (4), side/other.c (8), fifo.c (a FIFO),
//   a/b/up -> the drive's root, a/b/again -> a, a/b/side -> side,
//   side/hard.c (a hard link to other.c) and side/soft.c -> other.c (each 8 more).
#include "CountOutcome.h"
#include "lines/FileLines.h"
#include "TempTree.h"
#include "afxfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

CString LinkDrive() {
  const wchar_t* pszDrive = _wgetenv(L"QUARVEL_LINK_DRIVE");
  if (pszDrive == nullptr) throw std::runtime_error("QUARVEL_LINK_DRIVE is not set: run through with-link-fixture.sh");
  return pszDrive;
}

struct LinkWalkCase {
  const char* pszOptions;
  const char* pszOutcome;
};

class LinkWalkTest : public ::testing::TestWithParam<LinkWalkCase> {};

// Each link back up the tree leads to a folder on the current path and is passed over; the link
// to side is followed, so side's three names of other.c count twice; on every walk, whose jobs
// wait for each other's exclusive opens of the one file.
TEST_P(LinkWalkTest, TheDriveRootIsWalkedAndNoFolderIsEnteredTwiceOnOnePath) {
  for (int nRun = 0; nRun < 5; ++nRun) {
    EXPECT_EQ(EveryWalkOutcome(Options(GetParam().pszOptions), LinkDrive() + L"\\\\*.*"), GetParam().pszOutcome);
  }
}

INSTANTIATE_TEST_SUITE_P(Options, LinkWalkTest,
                         ::testing::Values(LinkWalkCase{"c", "total 1"}, LinkWalkCase{"c sub", "total 55"},
                                           LinkWalkCase{"all sub", "total 55"}));

TEST(LinkFixture, TheRootOfADrivePatternWithTwoSeparatorsHasOne) {
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(LinkDrive() + L"\\\\*.*"));
  EXPECT_EQ(Narrow(finder.GetRoot()), Narrow(LinkDrive() + L"\\"));
  std::map<std::string, std::string> paths;
  BOOL bMore;
  do {
    bMore = finder.FindNextFile();
    paths[Narrow(finder.GetFileName())] = Narrow(finder.GetFilePath());
  } while (bMore);
  // A drive's root lists no "." or "..".
  std::string root = Narrow(LinkDrive()) + "\\";
  std::map<std::string, std::string> expected = {
      {"a", root + "a"}, {"fifo.c", root + "fifo.c"}, {"side", root + "side"}, {"top.c", root + "top.c"}};
  EXPECT_EQ(paths, expected);
}

TEST(LinkFixture, ALinkToAFolderIsAFolder) {
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(LinkDrive() + L"\\a\\b\\*.*"));
  std::map<std::string, bool> folders;
  BOOL bMore;
  do {
    bMore = finder.FindNextFile();
    folders[Narrow(finder.GetFileName())] = finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY) != 0;
  } while (bMore);
  std::map<std::string, bool> expected = {{".", true},     {"..", true},  {"again", true},
                                          {"low.c", false}, {"side", true}, {"up", true}};
  EXPECT_EQ(folders, expected);
}

TEST(LinkFixture, AFifoAddsNothingAndNeverBlocks) {
  EXPECT_EQ(CFileLineCounter().Measure(LinkDrive() + L"\\fifo.c").m_nAmount, 0);
  EXPECT_EQ(CFileLineCounter().Measure(LinkDrive() + L"\\top.c").m_nAmount, 1);
}

}  // namespace
