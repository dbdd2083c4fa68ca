#include "ParallelWalk.h"

#include "FileLines.h"
#include "HandleBudget.h"
#include "PathFolder.h"
#include "WorkerOpens.h"
#include "WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

// Worker threads list folders and measure files, several at once, each taking the earliest work
// in the one-thread walk's order (depth first, each folder in listing order); the calling thread
// merges their results in that order. Each folder is listed by the same listing class and the
// same decisions as in the one-thread walk, so the steps, and where a failure falls among them,
// are the same.
namespace {

// Entries one listing task takes before earlier work may go first.
const int LIST_CHUNK = 512;
// Steps listed ahead of the merge, at most, so that the memory stays flat however big the tree;
// only the folder the merge is at may be listed beyond it.
const uint64_t AHEAD_LIMIT = 8192;
// Memory kept from the threads while they start, for the steps listed ahead of the merge.
const size_t SET_ASIDE = 16 << 20;
// Files a worker takes at once: one lock per batch instead of one per file.
const uint64_t BATCH_SIZE = 32;

struct FolderNode;

// One step of a folder's pass: a file to measure, or a subfolder to walk.
struct WalkStep {
  WalkStep() = default;
  ~WalkStep() {
    if (m_pError != nullptr) m_pError->Delete();
  }
  WalkStep(const WalkStep&) = delete;
  WalkStep& operator=(const WalkStep&) = delete;

  Kind m_kind = KIND_NONE;  // KIND_NONE: a subfolder to walk
  CString m_strPath;
#ifndef _WIN32
  CNativePath m_name;  // in its folder, for an open relative to the folder's handle
  BOOL m_bRegular = FALSE;
#endif
  std::unique_ptr<FolderNode> m_pFolder;
  LONGLONG m_nAmount = 0;
  LONGLONG m_nBytes = 0;
  CException* m_pError = nullptr;
  BOOL m_bMeasured = FALSE;
};

typedef std::deque<WalkStep, CAfxAllocator<WalkStep>> StepQueue;
typedef std::vector<uint32_t, CAfxAllocator<uint32_t>> OrderKey;

// A folder of the walk, from the moment its parent's listing found it until the merge is past it.
struct FolderNode {
  FolderNode(FolderNode* pParent, OrderKey key, const CString& strFolder, const CString& strPattern)
      : m_pParent(pParent), m_key(std::move(key)), m_strFolder(strFolder), m_strPattern(strPattern) {}
  ~FolderNode() {
    CloseHandle();
    if (m_pFailure != nullptr) m_pFailure->Delete();
  }
  FolderNode(const FolderNode&) = delete;
  FolderNode& operator=(const FolderNode&) = delete;

  uint64_t NextListed() const { return m_nFirst + m_steps.size(); }

  void CloseHandle() {
#ifndef _WIN32
    if (m_nFolder >= 0) ::close(m_nFolder);
    m_nFolder = -1;
#endif
  }

  FolderNode* m_pParent;
  OrderKey m_key;  // the step indexes from the top folder down to it: its place in the walk's order
  CString m_strFolder;
  CString m_strPattern;
  CPathFolder m_place;  // for the cycle guard of the folders below it

  std::unique_ptr<CFileFind> m_pFinder;  // the listing, open between its chunks
  BOOL m_bStarted = FALSE;
  BOOL m_bQueued = FALSE;     // waits in the listing queue
  BOOL m_bListed = FALSE;     // every step of its pass is in m_steps, or m_pFailure ends them
  BOOL m_bHeld = FALSE;       // holds a place of the handle budget
  BOOL m_bHandleTried = FALSE;  // its handle for its files' opens was asked for (before its first file went out)
  CException* m_pFailure = nullptr;  // what ends its pass after its steps
#ifndef _WIN32
  int m_nFolder = -1;  // the folder, open for its files' opens
#endif

