// How many file handles a parallel count may hold at once, so that no open fails for want of one:
// an open refused for that reason would count 0 where the one-thread walk counts the file, and a
// listing refused for it would end the count.
#pragma once

class CHandleBudget {
 public:
  // Shares the handles free now between nJobs workers (each holds one file at a time) and the
  // folders held open, each by its one listing handle, from its first chunk until its listing has
  // ended and its files are measured.
  explicit CHandleBudget(int nJobs);

  // The workers the handles leave room for, at most the jobs asked; 0 when too few are free.
  int Workers() const { return m_nWorkers; }

  // A folder may be held open. One place is kept for the folder the merge waits on (bMerge), so
  // that it never waits for the folders ahead of it to let go.
  bool CanHoldFolder(bool bMerge) const { return m_nFoldersHeld < m_nFolderLimit - (bMerge ? 0 : 1); }
  void HoldFolder() { ++m_nFoldersHeld; }
  void LetGoFolder() { --m_nFoldersHeld; }

 private:
  int m_nWorkers = 0;
  int m_nFolderLimit = 0;
  int m_nFoldersHeld = 0;
};
