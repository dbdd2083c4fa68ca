// The parallel walk's parts on their own: which folder the scheduler hands out and what holds one
// back, the handle budget against the handles free, and the merge's verdict on a kept failure.
#include "walk/parallel/HandleBudget.h"
#include "TempTree.h"
#include "walk/parallel/WalkMerge.h"
#include "walk/parallel/WalkScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <fstream>
#include <memory>
#include <thread>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

const int SHARED_TABLE = 0;  // the process's table of handles, which every worker opens in

// Folders below one top folder, made as a worker's listing would make them; none is listed.
class CFolders {
 public:
  CFolderNode& Top() { return m_top; }
  CFolderNode* Add() {
    std::string name = "f" + std::to_string(m_folders.size());
    CString strFolder = _T("top") + CString(AFX_PATH_SEP, 1) + CString(name.begin(), name.end());
    m_folders.push_back(std::make_unique<CFolderNode>(&m_top, strFolder, MakeSearchPattern(strFolder), CString()));
    return m_folders.back().get();
  }

 private:
  CFolderNode m_top{nullptr, _T("top"), MakeSearchPattern(_T("top")), CString()};
  std::deque<std::unique_ptr<CFolderNode>> m_folders;
};

// A chunk of two files that asks for help: a worker with no folder it may list takes it instead,
// which tells, without waiting, that the folders on the stacks are held back.
class CHelpWanted {
 public:
  CHelpWanted(CWalkScheduler& scheduler, CFolderNode& node) : m_scheduler(scheduler), m_draft(node, TRUE) {
    for (int i = 0; i < 2; ++i) m_draft.m_files.push_back({KIND_C, _T("f.c"), CListedEntry(), 0, CFileMeasure(), nullptr});
    m_scheduler.AskForHelp(&m_draft);
  }
  ~CHelpWanted() { m_scheduler.WithdrawHelp(&m_draft); }

  // What the worker took: the folder, or "help" when it found none it may list.
  std::string Taken(int iWorker, const CFolderNode* pFolder) {
    CWalkTask task = m_scheduler.Take(iWorker, SHARED_TABLE);
    if (task.m_pDraft == &m_draft) {
      --m_draft.m_nHolders;  // the helper is done at once
      return "help";
    }
    return task.m_pNode == pFolder ? "the folder" : "another folder";
  }

 private:
  CWalkScheduler& m_scheduler;
  CChunkDraft m_draft;
};

TEST(WalkScheduler, AWorkerTakesItsOwnNewestFolderFirstAndAnothersOldest) {
  CHandleBudget budget(2);
  ASSERT_EQ(budget.Workers(), 2);
  CWalkScheduler scheduler(2, budget);
  CFolders folders;
  CFolderNode* pushed[] = {folders.Add(), folders.Add(), folders.Add(), folders.Add()};
  scheduler.Push(0, pushed, 4);
  EXPECT_EQ(scheduler.Take(0, SHARED_TABLE).m_pNode, pushed[3]);
  EXPECT_EQ(scheduler.Take(1, SHARED_TABLE).m_pNode, pushed[0]);
  EXPECT_EQ(scheduler.Take(1, SHARED_TABLE).m_pNode, pushed[1]);
  CFolderNode* pOwn = folders.Add();
  scheduler.Push(1, &pOwn, 1);
  EXPECT_EQ(scheduler.Take(1, SHARED_TABLE).m_pNode, pOwn);
  EXPECT_EQ(scheduler.Take(0, SHARED_TABLE).m_pNode, pushed[2]);
}

// A folder whose listing is open is listed on only in the table of handles it was opened in;
// before it starts, any worker may take it.
TEST(WalkScheduler, AStartedFolderIsTakenOnlyByAWorkerOfItsTable) {
  CHandleBudget budget(2);
  ASSERT_EQ(budget.Workers(), 2);
  CWalkScheduler scheduler(2, budget);
  CFolders folders;
  CFolderNode* pNotStarted = folders.Add();
  CFolderNode* pStarted = folders.Add();
  pStarted->m_bStarted = TRUE;
  pStarted->m_nTable = 1;
  CFolderNode* pushed[] = {pStarted, pNotStarted};
  scheduler.Push(0, pushed, 2);
  EXPECT_EQ(scheduler.Take(1, 2).m_pNode, pNotStarted);
  CHelpWanted help(scheduler, folders.Top());
  EXPECT_EQ(help.Taken(1, pStarted), "help");
  EXPECT_EQ(scheduler.Take(0, 1).m_pNode, pStarted);
}