  StepQueue m_steps;          // from index m_nFirst on; the merge drops them from the front
  uint64_t m_nFirst = 0;
  uint64_t m_nNextClaim = 0;  // the first step that no worker has taken yet
  uint64_t m_nUnmeasured = 0; // files listed and not yet measured
};

// Before in the walk's order: a node's position is its key followed by one step index.
bool IsBefore(const FolderNode* a, uint64_t ia, const FolderNode* b, uint64_t ib) {
  size_t n = std::min(a->m_key.size(), b->m_key.size());
  for (size_t i = 0; i < n; ++i) {
    if (a->m_key[i] != b->m_key[i]) return a->m_key[i] < b->m_key[i];
  }
  // One folder lies inside the other, at the outer one's step m_key[n]: its steps come before the
  // outer one's later steps and after its earlier ones.
  if (a->m_key.size() < b->m_key.size()) return ia <= b->m_key[n];
  if (b->m_key.size() < a->m_key.size()) return a->m_key[n] < ib;
  return ia != ib ? ia < ib : a < b;
}

struct ListingOrder {
  bool operator()(const FolderNode* a, const FolderNode* b) const {
    return IsBefore(a, a->NextListed(), b, b->NextListed());
  }
};

struct ClaimOrder {
  bool operator()(const FolderNode* a, const FolderNode* b) const {
    return IsBefore(a, a->m_nNextClaim, b, b->m_nNextClaim);
  }
};

// The files a worker took: the steps themselves, which stay where they are while the merge drops
// steps before them and the listing adds more, and which only the worker touches until measured.
struct FileBatch {
  WalkStep* m_pSteps[BATCH_SIZE];
  size_t m_nCount = 0;
};

// What the merge hands the observer, outside the lock.
struct Counted {
  Kind m_kind;
  CString m_strPath;
  LONGLONG m_nAmount;
  LONGLONG m_nBytes;
};

// Steps merged under one hold of the lock, at most: the workers need it too.
const size_t MERGE_RUN = 64;

class CParallelCount {
 public:
  CParallelCount(const CEntryRules& rules, LONGLONG* pTotal, CWalkObserver* pObserver, int nJobs)
      : m_rules(rules), m_pTotal(pTotal), m_pObserver(pObserver), m_budget(nJobs),
        m_threads([this] { RunWorker(); }) {}
  ~CParallelCount() {
    Stop();
    if (m_pBroken != nullptr) m_pBroken->Delete();  // the merge had everything before it broke
  }
  CParallelCount(const CParallelCount&) = delete;
  CParallelCount& operator=(const CParallelCount&) = delete;

  // The number of workers that ran; 0 when none could start, and nothing was counted.
  int Run(const CString& strPattern);

 private:
  typedef std::unique_lock<std::mutex> Lock;

  void StartWorkers();
  void RunWorker();
  void Work(CFileLineCounter& counter);
  FolderNode* TakeListing();
  FolderNode* TakeFiles(FileBatch& batch);
  void TakeFilesOf(FolderNode& node, FileBatch& batch);
  BOOL MayList(const FolderNode& node) const;
  void Queue(FolderNode& node);
  void WakeWorkers(uint64_t nPieces);

  BOOL ListChunk(FolderNode& node, FileBatch& batch);
  BOOL Enter(FolderNode& node);
  void AddStep(FolderNode& node, CFileFind& finder, StepQueue& steps);
  void AddFileStep(FolderNode& node, const CFileFind& finder, Kind kind, StepQueue& steps);
  BOOL Publish(FolderNode& node, StepQueue& steps, BOOL bListed, CException* pFailure, FileBatch& batch);
  uint64_t Transfer(FolderNode& node, StepQueue& steps);
  void Queued(WalkStep& step, uint64_t& nFolders, uint64_t& nFiles);
  uint64_t NewWork(FolderNode& node, uint64_t nFolders, uint64_t nFiles);
  void MeasureFiles(FolderNode& node, const FileBatch& batch, CFileLineCounter& counter);
  void Measure(const FolderNode& node, WalkStep& step, CFileLineCounter& counter);
  void LetGoIfDone(FolderNode& node);

  void Merge(FolderNode& top);
  void WaitForProgress(Lock& lock, FolderNode& node, BOOL bListing);
  BOOL Tell(std::vector<Counted>& counted, Lock& lock);
  [[noreturn]] void RaiseAt(CException*& pFailure, const CString& strWhere);
  [[noreturn]] void RaiseBroken();
  void Stop();

  const CEntryRules& m_rules;
  LONGLONG* m_pTotal;
  CWalkObserver* m_pObserver;
  CHandleBudget m_budget;
  CVolumeAnswers m_volumes;
  CWorkerOpens m_opens;

