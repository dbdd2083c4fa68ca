// How many file handles a parallel count may hold at once, so that no open fails for want of one:
// an open refused for that reason would count 0 where the one-thread walk counts the file, and a
// listing refused for it would end the count.
#pragma once

class CHandleBudget {
 public:
  // Kept free for what else the process opens while counting (a volume query, the console).
  enum { RESERVED_HANDLES = 8 };
  // Files a worker holds open at once at most, to read them ahead together: on a cold cache that
  // keeps enough reads in flight for the device (measured: docs/performance.md).
  enum { MOST_FILES_PER_WORKER = 32 };

  // Shares the handles free now in the calling thread's table between nJobs workers (each holds one file at a time, more where
  // handles are left) and the folders held open, each by its one listing handle, from its first
  // chunk until its listing has ended and its files are measured.
  explicit CHandleBudget(int nJobs);
  // Room for nothing: no worker.
  CHandleBudget() = default;

  // The workers the handles leave room for, at most the jobs asked; 0 when too few are free.
  int Workers() const { return m_nWorkers; }
  // The files each worker may hold open at once, 1 to MOST_FILES_PER_WORKER.
  int FilesPerWorker() const { return m_nFilesPerWorker; }
  // The handles the workers and the folders may hold at once, at most.
  long MostHeld() const { return static_cast<long>(m_nWorkers) * m_nFilesPerWorker + m_nFolderLimit; }

  // A folder may be held open. One place is kept for the folder the merge waits on (bMerge), so
  // that it never waits for the folders ahead of it to let go.
  bool CanHoldFolder(bool bMerge) const { return m_nFoldersHeld < m_nFolderLimit - (bMerge ? 0 : 1); }
  void HoldFolder() { ++m_nFoldersHeld; }
  void LetGoFolder() { --m_nFoldersHeld; }

 private:
  int m_nWorkers = 0;
  int m_nFilesPerWorker = 1;
  int m_nFolderLimit = 0;
  int m_nFoldersHeld = 0;
};
