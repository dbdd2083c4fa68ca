// The parallel walk's opens: one file reached under many names, and files another program holds;
// and the bound on the work its workers run ahead of the merge.
#include "CountOutcome.h"
#include "walk/parallel/FolderLister.h"
#include "walk/parallel/HandleBudget.h"
#include "OtherProcess.h"
#include "PageCache.h"
#include "public/QuarvelEngine.h"
#include "TempTree.h"
#include "walk/parallel/WalkScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// A file of 20,000 lines under 25 names, and one of 3 lines under 5 names that another program
// holds: on Windows the held names add 0 however many jobs count, every other name its amount; on
// POSIX, where a lock keeps no reader out, every name counts.
TEST(ParallelWalk, JobsNeverKeepEachOtherOutButAnotherProgramStillDoes) {
  CTempTree tree;
  fs::path big = tree.AddFile("big.c", Lines(20000));
  for (int i = 0; i < 24; ++i) fs::create_hard_link(big, tree.Path("big" + std::to_string(i) + ".c"));
  fs::path held = tree.AddFile("sub/held.c", Lines(3));
  for (int i = 0; i < 4; ++i) fs::create_hard_link(held, tree.Path("sub/held" + std::to_string(i) + ".c"));
  tree.AddFile("sub/free.c", Lines(6));
  const std::string strAll = "total " + std::to_string(25 * 20001 + 5 * 4 + 7);
#ifdef _WIN32
  const std::string strHeld = "total " + std::to_string(25 * 20001 + 7);
#else
  const std::string strHeld = strAll;
#endif
  EXPECT_EQ(WalkOutcome(Options("c sub"), tree.Pattern()), strAll);
  for (int nJobs : {1, 2, 8}) {
    EXPECT_EQ(ParallelWalkOutcome(Options("c sub"), tree.Pattern(), nJobs), strAll) << nJobs << " jobs";
  }
  CFileHeldOpen hold(held);
  // Repeated, so that jobs meeting on one file at once are met often enough to catch a race.
  for (int nRound = 0; nRound < 20; ++nRound) {
    for (int nJobs : {2, 8}) {
      ASSERT_EQ(ParallelWalkOutcome(Options("c sub"), tree.Pattern(), nJobs), strHeld) << nJobs << " jobs";
    }
  }
  EXPECT_EQ(WalkOutcome(Options("c sub"), tree.Pattern()), strHeld);
}

