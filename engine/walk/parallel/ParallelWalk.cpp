#include "public/QuarvelEngine.h"

#include "walk/parallel/FolderLister.h"
#include "walk/parallel/HandleBudget.h"
#include "walk/parallel/WalkMerge.h"
#include "walk/parallel/WalkScheduler.h"
#include "walk/parallel/WorkerOpens.h"
#include "afxfile.h"
#include "afxthread.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

// Memory kept from the threads while they start, for the count's own books. In a 32-bit Windows
// process, whose threads fill its 2 GiB long before 1024 start, 16 MB ran out now and then for
// the books of the 460 workers that did.
const size_t SET_ASIDE = 32 << 20;

// The workers, the scheduler that hands them folders and the merge that takes their chunks.
class CParallelCount {
 public:
  CParallelCount(const CCountRequest& request, CCountResult& result, CWalkObserver* pObserver, int nJobs,
                 int nSpareJobs)
      : m_rules(request), m_budget(nJobs + nSpareJobs), m_scheduler(m_budget.Workers(), m_budget),
        m_merge(m_scheduler, request, result, pObserver),
        m_pEachFile(pObserver != nullptr && pObserver->WantsEachFile() ? pObserver : nullptr),
        m_bTellPassedOver(pObserver != nullptr && pObserver->WantsPassedOver()),
        m_nFirstWorkers(std::min(nJobs, m_budget.Workers())), m_threads([this] { RunWorker(); }) {}
  ~CParallelCount() { Stop(); }
  CParallelCount(const CParallelCount&) = delete;
  CParallelCount& operator=(const CParallelCount&) = delete;

  // The number of workers that ran; 0 when none could start, and nothing was counted.
  int Run(const CString& strPattern);

 private:
  // The number of workers that started.
  int StartWorkers();
  void StartSpares();
  void StartUpTo(int nWorkers);
  void RunWorker();
  void Work(int iWorker, CFileLineCounter& counter);
  void ListChunk(int iWorker, CFolderLister& lister, CFolderNode& node);
  void Share(CFolderLister& lister, CChunkDraft& draft);
  void Complete(CFolderLister& lister, CChunkDraft& draft);
  void HandOver(int iWorker, CFolderNode& node, const CChunkDraft& draft);
  void LetGoOfHandle(CFolderNode& node);
  // A worker could not keep the count's books: the count ends, and the merge raises what broke it.
  void Break(CExceptionPtr pError);
  void BreakForMemory();
  void Stop();

  CEntryRules m_rules;
  CHandleBudget m_budget;
  CWalkScheduler m_scheduler;
  CWalkMerge m_merge;
  CVolumeAnswers m_volumes;
  CWorkerOpens m_opens;
  const CWalkObserver* const m_pEachFile;
  const BOOL m_bTellPassedOver;
  const int m_nFirstWorkers;  // started at once; the rest of the budget's workers are spares
  CSpareWorkers m_spares{[this] { StartSpares(); }};
  std::unique_ptr<CFolderNode> m_pTop;

  // The threads are started one at a time, by the count's thread and by the worker that starts
  // the spares. Guarded by m_startMutex:
  std::mutex m_startMutex;
  int m_nWorkers = 0;
  BOOL m_bStopping = FALSE;  // no spare starts any more
  // Held while the first workers start where they must wait until all have.
  std::mutex m_startGate;
  // Made before each worker starts, by the thread that starts it; each worker takes its own as it
  // starts. Guarded by m_countersMutex:
  std::mutex m_countersMutex;
  std::vector<std::unique_ptr<CFileLineCounter>, CAfxAllocator<std::unique_ptr<CFileLineCounter>>> m_counters;
  size_t m_nCountersTaken = 0;

  CWorkerThreads m_threads;  // ends before what its threads use
};

int CParallelCount::Run(const CString& strPattern) {
  CString strFolder = AfxFolderOfPattern(strPattern);
  m_rules.StartAt(strFolder);
  m_pTop.reset(new (std::nothrow) CFolderNode(nullptr, strFolder, strPattern, CString()));
  if (!m_pTop) AfxThrowMemoryException();
  if (m_nFirstWorkers == 0) return 0;  // the handles leave room for none
  CFolderNode* pTop = m_pTop.get();
  m_scheduler.Push(0, &pTop, 1);  // for the first worker, which lists it while the others start
  int nStarted = StartWorkers();
  if (nStarted == 0) return 0;
  CExceptionPtr pEnd;
  try {
    pEnd = m_merge.Run(*m_pTop);
  } catch (CException*) {
    Stop();
    throw;
  }
  Stop();
  if (pEnd) throw pEnd.release();
  return nStarted;
}

