// The count command of the real Quarvel.exe under Wine, through the real folder browser: totals
// of a known tree, Cancel, repeated runs, a drive root, a total past 2^32, and the failure of an
// empty drive root.
#include "CountCli.h"
#include "FixtureTree.h"
#include "HostPath.h"
#include "QuarvelSession.h"
#include "Screenshot.h"
#include "Wait.h"
#include "WindowQuery.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

constexpr int kC = 1001, kCpp = 1002, kH = 1003, kJava = 1004, kCs = 1005, kPy = 1006, kAll = 1007, kSub = 1008;

std::wstring Total(long long nTotal) { return L"Total Line Count : " + std::to_wstring(nTotal); }

// Each file adds its lines plus one; folders, "." and ".." add nothing.
void FillKnownTree(const CFixtureTree& tree) {
  tree.AddFile("main.c", 10);        // 11
  tree.AddFile("util.h", 4);         // 5
  tree.AddFile("app.cpp", 7);        // 8
  tree.AddFile("Big.CPP", 2);        // 3, never matches ".cpp"
  tree.AddFile("notes.txt", 3);      // 4, only with "*.*"
  tree.AddFile("tool.py", 5);        // 6
  tree.AddFile("sub/lib.c", 20);     // 21
  tree.AddFile("sub/Main.java", 6);  // 7
  tree.AddFile("sub/x.cs", 2);       // 3
  tree.AddFile("sub/deep/x.h", 1);   // 2
}

// The spare drive that with-spare-drive.sh linked to an empty folder. Wine finds its files
// through the link at once, but lists the drive (GetLogicalDrives, so My Computer in the
// browser) only once it is defined, which this object does for its life.
class CSpareDrive {
 public:
  CSpareDrive() : m_strDrive(HostPathFromEnvironment("QUARVEL_SPARE_DRIVE")) {
    const std::wstring strFolder = HostPathFromEnvironment("QUARVEL_SPARE_DRIVE_FOLDER");
    if (!::DefineDosDeviceW(0, m_strDrive.c_str(), strFolder.c_str()))
      throw std::runtime_error("DefineDosDeviceW failed, error " + std::to_string(::GetLastError()));
  }
  ~CSpareDrive() { ::DefineDosDeviceW(DDD_REMOVE_DEFINITION, m_strDrive.c_str(), nullptr); }
  CSpareDrive(const CSpareDrive&) = delete;
  CSpareDrive& operator=(const CSpareDrive&) = delete;

  std::wstring Root() const { return m_strDrive + L"\\"; }

 private:
  std::wstring m_strDrive;
};

// Ticks the boxes, counts strFolder through the browser and expects the total in a message box
// with the program's title, an icon and OK alone.
void ExpectCount(const CQuarvelSession& session, const std::set<int>& boxes, const std::wstring& strFolder,
                 long long nTotal, const wchar_t* pszScreenshot = nullptr) {
  session.TickExactly(boxes);
  std::string strWhy;
  std::optional<CCountOutcome> outcome = CountFolder(session, strFolder, &strWhy, pszScreenshot);
  ASSERT_TRUE(outcome.has_value()) << strWhy;
  EXPECT_EQ(Narrow(outcome->strText), Narrow(Total(nTotal)));
  EXPECT_EQ(Narrow(outcome->strCaption), "Quarvel");
  EXPECT_TRUE(outcome->bIcon);
  EXPECT_EQ(outcome->strButtons, "1");
  EXPECT_TRUE(outcome->bMainDisabled);
  EXPECT_TRUE(session.WaitUntilBack());
}

struct CCountCase {
  const char* pszName;
  std::set<int> boxes;
  long long nTotal;
};

class KnownTree : public testing::TestWithParam<CCountCase> {};

TEST_P(KnownTree, ShowsTheTotalOfTheTickedBoxesAsTheCounterDoes) {
  CFixtureTree tree;
  FillKnownTree(tree);
  CQuarvelSession session;
  ExpectCount(session, GetParam().boxes, tree.Folder(), GetParam().nTotal);
  EXPECT_EQ(Narrow(RunQuarvelCount(CountArguments(GetParam().boxes, tree.Folder()))), Narrow(Total(GetParam().nTotal)));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, KnownTree,
    testing::Values(CCountCase{"C", {kC}, 11}, CCountCase{"CWithSubfolders", {kC, kSub}, 32},
                    CCountCase{"CAndHWithSubfolders", {kC, kH, kSub}, 39}, CCountCase{"CppIsCaseExact", {kCpp}, 8},
                    CCountCase{"JavaAndCsBelowOnly", {kJava, kCs}, 0},
                    CCountCase{"JavaAndCsWithSubfolders", {kJava, kCs, kSub}, 10}, CCountCase{"Py", {kPy}, 6},
                    CCountCase{"NoBoxTicked", {}, 0}, CCountCase{"OnlySubfolders", {kSub}, 0},
                    CCountCase{"AllFiles", {kAll}, 37}, CCountCase{"AllFilesAndCOnce", {kAll, kC}, 37},
                    CCountCase{"AllFilesWithSubfolders", {kAll, kSub}, 70}),
    [](const testing::TestParamInfo<CCountCase>& info) { return info.param.pszName; });

TEST(Count, ShowsTheExclamationBoxWithTheProgramsTitle) {
  CFixtureTree tree;
  FillKnownTree(tree);
  CQuarvelSession session;
  // Which icon the box carries only a picture shows: total-box.png.
  ExpectCount(session, {kC, kH, kSub}, tree.Folder(), 39, L"total-box");
}

