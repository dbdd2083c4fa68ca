#include "walk/parallel/WalkScheduler.h"

#include <algorithm>

CWalkScheduler::CWalkScheduler(int nWorkers, CHandleBudget& budget)
    : m_stacks(static_cast<size_t>(nWorkers)), m_budgets(static_cast<size_t>(nWorkers), &budget) {
  m_helpWanted.reserve(static_cast<size_t>(nWorkers));
}

void CWalkScheduler::Push(int iWorker, CFolderNode* const* ppNodes, size_t nNodes) {
  if (nNodes == 0) return;
  Lock lock(m_mutex);
  Stack& stack = m_stacks[static_cast<size_t>(iWorker)];
  stack.insert(stack.end(), ppNodes, ppNodes + nNodes);
  // A worker woken in vain would only queue for the lock.
  for (size_t i = 0; i < nNodes && static_cast<int>(i) < m_nIdle; ++i) m_workReady.notify_one();
}

CWalkTask CWalkScheduler::Take(int iWorker, int nTable) {
  Lock lock(m_mutex);
  CWalkTask task;
  for (;;) {
    if (m_bStopped) return task;
    task.m_pNode = TakeRunnable(iWorker, nTable);
    if (task.m_pNode != nullptr) return task;
    if (!m_helpWanted.empty()) {
      task.m_pDraft = m_helpWanted.back();
      ++task.m_pDraft->m_nHolders;
      return task;
    }
    ++m_nIdle;
    m_workReady.wait(lock);
    --m_nIdle;
  }
}

// The worker's own stack from its newest, then the others' from their oldest. A started folder is
// on the stack of a worker of its table, the one that listed its chunk before.
CFolderNode* CWalkScheduler::TakeRunnable(int iWorker, int nTable) {
  CHandleBudget& budget = *m_budgets[static_cast<size_t>(iWorker)];
  size_t nStacks = m_stacks.size();
  for (size_t n = 0; n < nStacks; ++n) {
    Stack& stack = m_stacks[(static_cast<size_t>(iWorker) + n) % nStacks];
    BOOL bOwn = n == 0;
    for (size_t i = 0; i < stack.size(); ++i) {
      auto it = bOwn ? stack.end() - 1 - static_cast<std::ptrdiff_t>(i) : stack.begin() + static_cast<std::ptrdiff_t>(i);
      CFolderNode* pNode = *it;
      if (pNode->m_bStarted && pNode->m_nTable != nTable) continue;
      if (!IsRunnable(*pNode, budget)) {
        m_bHeldBack = TRUE;
        continue;
      }
      stack.erase(it);
      if (!pNode->m_bStarted && pNode->m_pHeldIn == nullptr) {
        budget.HoldFolder();
        pNode->m_pHeldIn = &budget;
      }
      return pNode;
    }
  }
  return nullptr;
}

// The merge's own folder and those it is inside always go on: they hold the handles and the place
// the merge needs. Any other waits while the work ahead is at its bound, and a folder not yet
// started also waits for a handle in the taker's budget; one handle is kept for the merge's folder.
BOOL CWalkScheduler::IsRunnable(const CFolderNode& node, const CHandleBudget& budget) const {
  BOOL bMergePath = IsOnMergePath(node);
  if (!bMergePath && m_nAhead >= AHEAD_LIMIT) return FALSE;
  return node.m_bStarted || node.m_pHeldIn != nullptr ||
         budget.CanHoldFolder(node.m_pParent == nullptr || &node == m_pAwaited);
}

BOOL CWalkScheduler::IsOnMergePath(const CFolderNode& node) const {
  for (const CFolderNode* p = m_pAwaited; p != nullptr; p = p->Parent()) {
    if (p == &node) return TRUE;
  }
  return FALSE;
}

void CWalkScheduler::AskForHelp(CChunkDraft* pDraft) {
  Lock lock(m_mutex);
  ++pDraft->m_nHolders;
  m_helpWanted.push_back(pDraft);
  size_t nHelpers = pDraft->m_files.size() - 1;
  for (size_t i = 0; i < nHelpers && static_cast<int>(i) < m_nIdle; ++i) m_workReady.notify_one();
}

void CWalkScheduler::WithdrawHelp(CChunkDraft* pDraft) {
  Lock lock(m_mutex);
  auto it = std::find(m_helpWanted.begin(), m_helpWanted.end(), pDraft);
  if (it == m_helpWanted.end()) return;
  m_helpWanted.erase(it);
  --pDraft->m_nHolders;  // the asker holds it still: never the last hold
}

void CWalkScheduler::GiveOwnBudget(int iWorker, CHandleBudget& budget) {
  Lock lock(m_mutex);
  m_budgets[static_cast<size_t>(iWorker)] = &budget;
}

void CWalkScheduler::LetGoFolder(CHandleBudget& budget) {
  Lock lock(m_mutex);
  budget.LetGoFolder();
  Wake();
}

void CWalkScheduler::Merged(uint64_t nWeight) {
  uint64_t nBefore = m_nAhead.fetch_sub(nWeight);
  if (nBefore >= AHEAD_LIMIT && nBefore - nWeight < AHEAD_LIMIT) {
    Lock lock(m_mutex);
    Wake();
  }
}

void CWalkScheduler::MergeWaitsFor(CFolderNode* pNode) {
  Lock lock(m_mutex);
  m_pAwaited = pNode;
  if (pNode != nullptr) Wake();
}

void CWalkScheduler::Stop() {
  Lock lock(m_mutex);
  m_bStopped = TRUE;
  m_workReady.notify_all();
}

// With the lock held: what held a listing back may have changed, so every idle worker looks again.
// Only then: a folder's handle goes back once for every folder, and waking workers that have
// nothing to take would only make them queue for the lock.
void CWalkScheduler::Wake() {
  if (!m_bHeldBack || m_nIdle == 0) return;
  m_bHeldBack = FALSE;
  m_workReady.notify_all();
}