// An observer that holds the merge up at the first file, as a slow reader of the output would: the
// workers measure on meanwhile, but no further than the bound lets them.
class CStallingObserver : public CWalkObserver {
 public:
  BOOL WantsEachFile() const override { return TRUE; }
  void OnFileCounted(Kind, const CString&, const CFileMeasure&) override {
    if (m_bStalled) return;
    m_bStalled = TRUE;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  void OnProgress(LONGLONG nFiles, LONGLONG) override {
    if (m_bStalled && m_nMeasuredAfterStall < 0) m_nMeasuredAfterStall = nFiles;
  }
  BOOL m_bStalled = FALSE;
  LONGLONG m_nMeasuredAfterStall = -1;
};

TEST(ParallelWalk, WorkersRunNoFurtherAheadOfTheMergeThanTheBound) {
  CTempTree tree;
  const int nFolders = 100, nFiles = 3 * CWalkScheduler::AHEAD_LIMIT / nFolders;  // far more files than the bound
  for (int d = 0; d < nFolders; ++d) {
    for (int f = 0; f < nFiles; ++f) tree.AddFile("d" + std::to_string(d) + "/f" + std::to_string(f) + ".c", "");
  }
  const int nJobs = 4;
  CStallingObserver observer;
  CCountRequest request(Options("c sub"));
  CCountResult result;
  CountTreeInParallel(request, tree.Pattern(), nJobs, result, &observer);
  EXPECT_EQ(result.m_sums.Total(), nFolders * nFiles);
  // Besides the bound, each worker may hold one chunk it has listed and not yet published.
  LONGLONG nMost = CWalkScheduler::AHEAD_LIMIT + nJobs * (CFolderLister::CHUNK_ENTRIES + 1);
  EXPECT_GE(observer.m_nMeasuredAfterStall, 0);
  EXPECT_LE(observer.m_nMeasuredAfterStall, nMost);
}

#ifndef _WIN32
// The threads of this process now, sanitizers' own among them.
int ThreadsNow() {
  int nThreads = 0;
  if (DIR* pDir = ::opendir("/proc/self/task")) {
    while (const dirent* pEntry = ::readdir(pDir)) nThreads += pEntry->d_name[0] != '.';
    ::closedir(pDir);
  }
  return nThreads;
}

// Every file told, in order, and the most threads seen while the count went on.
class CThreadCountingObserver : public CWalkObserver {
 public:
  BOOL WantsEachFile() const override { return TRUE; }
  void OnFileCounted(Kind, const CString& strPath, const CFileMeasure& measure) override {
    m_told += std::to_string(measure.m_nAmount) + " " + Narrow(strPath) + "\n";
  }
  void OnProgress(LONGLONG, LONGLONG) override { m_nMostThreads = std::max(m_nMostThreads, ThreadsNow()); }
  std::string m_told;
  int m_nMostThreads = 0;
};

// The spare workers start once files are seen to come from the device, not the cache, and the
// count tells the same files in the same order as the one-thread walk; on a warm cache they never
// start.
TEST(ParallelWalk, SpareWorkersStartOnAColdCacheAndCountTheSame) {
  CTempTree tree;
  for (int d = 0; d < 40; ++d) {
    for (int f = 0; f < 30; ++f) tree.AddFile("d" + std::to_string(d) + "/f" + std::to_string(f) + ".c", Lines(d + f));
  }
  CCountRequest request(Options("c sub"));
  CThreadCountingObserver one;
  CCountResult oneResult;
  CountTree(request, tree.Pattern(), oneResult, &one);
  const int nJobs = 2, nSpares = 6;
  // The threads of a warm count without spares, a sanitizer's own among them.
  CThreadCountingObserver plain;
  CCountResult plainResult;
  CountTreeInParallel(request, tree.Pattern(), nJobs, plainResult, &plain);
  for (BOOL bCold : {FALSE, TRUE}) {
    if (bCold) DropTreeFromCache(tree.Path(""));
    CThreadCountingObserver observer;
    CCountResult result;
    EXPECT_EQ(CountTreeInParallel(request, tree.Pattern(), nJobs, result, &observer, nSpares), nJobs);
    EXPECT_EQ(result.m_sums.Total(), oneResult.m_sums.Total()) << (bCold ? "cold" : "warm");
    EXPECT_EQ(observer.m_told, one.m_told) << (bCold ? "cold" : "warm");
    if (bCold) EXPECT_GE(observer.m_nMostThreads, plain.m_nMostThreads + nSpares);
    else EXPECT_LE(observer.m_nMostThreads, plain.m_nMostThreads);
  }
}

// The slots of the process's table of handles (FDSize in /proc/self/status).
long HandleTableSize() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "FDSize:") {
      long n = -1;
      status >> n;
      return n;
    }
  }
  return -1;
}

// The table's size at the first progress the count tells.
class CTableSizeObserver : public CWalkObserver {
 public:
  void OnProgress(LONGLONG, LONGLONG) override {
    if (m_nFirstTableSize < 0) m_nFirstTableSize = HandleTableSize();
  }
  long m_nFirstTableSize = -1;
};

