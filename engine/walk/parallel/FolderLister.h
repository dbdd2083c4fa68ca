// A worker's part of the parallel walk: it lists the next chunk of a folder, deciding on each entry
// as the one-thread walk does, then measures the chunk's files itself. It takes no lock: the
// folder's listing is its own while it holds the folder's task.
#pragma once

#include "lines/FileLines.h"
#include "walk/parallel/SpareWorkers.h"
#include "walk/parallel/WalkTree.h"
#include "walk/parallel/WorkerOpens.h"

#include <atomic>
#include <memory>
#include <vector>

// A chunk on its way: listed, its files being measured by its lister and by idle workers that
// help, each taking the next file nobody has taken; whoever lets go of it last finishes it.
struct CChunkDraft {
  struct ListedFile {
    Kind m_kind;
    CString m_strPath;
    CListedEntry m_entry;
    size_t m_iStep;  // its place among the chunk's steps
    // Written by the one worker that took it; read once every holder has let go.
    CFileMeasure m_measure;
    CExceptionPtr m_pError;
  };

  CChunkDraft(CFolderNode& node, BOOL bUsesListing) : m_node(node), m_bUsesListing(bUsesListing) {}
  CChunkDraft(const CChunkDraft&) = delete;
  CChunkDraft& operator=(const CChunkDraft&) = delete;

  CFolderNode& m_node;
  // Its files may be opened through the folder's listing until it is finished: by helpers that
  // share the lister's table of handles. FALSE: only the lister's own share is, and the lister
  // lets go of the listing once that is measured.
  const BOOL m_bUsesListing;
  std::unique_ptr<CChunk> m_pChunk;
  std::vector<ListedFile, CAfxAllocator<ListedFile>> m_files;
  // The subfolders found, in listing order: the chunk's steps own them.
  std::vector<CFolderNode*, CAfxAllocator<CFolderNode*>> m_folders;

  std::atomic<size_t> m_nNextFile{0};  // the first file nobody has taken
  std::atomic<int> m_nHolders{1};      // its lister, the scheduler while it asks for help, each helper
};

class CFolderLister {
 public:
  // Entries a chunk holds at most, so that a big folder is listed and measured by several workers.
  enum { CHUNK_ENTRIES = 512 };
  // Files measured one at a time after a look found the cache warm, before it is looked at again:
  // a look costs a system call.
  enum { FILES_BETWEEN_LOOKS = 32 };

  // pEachFile: the observer that wants each file, which chooses the files kept as steps; null: none.
  // bTellPassedOver: each entry passed over is kept as a step.
  // nFilesAtOnce: the files it may hold open at once (CHandleBudget::FilesPerWorker); idleWorkers:
  // how many workers wait for work now, who could share a chunk's files; spares: told of files
  // found outside the cache. nTable: the table of handles of the worker it lists for
  // (CWorkerThreads::HandleTable).
  CFolderLister(const CEntryRules& rules, CWorkerOpens& opens, CVolumeAnswers& volumes, CFileLineCounter& counter,
                const CWalkObserver* pEachFile, BOOL bTellPassedOver, int nFilesAtOnce,
                const std::atomic<int>& idleWorkers, CSpareWorkers& spares, int nTable);

  // Its worker shares one table of handles with the others: helpers may open through its listings.
  BOOL SharesTable() const { return m_nTable == 0; }

  // Lists the node's next chunk; the first one enters the folder. A failure on the way ends the
  // folder's listing with a failure step, after the entries listed before it. Raises only when
  // memory runs out for the chunk itself.
  void List(CFolderNode& node, CChunkDraft& draft);
  // Measures the draft's files that nobody has taken yet, a few at a time, until none is left,
  // through the node's listing, which must still be open, when it is in this worker's table, or
  // else by their paths. Raises nothing: a file's failure is kept with it.
  void MeasureShare(CChunkDraft& draft);
  // Once every file is measured: the chunk's sums, and a step for each file told and each
  // failure, in its place. Raises only when memory runs out for them.
  void Finish(CChunkDraft& draft);

 private:
  // A file of a batch, held open from its open until the batch is measured.
  struct COpenedFile {
    CWorkerOpens::CHold m_hold;  // before the file, so that the file has closed when it lets go
    CStdioFile m_file;
    BOOL m_bOpen = FALSE;
  };

  BOOL Enter(CFolderNode& node);
  void AddEntry(CFolderNode& node, CChunkDraft& draft);
  void PassOver(const CFolderNode& node, CPassedOver::Cause cause, CChunk& chunk);
  size_t FilesToTake(size_t nLeft) const;
  void MeasureFiles(const CFolderNode& node, CChunkDraft::ListedFile* pFiles, size_t nFiles);
  // The batch's first file was not in the cache: the cache is cold.
  void ReadAhead(COpenedFile* pOpened, size_t nFiles);
  void FinishFile(CChunkDraft::ListedFile& file, CChunk& chunk);
  static void KeepFailure(CChunkStep& step, CExceptionPtr pError, const CString& strWhere, LONGLONG lListError);

  const CEntryRules& m_rules;
  CWorkerOpens& m_opens;
  CVolumeAnswers& m_volumes;
  CFileLineCounter& m_counter;
  const CWalkObserver* m_pEachFile;
  const BOOL m_bTellPassedOver;
  const size_t m_nFilesAtOnce;
  const std::atomic<int>& m_idleWorkers;
  CSpareWorkers& m_spares;
  const int m_nTable;
  size_t m_nFilesUntilLook = 0;  // 0: the cache is looked at with the next batch, taken whole
};
