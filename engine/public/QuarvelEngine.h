// The line-count engine, as the front ends use it: what a count is asked (CCountRequest, its
// kinds and the dialog's ScanOptions), what it finds and tells (CCountResult, CWalkObserver), the
// table of languages, and the calls that count. Nothing else of the engine is theirs to include.
#pragma once

#include "CountRequest.h"
#include "CountResult.h"
#include "Exclusion.h"
#include "Languages.h"

// Adds to the result every entry of the pattern's folder that the request counts, and with
// subfolders every folder below it, on the calling thread. A folder already being walked higher
// up on the current path (a link cycle) is not entered again. Raises what the listing and the
// per-file step raise, unless keep-going was asked: then only running out of memory ends it.
void CountTree(const CCountRequest& request, const CString& strPattern, CCountResult& result,
               CWalkObserver* pObserver = nullptr);

// The same walk on up to nJobs worker threads, which list folders and measure their files; the
// calling thread merges what they publish in the one-thread walk's order, and alone tells the
// observer, so that the sums, what the observer is told (where the count stopped included) and the
// exception on a failure are those of CountTree, whatever the number of threads. The failure that
// ends the count is raised after every worker has ended. Fewer workers run where the open-file
// limit leaves room for fewer, or where threads cannot be started; with none, the calling thread
// walks alone. nSpareJobs more start only once files are seen to come from the device rather than
// the cache. Returns the number of threads that measured files from the start (1: the calling
// thread alone).
int CountTreeInParallel(const CCountRequest& request, const CString& strPattern, int nJobs, CCountResult& result,
                        CWalkObserver* pObserver = nullptr, int nSpareJobs = 0);

// The jobs a default count grows to once its reads are seen to wait on the device: on a cold cache
// more threads keep more opens and listings in flight (measured: docs/performance.md).
enum { COLD_CACHE_JOBS = 32 };

// Adds to the result the one file at strPath as a walk would count it among its folder's entries:
// when its name is of a kind the request counts. Raises as CountTree does.
void CountFile(const CCountRequest& request, const CString& strPath, CCountResult& result,
               CWalkObserver* pObserver = nullptr);

// The dialog's count: its flags, its pattern, its total.
void CountLinesInFolder(const ScanOptions& options, LONGLONG* pTotal, CString strPattern);

// The pattern of a folder: the folder as given, the separator, "*.*".
CString MakeSearchPattern(const CString& strFolder);
