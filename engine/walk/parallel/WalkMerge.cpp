#include "walk/parallel/WalkMerge.h"

CWalkMerge::CWalkMerge(CWalkScheduler& scheduler, const CCountRequest& request, CCountResult& result,
                       CWalkObserver* pObserver)
    : m_scheduler(scheduler), m_result(result), m_pObserver(pObserver), m_request(request) {}

// Takes no lock unless the merge waits for this folder. The node is not touched after the push:
// the merge may free it as soon as it has the chunk.
void CWalkMerge::Publish(CFolderNode& node, std::unique_ptr<CChunk> pChunk) {
  m_scheduler.Published(pChunk->Weight());
  node.m_published.Push(std::move(pChunk));
  // The merge looks after it sets the folder it waits for, so it sees the chunk, or else this sees
  // the folder, and the signal given reaches its wait, before it or after.
  if (m_pAwaited.load() == &node) m_published.Give();
}

void CWalkMerge::Break(CExceptionPtr pError) {
  {
    Lock lock(m_mutex);
    if (!m_pBroken) m_pBroken = std::move(pError);
    m_bBroken = true;
  }
  m_published.Give();
}

void CWalkMerge::Measured(LONGLONG nFiles, LONGLONG nBytes) {
  m_nFilesMeasured += nFiles;
  m_nBytesMeasured += nBytes;
}

// Depth first: a subfolder's chunks before the steps behind it in its parent's chunk.
CExceptionPtr CWalkMerge::Run(CFolderNode& top) {
  std::vector<Frame, CAfxAllocator<Frame>> path(1, Frame{&top, nullptr, 0});
  while (!path.empty()) {
    Frame& frame = path.back();
    if (frame.m_pChunk == nullptr) {
      frame.m_pChunk = WaitForChunk(*frame.m_pNode);
      frame.m_iStep = 0;
    } else if (frame.m_iStep == frame.m_pChunk->m_steps.size()) {
      if (!LeaveChunk(frame)) continue;
      path.pop_back();
      if (!path.empty()) ++path.back().m_iStep;  // the subfolder's walk has ended
    } else {
      CChunkStep& step = frame.m_pChunk->m_steps[frame.m_iStep];
      if (step.m_pFolder) {
        path.push_back(Frame{step.m_pFolder.get(), nullptr, 0});
        continue;
      }
      if (CExceptionPtr pEnd = Take(step)) return pEnd;
      ++frame.m_iStep;
    }
  }
  return CExceptionPtr();
}

// Waits until the node's next chunk is published. Raises when a worker broke the count.
CChunk* CWalkMerge::WaitForChunk(CFolderNode& node) {
  for (;;) {
    if (m_bBroken) RaiseBroken();
    SortIn(node, node.m_published.TakeAll());
    if (node.m_pFirstChunk != nullptr && node.m_pFirstChunk->m_nIndex == node.m_nChunksMerged) break;
    AwaitPublished(node);
  }
  if (m_pAwaited.load(std::memory_order_relaxed) != nullptr) {
    m_pAwaited = nullptr;
    m_scheduler.MergeWaitsFor(nullptr);
  }
  return node.m_pFirstChunk.get();
}

// The chunks taken from the node's published ones, newest first, go into its list in listing order.
void CWalkMerge::SortIn(CFolderNode& node, CChunk* pNewest) {
  while (pNewest != nullptr) {
    std::unique_ptr<CChunk> pChunk(pNewest);
    pNewest = pNewest->m_pNextPublished;
    std::unique_ptr<CChunk>* ppAt = &node.m_pFirstChunk;
    while (*ppAt != nullptr && (*ppAt)->m_nIndex < pChunk->m_nIndex) ppAt = &(*ppAt)->m_pNext;
    pChunk->m_pNext = std::move(*ppAt);
    *ppAt = std::move(pChunk);
  }
}

// Until a chunk of the node may have been published, or the count may have broken: the caller
// looks again.
void CWalkMerge::AwaitPublished(CFolderNode& node) {
  if (m_pAwaited.load(std::memory_order_relaxed) != &node) {
    m_pAwaited = &node;
    m_scheduler.MergeWaitsFor(&node);
  }
  if (node.m_published.IsEmpty() && !m_bBroken) m_published.Wait();
}

void CWalkMerge::RaiseBroken() {
  Lock lock(m_mutex);
  throw m_pBroken.release();
}

// The chunk is taken: its sums count, its files of several names are met, and it goes. TRUE when it was the folder's last.
BOOL CWalkMerge::LeaveChunk(Frame& frame) {
  CChunk& chunk = *frame.m_pChunk;
  m_result.m_sums.Add(chunk.m_sums);
  m_result.m_passedOver.Add(chunk.m_passedOver);
  for (const CCountedFile& file : chunk.m_named) m_result.m_names.Meet(file.m_kind, file.m_strPath, file.m_measure);
  m_scheduler.Merged(chunk.Weight());
  BOOL bLast = chunk.m_bLast;
  CFolderNode& node = *frame.m_pNode;
  std::unique_ptr<CChunk> pGone = std::move(node.m_pFirstChunk);
  node.m_pFirstChunk = std::move(pGone->m_pNext);
  ++node.m_nChunksMerged;
  frame.m_pChunk = nullptr;
  if (m_pObserver != nullptr) m_pObserver->OnProgress(m_nFilesMeasured, m_nBytesMeasured);
  return bLast;
}

// A file is told; a failure is told, and ends the count unless keep-going lets it pass. Running
// out of memory ends it whatever was asked, as in the one-thread walk.
CExceptionPtr CWalkMerge::Take(CChunkStep& step) {
  if (step.m_pFile) {
    if (m_pObserver != nullptr) m_pObserver->OnFileCounted(step.m_pFile->m_kind, step.m_pFile->m_strPath, step.m_pFile->m_measure);
    return CExceptionPtr();
  }
  if (step.m_pPassed) {
    m_pObserver->OnPassedOver(*step.m_pPassed);  // kept only for an observer that wants them
    return CExceptionPtr();
  }
  if (!step.m_pFailure) return CExceptionPtr();
  CKeptFailure& failure = *step.m_pFailure;
  if (TellFailure(m_request, m_pObserver, m_result, *failure.m_pError, failure.m_strWhere, failure.m_lListError)) {
    return CExceptionPtr();
  }
  return std::move(failure.m_pError);
}
