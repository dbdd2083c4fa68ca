// The walk of CountTree on several threads, for the console counter. The same entries are
// visited; the sums, what the observer is told (where the count stopped included), and the
// exception on a failure are those of the one-thread walk, whatever the number of threads.
#pragma once

#include "FolderWalk.h"

// Up to nJobs worker threads list folders and measure their files; the calling thread merges what
// they publish in the one-thread walk's order, and alone tells the observer. The failure that ends
// the count is raised after every worker has ended. Fewer workers run where the open-file limit
// leaves room for fewer, or where threads cannot be started; with none, the calling thread walks
// alone. Returns the number of threads that measured files (1: the calling thread alone).
int CountTreeInParallel(const CCountRequest& request, const CString& strPattern, int nJobs, CCountResult& result,
                        CWalkObserver* pObserver = nullptr);