  std::mutex m_mutex;
  std::condition_variable m_workReady;  // idle workers wait here
  std::condition_variable m_progress;   // the merge waits here for the folder it is at
  std::set<FolderNode*, ListingOrder, CAfxAllocator<FolderNode*>> m_toList;
  std::set<FolderNode*, ClaimOrder, CAfxAllocator<FolderNode*>> m_toMeasure;
  FolderNode* m_pAwaited = nullptr;         // the folder the merge waits on
  FolderNode* m_pAwaitedListing = nullptr;  // the same, when it waits for that folder's listing
  CException* m_pBroken = nullptr;          // a worker could not go on (out of memory)
  std::vector<std::unique_ptr<CFileLineCounter>, CAfxAllocator<std::unique_ptr<CFileLineCounter>>> m_counters;
  size_t m_nCountersTaken = 0;
  int m_nWorkers = 0;
  uint64_t m_nAhead = 0;             // steps listed and not yet merged
  uint64_t m_nUnclaimed = 0;         // files listed that no worker has taken yet
  int m_nIdle = 0;
  std::atomic<bool> m_bStopped{false};  // also read by a worker between files, without the lock

  std::unique_ptr<FolderNode> m_pTop;
  CWorkerThreads m_threads;  // ends before what its threads use
};

int CParallelCount::Run(const CString& strPattern) {
  m_pTop.reset(new (std::nothrow) FolderNode(nullptr, OrderKey(), AfxFolderOfPattern(strPattern), strPattern));
  if (!m_pTop) AfxThrowMemoryException();
  Queue(*m_pTop);
  StartWorkers();
  if (m_nWorkers > 0) Merge(*m_pTop);
  return m_nWorkers;
}

// As many as asked and the handles allow, while memory for a read buffer and a thread lasts: what
// cannot be had is no failure, the count goes on with fewer. Memory for the count's own steps is
// set aside first, so that the threads cannot take it all.
void CParallelCount::StartWorkers() {
  std::unique_ptr<char[]> pSetAside(new (std::nothrow) char[SET_ASIDE]);
  if (!pSetAside) return;
  std::lock_guard<std::mutex> lock(m_mutex);  // the workers take their buffers once all have started
  m_counters.reserve(static_cast<size_t>(m_budget.Workers()));
  while (m_nWorkers < m_budget.Workers()) {
    std::unique_ptr<CFileLineCounter> pCounter;
    try {
      pCounter.reset(new CFileLineCounter);
    } catch (CException* e) {
      e->Delete();
      return;
    }
    m_counters.push_back(std::move(pCounter));
    if (!m_threads.StartOne()) {
      m_counters.pop_back();
      return;
    }
    ++m_nWorkers;
  }
}

// ---- the workers ------------------------------------------------------------------------------

// The count's failures are kept with the steps they belong to; what else a worker meets (memory
// running out for the queues) stops the count, which the merge then raises.
void CParallelCount::RunWorker() {
  CFileLineCounter* pCounter;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    pCounter = m_counters[m_nCountersTaken++].get();
  }
  try {
    Work(*pCounter);
  } catch (CException* e) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pBroken == nullptr) m_pBroken = e;
    else e->Delete();
    m_bStopped = true;
    m_workReady.notify_all();
    m_progress.notify_one();
  }
}

void CParallelCount::Work(CFileLineCounter& counter) {
  Lock lock(m_mutex);
  FileBatch batch;
  while (!m_bStopped) {
    if (FolderNode* pNode = TakeListing()) {
      lock.unlock();
      // The folder just listed is the likeliest to have its files' pages and names in this
      // processor's cache: its lister measures a batch of them first.
      BOOL bClaimed = ListChunk(*pNode, batch);
      if (bClaimed) MeasureFiles(*pNode, batch, counter);
      lock.lock();
    } else if ((pNode = TakeFiles(batch)) != nullptr) {
      lock.unlock();
      MeasureFiles(*pNode, batch, counter);
      lock.lock();
    } else {
      ++m_nIdle;
      m_workReady.wait(lock);
      --m_nIdle;
    }
  }
}