// As many as asked and the handles allow, while memory for a read buffer and a thread lasts: what
// cannot be had is no failure, the count goes on with fewer. Memory for the count's own books is
// set aside first, so that the threads cannot take it all, and room for the handles they may hold.
// Each worker starts working as soon as it runs, while the next start (15 starts took 3 ms), unless
// the address space is limited: the books that workers keep then could find it full of the stacks
// of those that start after them, so they wait until the set-aside goes back.
int CParallelCount::StartWorkers() {
  std::unique_ptr<char[]> pSetAside(new (std::nothrow) char[SET_ASIDE]);
  if (!pSetAside) return 0;
  CWorkerThreads::ShareMemoryArenasUnderALimit();
  AfxMakeRoomForHandles(m_budget.MostHeld() + CHandleBudget::RESERVED_HANDLES);
  m_counters.reserve(static_cast<size_t>(m_budget.Workers()));  // before any worker runs
  std::unique_lock<std::mutex> gate(m_startGate, std::defer_lock);
  if (CWorkerThreads::IsAddressSpaceLimited()) gate.lock();
  std::lock_guard<std::mutex> lock(m_startMutex);
  StartUpTo(m_nFirstWorkers);
  return m_nWorkers;  // before any spare can start: their starter waits for m_startMutex
}

// Called by the worker that saw the cache miss; what cannot start, for want of memory too, is no
// failure here either: the count goes on with the workers it has.
void CParallelCount::StartSpares() {
  std::lock_guard<std::mutex> lock(m_startMutex);
  if (m_bStopping) return;
  try {
    StartUpTo(m_budget.Workers());
  } catch (CException* e) {
    CExceptionPtr gone(e);
  }
}

// With m_startMutex held.
void CParallelCount::StartUpTo(int nWorkers) {
  while (m_nWorkers < nWorkers) {
    std::unique_ptr<CFileLineCounter> pCounter;
    try {
      pCounter.reset(new (std::nothrow) CFileLineCounter(m_rules.Request()));
    } catch (CException* e) {
      CExceptionPtr gone(e);
    }
    if (!pCounter) return;  // no memory for one more worker: the count goes on with fewer
    {
      std::lock_guard<std::mutex> counters(m_countersMutex);
      m_counters.push_back(std::move(pCounter));
    }
    if (!m_threads.StartOne()) {
      // The threads that started take the counters before it: it is nobody's.
      std::lock_guard<std::mutex> counters(m_countersMutex);
      m_counters.pop_back();
      return;
    }
    ++m_nWorkers;
  }
}

// What a worker meets outside the chunks it lists (memory running out for the count's books)
// ends the count, which the merge then raises.
void CParallelCount::RunWorker() {
  int iWorker;
  CFileLineCounter* pCounter;
  { std::lock_guard<std::mutex> gate(m_startGate); }
  {
    std::lock_guard<std::mutex> lock(m_countersMutex);
    iWorker = static_cast<int>(m_nCountersTaken);
    pCounter = m_counters[m_nCountersTaken++].get();
  }
  try {
    Work(iWorker, *pCounter);
  } catch (CException* e) {
    Break(CExceptionPtr(e));
  } catch (const std::bad_alloc&) {
    BreakForMemory();  // what the C++ library allocates itself: escaping a thread, it would abort
  }
}

void CParallelCount::BreakForMemory() {
  try {
    AfxThrowMemoryException();
  } catch (CException* e) {
    Break(CExceptionPtr(e));
  }
}

void CParallelCount::Break(CExceptionPtr pError) {
  m_merge.Break(std::move(pError));
  m_scheduler.Stop();
}

// A worker lists chunks and measures their files, and when there is nothing to list, helps
// measure the files of a chunk another worker listed. One with a table of its own is budgeted in
// it as a count of one job would be: its files and the folders it enters are all that table
// holds, and a spare's table starts with the handles its starter held. One without room there
// for a file and a folder lists nothing.
void CParallelCount::Work(int iWorker, CFileLineCounter& counter) {
  int nTable = CWorkerThreads::HandleTable();
  CHandleBudget ownBudget;
  if (nTable != 0) {
    ownBudget = CHandleBudget(1);
    if (ownBudget.Workers() == 0) return;
    m_scheduler.GiveOwnBudget(iWorker, ownBudget);
  }
  const CHandleBudget& budget = nTable != 0 ? ownBudget : m_budget;
  CFolderLister lister(m_rules, m_opens, m_volumes, counter, m_pEachFile, m_bTellPassedOver, budget.FilesPerWorker(),
                       m_scheduler.IdleWorkers(), m_spares, nTable);
  while (CWalkTask task = m_scheduler.Take(iWorker, nTable)) {
    if (task.m_pDraft != nullptr) Share(lister, *task.m_pDraft);
    else ListChunk(iWorker, lister, *task.m_pNode);
  }
}