TEST(Count, CancelShowsNothingAndLeavesTheBoxes) {
  CQuarvelSession session;
  session.TickExactly({kC, kSub});
  std::optional<CFolderBrowser> browser = session.OpenBrowser();
  ASSERT_TRUE(browser.has_value());
  EXPECT_EQ(Narrow(browser->Title()), "솔루션 폴더를 선택하세요");
  EXPECT_FALSE(::IsWindowEnabled(session.Main()));
  SaveScreenshot(browser->Window(), L"folder-browser");
  browser->Cancel();
  EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(browser->Window()); }));
  EXPECT_TRUE(session.WaitUntilBack());
  for (int nId = kFirstBoxId; nId <= kLastBoxId; ++nId)
    EXPECT_EQ(session.IsTicked(nId), nId == kC || nId == kSub) << nId;
}

TEST(Count, TwoRunsInARowShowTheSameTotal) {
  CFixtureTree tree;
  FillKnownTree(tree);
  CQuarvelSession session;
  for (int nRun = 1; nRun <= 2; ++nRun) {
    SCOPED_TRACE("run " + std::to_string(nRun));
    ExpectCount(session, {kC, kSub}, tree.Folder(), 32);
  }
}

TEST(Count, BoxesChangedBeforeACancelledBrowseAreUsedByTheNextRun) {
  CFixtureTree tree;
  FillKnownTree(tree);
  CQuarvelSession session;
  ExpectCount(session, {kC}, tree.Folder(), 11);
  session.TickExactly({kH, kSub});
  std::optional<CFolderBrowser> browser = session.OpenBrowser();
  ASSERT_TRUE(browser.has_value());
  browser->Cancel();
  ASSERT_TRUE(session.WaitUntilBack());
  // The next run takes the boxes as they stand: *.h with subfolders.
  ExpectCount(session, {kH, kSub}, tree.Folder(), 7);
}

TEST(DriveRoot, IsCountedThroughItsDoubleBackslashPattern) {
  const CSpareDrive drive;
  const std::wstring strDrive = drive.Root();
  CFixtureTree tree(strDrive, true);
  tree.AddFile("a.c", 3);          // 4
  tree.AddFile("src/b.c", 2);      // 3
  tree.AddFile("src/c.h", 9);      // 10
  tree.AddFile("readme.txt", 1);   // 2, only with "*.*"
  CQuarvelSession session;
  ExpectCount(session, {kC, kH, kSub}, strDrive, 17);
  ExpectCount(session, {kAll, kSub}, strDrive, 19);
  EXPECT_EQ(Narrow(RunQuarvelCount(CountArguments({kC, kH, kSub}, strDrive))), Narrow(Total(17)));
}

// A total past 2^32, made cheaply: 45 names of one file of 100 MiB of line feeds, each adding
// 104857601, 4718592045 in all. The dialog's message and the counter's digits must both carry
// 64 bits; 32 would show 423624749.
TEST(DriveRoot, ATotalPast32BitsIsShownWholeByTheDialogAndTheCounter) {
  const CSpareDrive drive;
  const std::wstring strDrive = drive.Root();
  CFixtureTree tree(strDrive, true);
  const size_t nBytes = 100u << 20;
  const int nNames = 45;
  tree.AddLineFeeds("lf00.c", nBytes);
  for (int i = 1; i < nNames; ++i) tree.AddHardLink("lf" + std::to_string(i / 10) + std::to_string(i % 10) + ".c", "lf00.c");
  const long long nTotal = nNames * (static_cast<long long>(nBytes) + 1);
  ASSERT_GT(nTotal, 1LL << 32);
  CQuarvelSession session;
  ExpectCount(session, {kC}, strDrive, nTotal);
  // The counter's default, several jobs: two of them may reach this one file by two names at once.
  EXPECT_EQ(Narrow(RunQuarvelCount(CountArguments({kC}, strDrive))), Narrow(Total(nTotal)));
}

// An empty drive root lists no entry at all, not even "." and "..": with "*.*" the missing
// entry's path is asked for and the count ends.
TEST(DriveRoot, EmptyWithAllFilesEndsTheCountWithAStopBoxAndTheButtonCountsAgain) {
  const CSpareDrive drive;
  const std::wstring strDrive = drive.Root();
  CFixtureTree tree(strDrive, true);
  CQuarvelSession session;
  session.TickExactly({kAll, kSub});
  std::string strWhy;
  // Which icon the box carries only a picture shows: invalid-argument-box.png.
  std::optional<CCountOutcome> outcome = CountFolder(session, strDrive, &strWhy, L"invalid-argument-box");
  ASSERT_TRUE(outcome.has_value()) << strWhy;
  EXPECT_EQ(Narrow(outcome->strText), "An invalid argument was encountered.");
  EXPECT_EQ(Narrow(outcome->strCaption), "Quarvel");
  EXPECT_TRUE(outcome->bIcon);
  EXPECT_EQ(outcome->strButtons, "1");
  EXPECT_TRUE(outcome->bMainDisabled);
  // No total box follows the failure.
  EXPECT_TRUE(session.WaitUntilBack());
  EXPECT_TRUE(session.IsTicked(kAll));
  // Only extension boxes: the same empty root passes silently.
  ExpectCount(session, {kC}, strDrive, 0);
  tree.AddFile("again.c", 4);
  ExpectCount(session, {kAll, kSub}, strDrive, 5);
}

}  // namespace