// Listing goes first where it is earlier in the walk's order than the files waiting, and always
// for the folder that the merge waits on.
FolderNode* CParallelCount::TakeListing() {
  FolderNode* pNode = nullptr;
  if (m_pAwaitedListing != nullptr && m_pAwaitedListing->m_bQueued) {
    pNode = m_pAwaitedListing;
  } else if (!m_toList.empty() && MayList(**m_toList.begin())) {
    pNode = *m_toList.begin();
    if (!m_toMeasure.empty()) {
      const FolderNode* pFiles = *m_toMeasure.begin();
      if (IsBefore(pFiles, pFiles->m_nNextClaim, pNode, pNode->NextListed())) return nullptr;
    }
  }
  if (pNode == nullptr) return nullptr;
  m_toList.erase(pNode);
  pNode->m_bQueued = FALSE;
  if (!pNode->m_bStarted && !pNode->m_bHeld) {
    m_budget.HoldFolder();
    pNode->m_bHeld = TRUE;
  }
  return pNode;
}

BOOL CParallelCount::MayList(const FolderNode& node) const {
  if (m_nAhead >= AHEAD_LIMIT) return FALSE;
  return node.m_bStarted || m_budget.CanHoldFolder();
}

// A whole batch while plenty wait, a fair share when few do, so that a handful of big files is
// measured on as many threads as there are files.
FolderNode* CParallelCount::TakeFiles(FileBatch& batch) {
  if (m_toMeasure.empty()) return nullptr;
  FolderNode* pNode = *m_toMeasure.begin();
  m_toMeasure.erase(m_toMeasure.begin());
  TakeFilesOf(*pNode, batch);
  return pNode;
}

// With the node out of the claim queue: takes its next files, and queues it again while more wait.
void CParallelCount::TakeFilesOf(FolderNode& node, FileBatch& batch) {
  uint64_t nListed = node.NextListed();
  uint64_t nShare = m_nUnclaimed / static_cast<uint64_t>(m_nWorkers);
  uint64_t nTake = std::max<uint64_t>(1, std::min(BATCH_SIZE, nShare));
  uint64_t nEnd = node.m_nNextClaim;
  for (batch.m_nCount = 0; nEnd < nListed && batch.m_nCount < nTake; ++nEnd) {
    WalkStep& step = node.m_steps[nEnd - node.m_nFirst];
    if (step.m_kind != KIND_NONE) batch.m_pSteps[batch.m_nCount++] = &step;
  }
  m_nUnclaimed -= batch.m_nCount;
  // Skip the subfolders behind the batch, so that the node is only queued while files wait.
  while (nEnd < nListed && node.m_steps[nEnd - node.m_nFirst].m_kind == KIND_NONE) ++nEnd;
  node.m_nNextClaim = nEnd;
  if (nEnd < nListed) m_toMeasure.insert(&node);
}

void CParallelCount::Queue(FolderNode& node) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_toList.insert(&node);
  node.m_bQueued = TRUE;
}

// Wakes as many idle workers as there are new pieces of work, no more: woken in vain, they would
// only queue for the lock.
void CParallelCount::WakeWorkers(uint64_t nPieces) {
  for (uint64_t i = 0; i < nPieces && i < static_cast<uint64_t>(m_nIdle); ++i) m_workReady.notify_one();
}

// Lists the next chunk of a folder's entries. The first chunk enters the folder, as the one-thread
// walk enters it: not at all when it is already being walked higher up on its path.
BOOL CParallelCount::ListChunk(FolderNode& node, FileBatch& batch) {
  StepQueue steps;
  CException* pFailure = nullptr;
  BOOL bListed = FALSE;
  try {
    if (!node.m_bStarted && !Enter(node)) {
      bListed = TRUE;
    } else {
      BOOL bMore = TRUE;
      for (int i = 0; bMore && i < LIST_CHUNK; ++i) {
        bMore = node.m_pFinder->FindNextFile();
        AddStep(node, *node.m_pFinder, steps);
      }
      bListed = !bMore;
    }
  } catch (CException* e) {
    pFailure = e;  // the pass ends here, as the one-thread walk's would
    bListed = TRUE;
  }
  if (bListed) node.m_pFinder.reset();  // closes the listing before its handle goes back
  return Publish(node, steps, bListed, pFailure, batch);
}