// Fills the handle budget with folders that start their listings, up to the one the budget holds
// back, which is returned still on the worker's stack.
CFolderNode* FillTheBudget(CWalkScheduler& scheduler, CFolders& folders, CHelpWanted& help) {
  for (int n = 0; n <= 1024; ++n) {
    CFolderNode* pFolder = folders.Add();
    scheduler.Push(0, &pFolder, 1);
    std::string taken = help.Taken(0, pFolder);
    if (taken == "help") return pFolder;
    EXPECT_EQ(taken, "the folder");
  }
  ADD_FAILURE() << "the budget held no folder back";
  return nullptr;
}

// A folder held back by the handle budget, by the bound on work ahead of the merge, or by both at
// once, goes on as soon as the merge waits for it: the budget keeps a place for it.
TEST(WalkScheduler, TheFolderTheMergeWaitsForGoesOnWhatHoldsOthersBack) {
  for (bool bBudgetFull : {true, false}) {
    for (bool bBoundReached : {true, false}) {
      if (!bBudgetFull && !bBoundReached) continue;
      SCOPED_TRACE(std::string(bBudgetFull ? "budget full " : "") + (bBoundReached ? "bound reached" : ""));
      CHandleBudget budget(1);
      CWalkScheduler scheduler(1, budget);
      CFolders folders;
      CHelpWanted help(scheduler, folders.Top());
      CFolderNode* pHeld = bBudgetFull ? FillTheBudget(scheduler, folders, help) : folders.Add();
      ASSERT_NE(pHeld, nullptr);
      if (bBoundReached) scheduler.Published(CWalkScheduler::AHEAD_LIMIT);
      if (!bBudgetFull) scheduler.Push(0, &pHeld, 1);
      CFolderNode* pOther = folders.Add();
      scheduler.Push(0, &pOther, 1);
      EXPECT_EQ(help.Taken(0, pOther), "help");
      scheduler.MergeWaitsFor(pHeld);
      EXPECT_EQ(help.Taken(0, pHeld), "the folder");
      scheduler.MergeWaitsFor(nullptr);
      EXPECT_EQ(help.Taken(0, pOther), "help");
    }
  }
}

// A chunk with no step still weighs on the bound: folders with nothing counted in them cannot be
// listed ahead of the merge without end.
TEST(WalkScheduler, EmptyChunksWeighOnTheBoundOnWorkAhead) {
  CHandleBudget budget(1);
  CWalkScheduler scheduler(1, budget);
  CFolders folders;
  CHelpWanted help(scheduler, folders.Top());
  CChunk empty;
  for (uint64_t i = 0; i < CWalkScheduler::AHEAD_LIMIT; ++i) scheduler.Published(empty.Weight());
  CFolderNode* pFolder = folders.Add();
  scheduler.Push(0, &pFolder, 1);
  EXPECT_EQ(help.Taken(0, pFolder), "help");
  scheduler.Merged(empty.Weight());
  EXPECT_EQ(help.Taken(0, pFolder), "the folder");
}

// A kept failure ends the count with keep-going too when it is running out of memory: the walk
// could not keep its books; any other is told and passed.
TEST(WalkMerge, AKeptFailureOfMemoryEndsTheCountEvenWithKeepGoing) {
  for (bool bMemory : {true, false}) {
    CHandleBudget budget(1);
    CWalkScheduler scheduler(1, budget);
    CCountRequest request{ScanOptions()};
    request.m_bKeepGoing = TRUE;
    CCountResult result;
    CWalkMerge merge(scheduler, request, result, nullptr);
    CFolders folders;
    std::unique_ptr<CChunk> pChunk(new CChunk);
    pChunk->m_bLast = TRUE;
    pChunk->m_steps.emplace_back();
    pChunk->m_steps.back().m_pFailure.reset(new CKeptFailure);
    CException* pError = nullptr;
    try {
      if (bMemory) AfxThrowMemoryException();
      AfxThrowFileException(CFileException::genericException, 5, _T("f.c"));
    } catch (CException* e) {
      pError = e;
    }
    pChunk->m_steps.back().m_pFailure->m_pError.reset(pError);
    merge.Publish(folders.Top(), std::move(pChunk));
    CExceptionPtr pEnd = merge.Run(folders.Top());
    EXPECT_EQ(pEnd.get(), bMemory ? pError : nullptr);
    EXPECT_EQ(result.m_nFailures, bMemory ? 0 : 1);
  }
}

#ifndef _WIN32
// The state of a thread of this process, as the system tells it: 'S' while it sleeps.
char ThreadState(long nThread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(nThread) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t at = text.rfind(')');
  return at != std::string::npos && at + 2 < text.size() ? text[at + 2] : '?';
}

