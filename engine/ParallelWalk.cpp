#include "ParallelWalk.h"

#include "FileLines.h"
#include "afxexcept.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Entries between the walk and the merge, at most: the memory stays flat however big the tree.
const uint64_t RING_SIZE = 4096;
// Entries handed over at once, both ways: one lock per batch instead of one per file keeps the
// threads from queueing on the lock.
const uint64_t BATCH_SIZE = 32;
const uint64_t NO_FAILURE = UINT64_MAX;

// One accepted entry on its way from the walk through a worker to the merge.
struct MeasureSlot {
  CString m_strPath;
  Kind m_kind = KIND_NONE;
  BOOL m_bFolder = FALSE;
  LONGLONG m_nAmount = 0;
  LONGLONG m_nBytes = 0;
  CException* m_pError = nullptr;
  BOOL m_bDone = FALSE;
};

// The ring of slots in listing order, filled by the walk, measured by the workers, and merged in
// order by the walk again, which alone touches the total and the observer. The walk fills slots
// on its own and publishes them under the lock a batch at a time.
class CMeasureRing : public CEntrySink {
 public:
  CMeasureRing(LONGLONG* pTotal, CWalkObserver* pObserver, int nJobs)
      : m_slots(RING_SIZE), m_nJobs(static_cast<uint64_t>(nJobs)), m_pTotal(pTotal), m_pObserver(pObserver) {}

  // The walk's step: queues the entry. Once a file has failed, raises that failure, which ends
  // the walk as the one-thread walk would have ended there.
  void OnEntryAccepted(Kind kind, const CString& strPath, BOOL bFolder) override {
    if (m_nFilled - m_nMergedSeen == RING_SIZE) Publish(TRUE);
    MeasureSlot& slot = m_slots[m_nFilled % RING_SIZE];
    slot.m_strPath = strPath;
    slot.m_kind = kind;
    slot.m_bFolder = bFolder;
    slot.m_bDone = FALSE;
    ++m_nFilled;
    if (m_nFilled % BATCH_SIZE == 0) Publish(FALSE);
  }

