#include "walk/parallel/HandleBudget.h"

#include "afxfile.h"

#include <algorithm>

namespace {

// A worker holds at least one file at a time (or, on Windows, a look at one).
const int HANDLES_PER_WORKER = 1;
// A held folder: its listing, whose handle its files are opened through.
const int HANDLES_PER_FOLDER = 1;
// Folders held beyond this would buy no speed: the workers are busy long before.
const int MOST_FOLDERS_HELD = 256;

}  // namespace

CHandleBudget::CHandleBudget(int nJobs) {
  long nFree = AfxFreeHandleCount() - CHandleBudget::RESERVED_HANDLES;
  if (nFree < HANDLES_PER_WORKER + HANDLES_PER_FOLDER) return;  // the one-thread walk then counts
  // Half the handles go to the workers, half to the folders held open for them.
  long nWorkers = std::min<long>(nJobs, std::max<long>(1, nFree / (2 * HANDLES_PER_WORKER)));
  m_nWorkers = static_cast<int>(nWorkers);
  m_nFolderLimit = static_cast<int>(
      std::min<long>(MOST_FOLDERS_HELD, (nFree - nWorkers * HANDLES_PER_WORKER) / HANDLES_PER_FOLDER));
  // What the folders leave goes to the workers' files, to read several ahead. Not where an open
  // keeps every other out: two workers that each held a file the other waits for would wait for ever.
  if (AfxOpenExcludesReaders()) return;
  long nLeft = nFree - nWorkers * HANDLES_PER_WORKER - m_nFolderLimit * HANDLES_PER_FOLDER;
  m_nFilesPerWorker = static_cast<int>(std::min<long>(MOST_FILES_PER_WORKER, 1 + nLeft / nWorkers));
}