// The table grows as handles are opened, and Linux makes every thread of the process wait each
// time: room for all the workers and the folders may hold is made before they start. In a child,
// whose table is only as big as the handles it has open (this process's earlier tests grew its
// own), so that the room is the count's own making.
TEST(ParallelWalk, RoomForTheHandlesTheBudgetGivesIsMadeBeforeTheWorkersStart) {
  CTempTree tree;
  for (int i = 0; i < 20; ++i) tree.AddFile("d" + std::to_string(i % 4) + "/f" + std::to_string(i) + ".c", Lines(i));
  for (int nJobs : {1, 8}) {
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(answer[0]);
      int nLowestFree = ::dup(0);
      ::close(nLowestFree);
      long nTableBefore = HandleTableSize();
      CHandleBudget budget(nJobs);
      rlimit limit;
      ::getrlimit(RLIMIT_NOFILE, &limit);
      long nWanted = std::min<long>(nLowestFree + budget.MostHeld() + CHandleBudget::RESERVED_HANDLES,
                                    static_cast<long>(limit.rlim_cur));
      CTableSizeObserver observer;
      CCountRequest request(Options("c sub"));
      CCountResult result;
      CountTreeInParallel(request, tree.Pattern(), nJobs, result, &observer);
      WriteAll(answer[1], "before " + std::to_string(nTableBefore < nWanted) + ", at first " +
                              std::to_string(observer.m_nFirstTableSize >= nWanted) + ", counted " +
                              std::to_string(result.m_sums.Total()));
      ::_exit(0);
    }
    ::close(answer[1]);
    std::string told = ReadAll(answer[0]);
    ::close(answer[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << nJobs << " jobs";
    // Each file adds one more than its lines: 0 + 1 + ... + 19, and 20.
    EXPECT_EQ(told, "before 1, at first 1, counted " + std::to_string(190 + 20)) << nJobs << " jobs";
  }
}

// An observer that, at the first file told, takes every handle still free, as another part of the
// process might, and gives them back when it goes. It lowers the limit on handles below those in
// use too: a handle a worker lets go of after that cannot be had again, so that every later open
// fails, however the workers and the merge are timed.
class CHandleTaker : public CWalkObserver {
 public:
  ~CHandleTaker() {
    if (m_bTaken) ::setrlimit(RLIMIT_NOFILE, &m_limit);
    for (int fd : m_taken) ::close(fd);
  }
  BOOL WantsEachFile() const override { return TRUE; }
  void OnFileCounted(Kind, const CString&, const CFileMeasure&) override {
    if (m_bTaken) return;
    m_bTaken = TRUE;
    m_taken.reserve(1 << 20);
    for (int fd; (fd = ::dup(0)) >= 0;) m_taken.push_back(fd);
    ::getrlimit(RLIMIT_NOFILE, &m_limit);
    rlimit none = m_limit;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_NOFILE, &none);
  }
  std::vector<int> m_taken;

 private:
  BOOL m_bTaken = FALSE;
  rlimit m_limit{};
};

// Files the workers open once the handles have run out: the count ends for want of handles rather
// than count those files as ones that cannot be opened. Far more files than the bound on work
// ahead of the merge, so that most are opened after the first is told.
TEST(ParallelWalk, AFileOpenRefusedForWantOfHandlesEndsTheCount) {
  CTempTree tree;
  const int nFiles = 4 * CWalkScheduler::AHEAD_LIMIT;
  for (int i = 0; i < nFiles; ++i) tree.AddFile("many/f" + std::to_string(i) + ".c", "");
  for (int nJobs : {2, 8}) {
    CHandleTaker taker;
    CCountRequest request(Options("c sub"));
    CCountResult result;
    std::string outcome = CountOutcome([&](LONGLONG* pTotal) {
      CountTreeInParallel(request, tree.Pattern(), nJobs, result, &taker);
      *pTotal = result.m_sums.Total();
    });
    EXPECT_FALSE(taker.m_taken.empty());
    EXPECT_EQ(outcome.rfind("CFileException " + Narrow(tree.Folder("many")), 0), 0u) << nJobs << " jobs: " << outcome;
  }
}
#endif

}  // namespace
