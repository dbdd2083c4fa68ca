// The parallel walk's tree of results: a node for each folder, made by the worker whose listing
// found it and freed by the merge once it is past it, and the chunks of each node's listing.
#pragma once

#include "walk/FolderVisit.h"
#include "public/QuarvelEngine.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct CFolderNode;
class CHandleBudget;

// A file counted, kept for an observer that wants each file.
struct CCountedFile {
  Kind m_kind;
  CString m_strPath;
  CFileMeasure m_measure;
};

// A failure, kept at its place in the walk's order: it cannot cross threads by itself.
struct CKeptFailure {
  CExceptionPtr m_pError;
  CString m_strWhere;
  LONGLONG m_lListError = 0;
};

// What the merge must take in the walk's order. Exactly one of the four is set.
struct CChunkStep {
  std::unique_ptr<CFolderNode> m_pFolder;    // a subfolder, walked at this place
  std::unique_ptr<CCountedFile> m_pFile;     // a file, when each one is told
  std::unique_ptr<CKeptFailure> m_pFailure;  // where the count stops, or with keep-going goes on
  std::unique_ptr<CPassedOver> m_pPassed;    // an entry passed over, when each one is told

  BOOL IsEmpty() const { return !m_pFolder && !m_pFile && !m_pFailure && !m_pPassed; }
};

typedef std::vector<CChunkStep, CAfxAllocator<CChunkStep>> ChunkSteps;

// Up to a chunk's worth of one folder's entries, listed and measured by one worker. Nobody
// changes it once it is published; the merge frees it once past it.
struct CChunk {
  CCountSums m_sums;   // of its files: sums need no order
  CPassedOverSums m_passedOver;
  // Its files that may have other names (CFileNames::Holds), which count once the walk is done
  // and so need no order either.
  std::vector<CCountedFile, CAfxAllocator<CCountedFile>> m_named;
  ChunkSteps m_steps;  // in listing order
  BOOL m_bLast = FALSE;  // the folder's listing ends with it
  uint32_t m_nIndex = 0;  // its place in the folder's listing: chunks may be published out of order
  // The folder's next chunk waiting for the merge, in listing order: a list, so that publishing
  // needs no memory.
  std::unique_ptr<CChunk> m_pNext;
  CChunk* m_pNextPublished = nullptr;  // its link in CPublishedChunks, before the merge sorts it in

  // What it weighs against the bound on work listed ahead of the merge.
  uint64_t Weight() const { return m_steps.size() + m_named.size() + 1; }
};

// Chunks published to a folder and not yet taken by the merge, newest first. Workers push without
// a lock, so that publishing never waits for another worker or for the merge; the merge takes them
// all at once.
class CPublishedChunks {
 public:
  CPublishedChunks() = default;
  ~CPublishedChunks() {
    for (CChunk* p = TakeAll(); p != nullptr;) {
      std::unique_ptr<CChunk> pGone(p);
      p = p->m_pNextPublished;
    }
  }
  CPublishedChunks(const CPublishedChunks&) = delete;
  CPublishedChunks& operator=(const CPublishedChunks&) = delete;

  void Push(std::unique_ptr<CChunk> pChunk) {
    CChunk* p = pChunk.release();
    p->m_pNextPublished = m_pNewest.load(std::memory_order_relaxed);
    while (!m_pNewest.compare_exchange_weak(p->m_pNextPublished, p)) {
    }
  }
  // The chunks pushed so far, newest first, linked by m_pNextPublished: the caller owns them.
  CChunk* TakeAll() { return m_pNewest.exchange(nullptr); }
  BOOL IsEmpty() const { return m_pNewest.load() == nullptr; }

 private:
  std::atomic<CChunk*> m_pNewest{nullptr};
};

// The visit's fields are set as its own comments say, by the worker that found the folder and the
// worker that lists its first chunk; its listing is touched only by the one worker that holds its
// next chunk, handed from worker to worker through the scheduler's lock, and only by workers of
// the table of handles it was opened in: where each worker has its own, by the one that entered it.
struct CFolderNode : CFolderVisit {
  CFolderNode(CFolderNode* pParent, const CString& strFolder, const CString& strPattern, const CString& strName)
      : CFolderVisit(pParent, strFolder, strPattern, strName) {}
  // Frees the subtree one node at a time: a count that breaks leaves a tree as deep as the workers
  // listed ahead of the merge, and freeing it by recursion would need a stack as deep, which an
  // address space already full cannot give.
  ~CFolderNode();
  CFolderNode(const CFolderNode&) = delete;
  CFolderNode& operator=(const CFolderNode&) = delete;

  const CFolderNode* Parent() const { return static_cast<const CFolderNode*>(m_pParent); }

  // The listing's own, like the visit's listing.
  BOOL m_bStarted = FALSE;
  CHandleBudget* m_pHeldIn = nullptr;  // the handle budget it took a place in, until it lets go
  int m_nTable = 0;             // the table of handles its listing is in (CWorkerThreads::HandleTable)
  uint32_t m_nChunksListed = 0;

  // Its listing and each of its chunks whose files may still be opened through it: the listing's
  // handle closes when the last of them is done.
  std::atomic<int> m_nHandleUsers{0};

  CPublishedChunks m_published;
  // The merge's own: the chunks it took from m_published and has not merged yet, in listing order,
  // and how many were merged: the next one to merge is the first only when its index says so.
  std::unique_ptr<CChunk> m_pFirstChunk;
  uint32_t m_nChunksMerged = 0;

 private:
  // Frees the node's chunks, each on its own, their subfolders first put on the list of nodes to
  // free, linked by m_pNextToFree: freeing needs no memory.
  void FreeChunks(CFolderNode*& pToFree);

  CFolderNode* m_pNextToFree = nullptr;
};
