// The walk of CountLinesInFolder with the files measured on worker threads, for the console counter.
// The same entries are visited in the same order; the total, what the observer is told (where the
// count stopped included), and the exception on a failure are those of the one-thread walk,
// whatever the number of threads.
#pragma once

#include "FolderWalk.h"

// nJobs worker threads measure the files; the calling thread lists the folders and merges the
// amounts in listing order. The first failure in listing order is raised, after every worker has
// ended; nothing counted behind it reaches the observer.
void CountLinesInParallel(const ScanOptions& options, LONGLONG* pTotal, CString strPattern, int nJobs,
                          CWalkObserver* pObserver = nullptr, const CNameExclusion* pExclusion = nullptr);
