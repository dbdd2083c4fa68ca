// The receiver of the parallel walk: it takes the chunks the workers publish in the one-thread
// walk's order, so that the files told, the failures and where the count stops are those of the
// one-thread walk. Only what needs an order waits for it: sums are added as chunks pass.
#pragma once

#include "public/QuarvelEngine.h"
#include "walk/parallel/WalkScheduler.h"
#include "walk/parallel/WalkTree.h"
#include "afxthread.h"

#include <mutex>
#include <vector>

class CWalkMerge {
 public:
  CWalkMerge(CWalkScheduler& scheduler, const CCountRequest& request, CCountResult& result, CWalkObserver* pObserver);
  CWalkMerge(const CWalkMerge&) = delete;
  CWalkMerge& operator=(const CWalkMerge&) = delete;

  // A worker's side: the node's next chunk, in listing order.
  void Publish(CFolderNode& node, std::unique_ptr<CChunk> pChunk);
  // A worker could not keep the count's books (out of memory): the count ends.
  void Break(CExceptionPtr pError);
  // Files and bytes measured so far, by every worker, for the observer's status line.
  void Measured(LONGLONG nFiles, LONGLONG nBytes);

  // Takes the whole tree below top in order. Returns the failure that ends the count, told to the
  // observer already, or none; the caller raises it once the workers have stopped.
  CExceptionPtr Run(CFolderNode& top);

 private:
  typedef std::unique_lock<std::mutex> Lock;
  // Where the merge is in a folder: the chunk being taken, and the step.
  struct Frame {
    CFolderNode* m_pNode;
    CChunk* m_pChunk;
    size_t m_iStep;
  };

  CChunk* WaitForChunk(CFolderNode& node);
  void SortIn(CFolderNode& node, CChunk* pNewest);
  void AwaitPublished(CFolderNode& node);
  [[noreturn]] void RaiseBroken();
  BOOL LeaveChunk(Frame& frame);
  CExceptionPtr Take(CChunkStep& step);

  CWalkScheduler& m_scheduler;
  CCountResult& m_result;
  CWalkObserver* m_pObserver;
  const CCountRequest& m_request;

  std::mutex m_mutex;  // for a failure that breaks the count
  CWakeSignal m_published;  // the merge waits here for the folder it is at
  // The folder the merge waits or last waited for: set by the merge before it looks whether to
  // wait, read by workers after they publish, so that one of the two sees the other.
  std::atomic<CFolderNode*> m_pAwaited{nullptr};
  CExceptionPtr m_pBroken;  // guarded by m_mutex
  std::atomic<bool> m_bBroken{false};  // set with m_pBroken, read by the merge without the lock
  // Added to by workers without the lock; read for the status line.
  std::atomic<LONGLONG> m_nFilesMeasured{0};
  std::atomic<LONGLONG> m_nBytesMeasured{0};
};