// FALSE when the folder is already being walked on its own path (a link cycle). Raises what
// starting the listing raises.
BOOL CParallelCount::Enter(FolderNode& node) {
  node.m_bStarted = TRUE;
  node.m_place.Look(node.m_strFolder);
  for (const FolderNode* p = node.m_pParent; p != nullptr; p = p->m_pParent) {
    if (p->m_place.IsSameAs(node.m_place)) return FALSE;
  }
  node.m_pFinder.reset(new (std::nothrow) CFileFind);
  if (!node.m_pFinder) AfxThrowMemoryException();
  node.m_pFinder->FindFile(node.m_strPattern);
  return TRUE;
}

// The current entry, as the one-thread walk takes it: measured when the filter counts it, then
// walked when it is a subfolder.
void CParallelCount::AddStep(FolderNode& node, CFileFind& finder, StepQueue& steps) {
  if (m_rules.IsExcluded(finder)) return;
  Kind kind = m_rules.CountedKind(finder);
  if (kind != KIND_NONE) AddFileStep(node, finder, kind, steps);
  if (m_rules.IsWalkedSubfolder(finder)) {
    CString strFolder = finder.GetFilePath();
    OrderKey key(node.m_key);
    key.push_back(static_cast<uint32_t>(node.NextListed() + steps.size()));
    std::unique_ptr<FolderNode> pFolder(
        new (std::nothrow) FolderNode(&node, std::move(key), strFolder, MakeSearchPattern(strFolder)));
    if (!pFolder) AfxThrowMemoryException();
    steps.emplace_back();
    steps.back().m_pFolder = std::move(pFolder);
  }
}

// A step goes in whole or not at all: where the path cannot be had (a listing that did not start)
// or memory runs out, the pass ends before it.
void CParallelCount::AddFileStep(FolderNode& node, const CFileFind& finder, Kind kind, StepQueue& steps) {
  CString strPath = finder.GetFilePath();
#ifndef _WIN32
  COpenHint hint = finder.GetOpenHint();
  CNativePath name(hint.m_pszName != nullptr ? hint.m_pszName : "");
  // The folder stays open for its files' opens, which then look nothing up from the root. Asked
  // for once, before its first file is published, so that no worker reads it while it is set.
  if (!node.m_bHandleTried && hint.m_nFolder >= 0) node.m_nFolder = ::fcntl(hint.m_nFolder, F_DUPFD_CLOEXEC, 0);
  node.m_bHandleTried = TRUE;
#else
  (void)node;
#endif
  steps.emplace_back();
  WalkStep& step = steps.back();
  step.m_kind = kind;
  step.m_strPath = std::move(strPath);
#ifndef _WIN32
  step.m_name = std::move(name);
  step.m_bRegular = hint.m_bRegular;
#endif
}

// Hands the chunk's steps to the merge and to the workers, and takes the first batch of the
// folder's files for the caller (TRUE when there was one). Memory running out on the way ends the
// folder's pass where it ran out.
BOOL CParallelCount::Publish(FolderNode& node, StepQueue& steps, BOOL bListed, CException* pFailure,
                             FileBatch& batch) {
  Lock lock(m_mutex);
  BOOL bHadFiles = node.m_nNextClaim < node.NextListed();
  uint64_t nPieces = 0;
  try {
    nPieces = Transfer(node, steps);
  } catch (CException* e) {
    if (pFailure != nullptr) pFailure->Delete();
    pFailure = e;
    bListed = TRUE;
  }
  if (bListed) node.m_pFinder.reset();
  // Files the node had in the claim queue keep their place; new ones put it there.
  if (!bHadFiles) {
    while (node.m_nNextClaim < node.NextListed() &&
           node.m_steps[node.m_nNextClaim - node.m_nFirst].m_kind == KIND_NONE) {
      ++node.m_nNextClaim;
    }
    if (node.m_nNextClaim < node.NextListed()) m_toMeasure.insert(&node);
  }
  node.m_bListed = bListed;
  node.m_pFailure = pFailure;
  if (!bListed) {
    m_toList.insert(&node);
    node.m_bQueued = TRUE;
  }
  BOOL bClaimed = FALSE;
  if (node.m_nNextClaim < node.NextListed()) {
    m_toMeasure.erase(&node);
    TakeFilesOf(node, batch);
    bClaimed = TRUE;
    if (nPieces > 0) --nPieces;
  }
  LetGoIfDone(node);
  WakeWorkers(nPieces + (bListed ? 0 : 1));
  if (&node == m_pAwaited) m_progress.notify_one();
  return bClaimed;
}

