// The parallel walk's opens: one file reached under many names, and files another program holds.
#include "OtherProcess.h"
#include "ParallelWalk.h"
#include "TempTree.h"

#include <gtest/gtest.h>


namespace {

std::string ParallelOutcome(const ScanOptions& options, const CString& strPattern, int nJobs) {
  return CountOutcome([&](LONGLONG* pTotal) {
    CCountRequest request(options);
    CCountResult result;
    CountTreeInParallel(request, strPattern, nJobs, result);
    *pTotal = result.m_sums.Total();
  });
}

// A file of 20,000 lines under 25 names, and one of 3 lines under 5 names that another program
// holds: the held names add 0 however many jobs count, every other name its amount.
TEST(ParallelWalk, JobsNeverKeepEachOtherOutButAnotherProgramStillDoes) {
  CTempTree tree;
  fs::path big = tree.AddFile("big.c", Lines(20000));
  for (int i = 0; i < 24; ++i) fs::create_hard_link(big, tree.Path("big" + std::to_string(i) + ".c"));
  fs::path held = tree.AddFile("sub/held.c", Lines(3));
  for (int i = 0; i < 4; ++i) fs::create_hard_link(held, tree.Path("sub/held" + std::to_string(i) + ".c"));
  tree.AddFile("sub/free.c", Lines(6));
  const std::string strAll = "total " + std::to_string(25 * 20001 + 5 * 4 + 7);
  const std::string strHeld = "total " + std::to_string(25 * 20001 + 7);
  EXPECT_EQ(WalkOutcome(Options("c sub"), tree.Pattern()), strAll);
  for (int nJobs : {1, 2, 8}) {
    EXPECT_EQ(ParallelOutcome(Options("c sub"), tree.Pattern(), nJobs), strAll) << nJobs << " jobs";
  }
  CFileHeldOpen hold(held);
  // Repeated, so that jobs meeting on one file at once are met often enough to catch a race.
  for (int nRound = 0; nRound < 20; ++nRound) {
    for (int nJobs : {2, 8}) {
      ASSERT_EQ(ParallelOutcome(Options("c sub"), tree.Pattern(), nJobs), strHeld) << nJobs << " jobs";
    }
  }
  EXPECT_EQ(WalkOutcome(Options("c sub"), tree.Pattern()), strHeld);
}

}  // namespace
