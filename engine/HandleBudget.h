// How many file handles a parallel count may hold at once, so that no open fails for want of one:
// an open refused for that reason would silently count 0 where the one-thread walk counts the file.
#pragma once

class CHandleBudget {
 public:
  // Shares the handles free now between nJobs workers (each holds one file or one listing at a
  // time) and the folders held open for their files' opens.
  explicit CHandleBudget(int nJobs);

  // The workers the handles leave room for, at most the jobs asked; 0 when too few are free.
  int Workers() const { return m_nWorkers; }

  // A folder may be held open: its listing, then its handle for its files' opens.
  bool CanHoldFolder() const { return m_nFoldersHeld < m_nFolderLimit; }
  void HoldFolder() { ++m_nFoldersHeld; }
  void LetGoFolder() { --m_nFoldersHeld; }

 private:
  int m_nWorkers = 0;
  int m_nFolderLimit = 0;
  int m_nFoldersHeld = 0;
};