// Lists a chunk, hands on the folder's rest and its subfolders at once, so that others may take
// them while the chunk's files are measured, and asks for help with those files when it has more
// than one. Where each worker has its own table of handles, the folder's listing is let go by the
// worker that opened it, once its own share of the chunk is measured: helpers open by the path.
void CParallelCount::ListChunk(int iWorker, CFolderLister& lister, CFolderNode& node) {
  std::unique_ptr<CChunkDraft> pDraft(new (std::nothrow) CChunkDraft(node, lister.SharesTable()));
  if (!pDraft) AfxThrowMemoryException();
  lister.List(node, *pDraft);
  if (pDraft->m_bUsesListing && !pDraft->m_files.empty()) ++node.m_nHandleUsers;
  BOOL bLast = pDraft->m_pChunk->m_bLast;
  HandOver(iWorker, node, *pDraft);
  // Other workers may hold the chunk's subfolders now: it goes to the tree whatever happens.
  CChunkDraft* pShared = pDraft.release();
  if (pShared->m_files.size() > 1) m_scheduler.AskForHelp(pShared);
  lister.MeasureShare(*pShared);
  if (bLast) LetGoOfHandle(node);  // the listing has ended, and the lister's opens through it
  Share(lister, *pShared);
}

// Measures the draft's files that nobody has taken; the last to let go of it finishes it.
void CParallelCount::Share(CFolderLister& lister, CChunkDraft& draft) {
  lister.MeasureShare(draft);
  m_scheduler.WithdrawHelp(&draft);
  if (--draft.m_nHolders == 0) Complete(lister, draft);
}

// Every file of the draft is measured: its chunk is finished and published, and the draft goes.
void CParallelCount::Complete(CFolderLister& lister, CChunkDraft& draft) {
  std::unique_ptr<CChunkDraft> pDraft(&draft);
  try {
    lister.Finish(draft);
  } catch (CException* e) {
    Break(CExceptionPtr(e));
  }
  if (draft.m_bUsesListing && !draft.m_files.empty()) LetGoOfHandle(draft.m_node);
  const CKindSums& all = draft.m_pChunk->m_sums.All();
  m_merge.Measured(all.m_nFiles, all.m_nBytes);
  m_merge.Publish(draft.m_node, std::move(draft.m_pChunk));
}

// The folder's rest below its subfolders, the first subfolder on top: the worker goes on depth
// first, as the merge does, and others take the oldest work.
void CParallelCount::HandOver(int iWorker, CFolderNode& node, const CChunkDraft& draft) {
  std::vector<CFolderNode*, CAfxAllocator<CFolderNode*>> tasks;
  tasks.reserve(draft.m_folders.size() + 1);
  if (!draft.m_pChunk->m_bLast) tasks.push_back(&node);
  tasks.insert(tasks.end(), draft.m_folders.rbegin(), draft.m_folders.rend());
  m_scheduler.Push(iWorker, tasks.data(), tasks.size());
}

// The last user of a folder's listing handle closes it and gives its place in the budget back.
void CParallelCount::LetGoOfHandle(CFolderNode& node) {
  if (--node.m_nHandleUsers > 0) return;
  node.m_finder.Close();
  if (CHandleBudget* pBudget = std::exchange(node.m_pHeldIn, nullptr)) m_scheduler.LetGoFolder(*pBudget);
}

void CParallelCount::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_startMutex);
    m_bStopping = TRUE;
  }
  m_scheduler.Stop();
  m_threads.JoinAll();
}

}  // namespace

int CountTreeInParallel(const CCountRequest& request, const CString& strPattern, int nJobs, CCountResult& result,
                        CWalkObserver* pObserver, int nSpareJobs) {
  int nRan = 0;
  {
    CParallelCount count(request, result, pObserver, nJobs, nSpareJobs);
    nRan = count.Run(strPattern);
  }
  if (nRan > 0) {
    result.m_names.Settle(result.m_sums, pObserver);
    return nRan;
  }
  // No worker could start, or the open-file limit leaves room for none: the one-thread walk.
  CountTree(request, strPattern, result, pObserver);
  return 1;
}