// Moves the steps over; returns the pieces of work they make: their folders and batches of files.
uint64_t CParallelCount::Transfer(FolderNode& node, StepQueue& steps) {
  uint64_t nFolders = 0, nFiles = 0;
  // A folder's first chunk, usually its only one, goes over whole.
  if (node.m_steps.empty()) {
    node.m_steps.swap(steps);
    for (WalkStep& kept : node.m_steps) Queued(kept, nFolders, nFiles);
    return NewWork(node, nFolders, nFiles);
  }
  for (WalkStep& step : steps) {
    node.m_steps.emplace_back();
    WalkStep& kept = node.m_steps.back();
    kept.m_kind = step.m_kind;
    kept.m_strPath = std::move(step.m_strPath);
#ifndef _WIN32
    kept.m_name = std::move(step.m_name);
    kept.m_bRegular = step.m_bRegular;
#endif
    kept.m_pFolder = std::move(step.m_pFolder);
    Queued(kept, nFolders, nFiles);
  }
  return NewWork(node, nFolders, nFiles);
}

// A step now in its folder: a subfolder waits to be listed.
void CParallelCount::Queued(WalkStep& step, uint64_t& nFolders, uint64_t& nFiles) {
  ++m_nAhead;
  if (step.m_kind != KIND_NONE) ++nFiles;
  if (step.m_pFolder) {
    m_toList.insert(step.m_pFolder.get());
    step.m_pFolder->m_bQueued = TRUE;
    ++nFolders;
  }
}

// The files wait to be measured; the pieces of work are the folders and the batches of files.
uint64_t CParallelCount::NewWork(FolderNode& node, uint64_t nFolders, uint64_t nFiles) {
  node.m_nUnmeasured += nFiles;
  m_nUnclaimed += nFiles;
  return nFolders + (nFiles + BATCH_SIZE - 1) / BATCH_SIZE;
}

void CParallelCount::MeasureFiles(FolderNode& node, const FileBatch& batch, CFileLineCounter& counter) {
  for (size_t i = 0; i < batch.m_nCount; ++i) Measure(node, *batch.m_pSteps[i], counter);
  Lock lock(m_mutex);
  for (size_t i = 0; i < batch.m_nCount; ++i) batch.m_pSteps[i]->m_bMeasured = TRUE;
  node.m_nUnmeasured -= batch.m_nCount;
  LetGoIfDone(node);
  if (&node == m_pAwaited) m_progress.notify_one();
}

// A failure cannot cross threads by itself: it is kept with its step for the merge.
void CParallelCount::Measure(const FolderNode& node, WalkStep& step, CFileLineCounter& counter) {
  if (m_bStopped) return;  // read without the lock: at worst one more file is measured in vain
  COpenHint hint;
  hint.m_pVolumes = &m_volumes;
#ifndef _WIN32
  hint.m_nFolder = node.m_nFolder;
  hint.m_pszName = step.m_name.c_str();
  hint.m_bRegular = step.m_bRegular;
#else
  (void)node;
#endif
  try {
    CWorkerOpens::CHold hold;
    CStdioFile file;
    if (m_opens.Open(file, step.m_strPath, hint, hold)) step.m_nAmount = counter.CountOpenFile(file, &step.m_nBytes);
  } catch (CException* e) {
    step.m_pError = e;
  }
}

// A folder's handle goes back to the budget once it is listed and its files are measured.
void CParallelCount::LetGoIfDone(FolderNode& node) {
  if (!node.m_bHeld || !node.m_bListed || node.m_nUnmeasured > 0) return;
  node.CloseHandle();
  node.m_bHeld = FALSE;
  m_budget.LetGoFolder();
  WakeWorkers(1);  // a listing may have waited for the handle
}

// ---- the merge ---------------------------------------------------------------------------------

