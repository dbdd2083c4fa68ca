// Which folder a worker of the parallel walk lists next. Each worker has a stack of folders whose
// next chunk waits: it takes its own newest (depth first, as the merge goes), and when its stack is
// empty it takes another worker's oldest, the biggest piece of work left there. Two limits hold
// listings back: the bound on work listed ahead of the merge, which keeps memory flat however big
// the tree, and the handle budget, so that no open fails for want of a handle. Neither ever holds
// back what the merge is waiting for. A worker with nothing to list helps measure the files of a
// chunk another has listed, so that a folder of a few big files is read on as many threads.
#pragma once

#include "walk/parallel/FolderLister.h"
#include "walk/parallel/HandleBudget.h"
#include "walk/parallel/WalkTree.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// What a worker takes: a folder's next chunk to list, or a listed chunk's files to help measure.
struct CWalkTask {
  CFolderNode* m_pNode = nullptr;
  CChunkDraft* m_pDraft = nullptr;  // with a hold of the taker's on it
  explicit operator bool() const { return m_pNode != nullptr || m_pDraft != nullptr; }
};

class CWalkScheduler {
 public:
  // Work listed and not yet merged, at most, beyond what the merge waits for. A chunk weighs its
  // steps: in a count that tells each file, every file told is one. quarvel-loc tells the files
  // whose language only their name or first line gives: on the kernel tree (18,000 told of 80,000
  // entries) a bound of 8192 held 15 workers to the pace of the merge, 1.9 s against 0.25 s.
  enum : uint64_t { AHEAD_LIMIT = 32768 };

  CWalkScheduler(int nWorkers, CHandleBudget& budget);

  // Folders whose next chunk waits, put on a worker's stack; the last one is taken first.
  void Push(int iWorker, CFolderNode* const* ppNodes, size_t nNodes);
  // The next folder for the worker, whose handles are in nTable, to list, or else a chunk to help
  // measure, waiting until there is one; nothing once the count has stopped. A folder not yet
  // started has a place in the handle budget when taken; one started is listed on only in the
  // table its listing is in.
  CWalkTask Take(int iWorker, int nTable);
  // A chunk whose files others may help measure; the scheduler holds it until it is withdrawn.
  void AskForHelp(CChunkDraft* pDraft);
  // No more help is wanted: its files are all taken. Gives the scheduler's hold back.
  void WithdrawHelp(CChunkDraft* pDraft);
  // The worker has a table of handles of its own, whose budget is its own from now on: a folder it
  // takes that has not started is entered in its table. Before it takes any.
  void GiveOwnBudget(int iWorker, CHandleBudget& budget);
  // A folder's handle has closed, in the budget it held its place in.
  void LetGoFolder(CHandleBudget& budget);
  // How many workers wait for work now; read without the lock, by workers that could share theirs.
  const std::atomic<int>& IdleWorkers() const { return m_nIdle; }
  void Stop();

  // The merge's side. Published chunks weigh on the bound until merged.
  void Published(uint64_t nWeight) { m_nAhead += nWeight; }
  void Merged(uint64_t nWeight);
  // The folder the merge is waiting for, or nullptr when it waits no longer.
  void MergeWaitsFor(CFolderNode* pNode);

 private:
  typedef std::unique_lock<std::mutex> Lock;
  typedef std::deque<CFolderNode*, CAfxAllocator<CFolderNode*>> Stack;

  CFolderNode* TakeRunnable(int iWorker, int nTable);
  BOOL IsRunnable(const CFolderNode& node, const CHandleBudget& budget) const;
  BOOL IsOnMergePath(const CFolderNode& node) const;
  void Wake();

  std::mutex m_mutex;
  std::condition_variable m_workReady;  // idle workers wait here
  // Guarded by m_mutex:
  std::vector<Stack, CAfxAllocator<Stack>> m_stacks;  // one per worker
  // Chunks asking for help: at most one a worker, so room is made once and a request never fails.
  std::vector<CChunkDraft*, CAfxAllocator<CChunkDraft*>> m_helpWanted;
  // The budget of each worker's table: the one shared budget, or the worker's own.
  std::vector<CHandleBudget*, CAfxAllocator<CHandleBudget*>> m_budgets;
  const CFolderNode* m_pAwaited = nullptr;  // alive while set: the merge clears it before moving on
  BOOL m_bStopped = FALSE;
  std::atomic<int> m_nIdle{0};  // changed under m_mutex
  BOOL m_bHeldBack = FALSE;  // a waiting folder was held back by a limit since the last Wake
  // Added by workers, taken off by the merge; read under m_mutex when deciding.
  std::atomic<uint64_t> m_nAhead{0};
};
