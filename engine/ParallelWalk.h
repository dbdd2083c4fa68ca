// The walk of CountLinesInFolder on several threads, for the console counter. The same entries are
// visited; the total, what the observer is told (where the count stopped included), and the
// exception on a failure are those of the one-thread walk, whatever the number of threads.
#pragma once

#include "FolderWalk.h"

// Up to nJobs worker threads list folders and measure files at once; the calling thread merges
// what they found in the one-thread walk's order and alone adds to the total and tells the
// observer. The first failure in that order is raised after every worker has ended; nothing
// behind it reaches the observer. Fewer workers run where the open-file limit leaves room for
// fewer, or where threads cannot be started; with none, the calling thread walks alone.
// Returns the number of threads that measured files (1: the calling thread alone).
int CountLinesInParallel(const ScanOptions& options, LONGLONG* pTotal, CString strPattern, int nJobs,
                         CWalkObserver* pObserver = nullptr, const CNameExclusion* pExclusion = nullptr);