// Takes the steps in the walk's order: each file's amount once it is measured, each subfolder's
// steps before the steps behind it. The first failure ends the count there.
void CParallelCount::Merge(FolderNode& top) {
  std::vector<FolderNode*> path(1, &top);  // the folders the merge is inside, the top first
  std::vector<Counted> counted;
  counted.reserve(MERGE_RUN);
  Lock lock(m_mutex);
  while (!path.empty()) {
    FolderNode& node = *path.back();
    if (node.m_steps.empty()) {
      // The observer is told outside the lock; then the folder is looked at again.
      if (!node.m_bListed) {
        if (!Tell(counted, lock)) WaitForProgress(lock, node, TRUE);
        continue;
      }
      if (node.m_pFailure != nullptr) {
        Tell(counted, lock);
        RaiseAt(node.m_pFailure, FolderForReport(node.m_strFolder));
      }
      path.pop_back();
      if (!path.empty()) {
        // The subfolder's walk has ended: its step goes, and the folder with it.
        FolderNode& parent = *path.back();
        parent.m_steps.pop_front();
        ++parent.m_nFirst;
        --m_nAhead;
      }
      continue;
    }
    WalkStep& step = node.m_steps.front();
    if (step.m_pFolder) {
      path.push_back(step.m_pFolder.get());
      continue;
    }
    if (!step.m_bMeasured) {
      if (!Tell(counted, lock)) WaitForProgress(lock, node, FALSE);
      continue;
    }
    if (step.m_pError != nullptr) {
      Tell(counted, lock);
      RaiseAt(step.m_pError, step.m_strPath);
    }
    *m_pTotal += step.m_nAmount;
    // The path leaves with the observer's news, so that it is freed outside the lock too.
    counted.push_back(Counted{step.m_kind, std::move(step.m_strPath), step.m_nAmount, step.m_nBytes});
    node.m_steps.pop_front();
    ++node.m_nFirst;
    --m_nAhead;
    if (counted.size() == counted.capacity()) Tell(counted, lock);
  }
  Tell(counted, lock);
}

// Waits until a worker has listed more of the folder or measured more of its files. A worker that
// could not go on ends the count.
void CParallelCount::WaitForProgress(Lock& lock, FolderNode& node, BOOL bListing) {
  if (m_pBroken != nullptr) RaiseBroken();
  m_pAwaited = &node;
  if (bListing) {
    m_pAwaitedListing = &node;
    if (node.m_bQueued) WakeWorkers(1);
  }
  m_progress.wait(lock);
  m_pAwaited = nullptr;
  m_pAwaitedListing = nullptr;
  if (m_pBroken != nullptr) RaiseBroken();
}

// The observer hears of the merged files outside the lock, so that a slow observer never holds
// up the workers. TRUE when the lock was let go on the way.
BOOL CParallelCount::Tell(std::vector<Counted>& counted, Lock& lock) {
  if (counted.empty()) return FALSE;
  if (!m_toList.empty()) WakeWorkers(1);  // room was made ahead of the merge, for a listing
  lock.unlock();
  if (m_pObserver != nullptr) {
    for (const Counted& c : counted) m_pObserver->OnEntryCounted(c.m_kind, c.m_strPath, c.m_nAmount, c.m_nBytes);
  }
  counted.clear();
  lock.lock();
  return TRUE;
}

// The observer hears where the count stopped, as from the one-thread walk, before the failure
// leaves the count.
void CParallelCount::RaiseAt(CException*& pFailure, const CString& strWhere) {
  CException* e = pFailure;
  pFailure = nullptr;  // no longer the step's to delete
  if (m_pObserver != nullptr) m_pObserver->OnCountStopped(strWhere);
  throw e;
}

// A worker ran out of memory for the count's own bookkeeping: no place of the walk is to blame.
void CParallelCount::RaiseBroken() {
  CException* e = m_pBroken;
  m_pBroken = nullptr;
  throw e;
}

void CParallelCount::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bStopped = true;
    m_workReady.notify_all();
  }
  m_threads.JoinAll();
}

}  // namespace

int CountLinesInParallel(const ScanOptions& options, LONGLONG* pTotal, CString strPattern, int nJobs,
                         CWalkObserver* pObserver, const CNameExclusion* pExclusion) {
  CEntryRules rules(options, pExclusion);
  int nRan = 0;
  {
    CParallelCount count(rules, pTotal, pObserver, nJobs);
    nRan = count.Run(strPattern);
  }
  if (nRan > 0) return nRan;
  // No worker could start, or the open-file limit leaves room for none: the one-thread walk.
  CountLinesInFolder(options, pTotal, strPattern, pObserver, pExclusion);
  return 1;
}
