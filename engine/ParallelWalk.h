// The walk of CountTree on several threads, for the console counter. The same entries are
// visited; the sums, what the observer is told (where the count stopped included), and the
// exception on a failure are those of the one-thread walk, whatever the number of threads.
#pragma once

#include "FolderWalk.h"

// The jobs a default count grows to once its reads are seen to wait on the device: measured on a
// cold cache of the kernel tree (bench/), where 15 jobs took 1.4 times as long and 64 no less.
enum { COLD_CACHE_JOBS = 32 };

// Up to nJobs worker threads list folders and measure their files; the calling thread merges what
// they publish in the one-thread walk's order, and alone tells the observer. The failure that ends
// the count is raised after every worker has ended. Fewer workers run where the open-file limit
// leaves room for fewer, or where threads cannot be started; with none, the calling thread walks
// alone. nSpareJobs more start only once files are seen to come from the device rather than the
// cache (CSpareWorkers). Returns the number of threads that measured files from the start (1: the
// calling thread alone).
int CountTreeInParallel(const CCountRequest& request, const CString& strPattern, int nJobs, CCountResult& result,
                        CWalkObserver* pObserver = nullptr, int nSpareJobs = 0);