// An idle worker, asleep for want of work, wakes when a chunk asks for help with its files.
TEST(WalkScheduler, AChunkThatAsksForHelpWakesAnIdleWorker) {
  CHandleBudget budget(2);
  CWalkScheduler scheduler(2, budget);
  CFolders folders;
  std::atomic<long> nThread{0};
  CWalkTask taken;
  std::thread idle([&] {
    nThread = syscall(SYS_gettid);
    taken = scheduler.Take(1, SHARED_TABLE);
  });
  while (nThread == 0 || ThreadState(nThread) != 'S') std::this_thread::yield();
  CChunkDraft draft(folders.Top(), TRUE);
  for (int i = 0; i < 2; ++i) draft.m_files.push_back({KIND_C, _T("f.c"), CListedEntry(), 0, CFileMeasure(), nullptr});
  scheduler.AskForHelp(&draft);
  idle.join();
  EXPECT_EQ(taken.m_pDraft, &draft);
  scheduler.WithdrawHelp(&draft);
}

// Sets the soft limit on open files for its lifetime.
class COpenFileLimit {
 public:
  COpenFileLimit() {
    getrlimit(RLIMIT_NOFILE, &m_old);
    m_nOpen = static_cast<long>(m_old.rlim_cur) - AfxFreeHandleCount();
  }
  ~COpenFileLimit() { setrlimit(RLIMIT_NOFILE, &m_old); }
  void LeaveFree(long nFree) {
    rlimit limit = m_old;
    limit.rlim_cur = static_cast<rlim_t>(m_nOpen + nFree);
    setrlimit(RLIMIT_NOFILE, &limit);
  }

 private:
  rlimit m_old;
  long m_nOpen = 0;  // handles open now
};

// At every number of free handles, the exact one that first leaves room for a worker and a folder
// included: the workers' files and the folders held never need more handles than are free beyond
// the reserve, one folder place is kept for the merge's, and a budget that has room runs a worker.
TEST(HandleBudget, NeverHoldsMoreThanTheFreeHandlesAndRunsWhereAWorkerAndAFolderFit) {
  COpenFileLimit limit;
  for (long nFree = 0; nFree <= 600; ++nFree) {
    limit.LeaveFree(nFree);
    ASSERT_EQ(AfxFreeHandleCount(), nFree);
    long nSpare = nFree - CHandleBudget::RESERVED_HANDLES;
    for (int nJobs : {1, 4, 1024}) {
      SCOPED_TRACE(std::to_string(nFree) + " free, " + std::to_string(nJobs) + " jobs");
      CHandleBudget budget(nJobs);
      int nHeld = 0, nHeldBesideTheMerge = 0;
      while (budget.CanHoldFolder(false)) {
        budget.HoldFolder();
        ++nHeldBesideTheMerge;
      }
      for (nHeld = nHeldBesideTheMerge; budget.CanHoldFolder(true); ++nHeld) budget.HoldFolder();
      if (nSpare < 2) {
        EXPECT_EQ(budget.Workers(), 0);
        continue;
      }
      EXPECT_GE(budget.Workers(), 1);
      EXPECT_LE(budget.Workers(), nJobs);
      EXPECT_GE(nHeld, 1);
      EXPECT_EQ(nHeldBesideTheMerge, nHeld - 1);
      EXPECT_GE(budget.FilesPerWorker(), 1);
      EXPECT_LE(budget.Workers() * budget.FilesPerWorker() + nHeld, nSpare);
    }
  }
}

// The places a budget gives folders, held as a worker takes them, beside the merge's own place.
int PlacesBesideTheMerge(CHandleBudget budget) {
  int nPlaces = 0;
  for (; budget.CanHoldFolder(false); ++nPlaces) budget.HoldFolder();
  return nPlaces;
}

// A worker with a table of handles of its own enters the folders it takes there, so they hold
// places in its own budget: once that is full it is held back, while another worker, whose table
// has room, takes the same folder.
TEST(WalkScheduler, AFolderHoldsAPlaceInTheBudgetOfTheWorkerThatTakesIt) {
  COpenFileLimit limit;
  limit.LeaveFree(CHandleBudget::RESERVED_HANDLES + 6);
  CHandleBudget shared(2), own(1);
  ASSERT_GE(PlacesBesideTheMerge(own), 1);
  CWalkScheduler scheduler(2, shared);
  scheduler.GiveOwnBudget(1, own);
  CFolders folders;
  CHelpWanted help(scheduler, folders.Top());
  int nTaken = 0;
  CFolderNode* pHeld = nullptr;
  for (int n = 0; n <= 1024 && pHeld == nullptr; ++n) {
    CFolderNode* pFolder = folders.Add();
    scheduler.Push(1, &pFolder, 1);
    std::string taken = help.Taken(1, pFolder);
    if (taken == "help") {
      pHeld = pFolder;
      continue;
    }
    EXPECT_EQ(taken, "the folder");
    ++nTaken;
  }
  ASSERT_NE(pHeld, nullptr);
  EXPECT_EQ(nTaken, PlacesBesideTheMerge(CHandleBudget(1)));
  EXPECT_EQ(help.Taken(0, pHeld), "the folder");
}
#endif

}  // namespace