  // A worker's life: measures batches of entries until the walk has ended and the ring is empty.
  void RunWorker() {
    CFileLineCounter counter;  // one read buffer per worker
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      ++m_nIdleWorkers;
      m_workQueued.wait(lock, [this] { return !m_bRetrying && (m_nTaken < m_nQueued || m_bWalkEnded); });
      --m_nIdleWorkers;
      if (m_nTaken == m_nQueued) return;
      uint64_t nFirst = m_nTaken;
      uint64_t nEnd = nFirst + TakeSize();
      m_nTaken = nEnd;
      ++m_nBusyWorkers;
      uint64_t nStopAt = m_nStopAt;
      lock.unlock();
      for (uint64_t nSeq = nFirst; nSeq < nEnd && nSeq < nStopAt; ++nSeq) Measure(counter, m_slots[nSeq % RING_SIZE]);
      lock.lock();
      for (uint64_t nSeq = nFirst; nSeq < nEnd; ++nSeq) m_slots[nSeq % RING_SIZE].m_bDone = TRUE;
      --m_nBusyWorkers;
      if (nFirst <= m_nMerged && m_nMerged < nEnd && m_bMergeWaiting) m_headDone.notify_one();
      if (m_nBusyWorkers == 0 && m_bRetrying) m_headDone.notify_one();
    }
  }

  // Where the walk's own failure stopped it; it counts only if no file listed before failed.
  void OnWalkStopped(const CString& strWhere) override { m_strWalkStop = strWhere; }

  // The walk has ended, normally or by pWalkError (raised while listing, at the position behind
  // the entries queued so far): merges the rest. Workers end when the ring is empty.
  void EndWalk(CException* pWalkError) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_nQueued = m_nFilled;
    m_bWalkEnded = TRUE;
    m_workQueued.notify_all();
    while (m_nMerged < m_nQueued) MergeDone(lock, TRUE);
    if (pWalkError == nullptr || pWalkError == m_pFirstFailure) return;
    // A failure listed behind the first failing file was never met by the one-thread walk.
    if (m_pFirstFailure != nullptr) {
      pWalkError->Delete();
    } else {
      m_pFirstFailure = pWalkError;
      m_strFailureWhere = std::move(m_strWalkStop);
    }
  }

  // After EndWalk and the workers' end: the failure that ends the count, if any, told to the
  // observer first.
  void ThrowFailure() {
    if (m_pFirstFailure == nullptr) return;
    if (m_pObserver != nullptr) m_pObserver->OnCountStopped(m_strFailureWhere);
    throw m_pFirstFailure;
  }

 private:
  // Hands the filled slots to the workers and merges what they finished; with bWait, first waits
  // until the oldest slot is measured, so that a full ring gets room.
  void Publish(BOOL bWait) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_nQueued = m_nFilled;
    if (m_nIdleWorkers > 0) m_workQueued.notify_all();
    MergeDone(lock, bWait);
    m_nMergedSeen = m_nMerged;
    if (m_pFirstFailure != nullptr) throw m_pFirstFailure;
  }

  // Whole batches while there are plenty; a fair share when few are waiting, so that a handful of
  // big files is measured on as many threads as there are files.
  uint64_t TakeSize() const {
    uint64_t nWaiting = m_nQueued - m_nTaken;
    return std::max<uint64_t>(1, std::min(BATCH_SIZE, nWaiting / m_nJobs));
  }

  // A worker's failure is carried to the merge: an exception cannot cross threads by itself.
  static void Measure(CFileLineCounter& counter, MeasureSlot& slot) {
    slot.m_pError = nullptr;
    try {
      slot.m_nAmount = counter.CountFileLines(slot.m_strPath, &slot.m_nBytes);
    } catch (CException* e) {
      slot.m_pError = e;
    }
  }

  // Merges the measured slots at the head, in order; with bWait first waits for the head.
  void MergeDone(std::unique_lock<std::mutex>& lock, BOOL bWait) {
    if (bWait && m_nMerged < m_nQueued) {
      m_bMergeWaiting = TRUE;
      m_headDone.wait(lock, [this] { return m_slots[m_nMerged % RING_SIZE].m_bDone; });
      m_bMergeWaiting = FALSE;
    }
    while (m_nMerged < m_nQueued && m_slots[m_nMerged % RING_SIZE].m_bDone) {
      Merge(lock, m_slots[m_nMerged % RING_SIZE]);
      ++m_nMerged;
    }
  }

  // A file that would not open may have been held by a worker measuring the same file under
  // another name (a hard link, a link to it, a linked folder): exclusive opens shut each other
  // out. It is measured again while no worker holds a file or takes one, as the one-thread walk
  // meets it.
  void RetryUnopened(std::unique_lock<std::mutex>& lock, MeasureSlot& slot) {
    m_bRetrying = TRUE;
    m_headDone.wait(lock, [this] { return m_nBusyWorkers == 0; });
    lock.unlock();
    Measure(m_retryCounter, slot);
    lock.lock();
    m_bRetrying = FALSE;
    m_workQueued.notify_all();
  }

  void Merge(std::unique_lock<std::mutex>& lock, MeasureSlot& slot) {
    if (m_pFirstFailure == nullptr && slot.m_pError == nullptr && slot.m_nAmount == 0 && !slot.m_bFolder) {
      RetryUnopened(lock, slot);
    }
    if (m_pFirstFailure != nullptr) {
      if (slot.m_pError != nullptr) slot.m_pError->Delete();
    } else if (slot.m_pError != nullptr) {
      m_pFirstFailure = slot.m_pError;
      m_strFailureWhere = std::move(slot.m_strPath);
      m_nStopAt = m_nMerged + 1;
    } else {
      *m_pTotal += slot.m_nAmount;
      if (m_pObserver != nullptr) m_pObserver->OnEntryCounted(slot.m_kind, slot.m_strPath, slot.m_nAmount, slot.m_nBytes);
    }
    slot.m_pError = nullptr;
  }

  std::mutex m_mutex;
  std::condition_variable m_workQueued;  // workers wait for entries
  std::condition_variable m_headDone;    // the merge waits for the slot at its head
  std::vector<MeasureSlot> m_slots;
  uint64_t m_nJobs;
  uint64_t m_nFilled = 0;      // slots the walk has filled (the walk's own)
  uint64_t m_nMergedSeen = 0;  // m_nMerged as the walk last saw it (the walk's own)
  uint64_t m_nQueued = 0;      // slots handed to the workers
  uint64_t m_nTaken = 0;       // slots a worker has taken
  uint64_t m_nMerged = 0;      // slots merged, in order
  uint64_t m_nStopAt = NO_FAILURE;  // slots from here on are not measured
  int m_nIdleWorkers = 0;
  int m_nBusyWorkers = 0;  // workers measuring a batch they took
  BOOL m_bMergeWaiting = FALSE;
  BOOL m_bRetrying = FALSE;  // the merge measures a file again: workers take nothing meanwhile
  CFileLineCounter m_retryCounter;  // the merge's own read buffer, for files measured again
  BOOL m_bWalkEnded = FALSE;
  CException* m_pFirstFailure = nullptr;
  CString m_strFailureWhere;  // where the first failure stopped the count
  CString m_strWalkStop;      // where the walk's own failure stopped it
  LONGLONG* m_pTotal;
  CWalkObserver* m_pObserver;
};

// The workers of one count; the destructor waits for them, so none outlives the ring.
class CWorkerThreads {
 public:
  CWorkerThreads(CMeasureRing& ring, int nJobs) {
    for (int i = 0; i < nJobs; ++i) m_threads.emplace_back(&CMeasureRing::RunWorker, &ring);
  }
  ~CWorkerThreads() {
    for (std::thread& thread : m_threads) thread.join();
  }
  CWorkerThreads(const CWorkerThreads&) = delete;
  CWorkerThreads& operator=(const CWorkerThreads&) = delete;

 private:
  std::vector<std::thread> m_threads;
};

}  // namespace

void CountLinesInParallel(const ScanOptions& options, LONGLONG* pTotal, CString strPattern, int nJobs,
                          CWalkObserver* pObserver, const CNameExclusion* pExclusion) {
  CMeasureRing ring(pTotal, pObserver, nJobs);
  {
    CWorkerThreads workers(ring, nJobs);
    CException* pWalkError = nullptr;
    // The walk's failure waits until the files listed before it are merged: one of them may fail first.
    try {
      WalkFolder(options, strPattern, &ring, pExclusion);
    } catch (CException* e) {
      pWalkError = e;
    }
    ring.EndWalk(pWalkError);
  }
  ring.ThrowFailure();
}
