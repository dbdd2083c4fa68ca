// quarvel-loc --rev: a revision's tree counted from the repository's objects, reported as a count
// of its checkout would be.
#pragma once

#include "LocArgs.h"

// The exit status: as a folder count's, and 2 for a revision that names nothing or a folder in no
// repository.
int RunRevisionCount(CLocArgs& parsed);

// What --rev, --diff and --history share: the end of a run that failed, told (bTold: told
// already), as its exit status; and the absolute folder of --repo, or FALSE, told.
int TellRevisionFailure(const CException* e, BOOL bTold);
BOOL FindRepositoryFolder(const CLocArgs& parsed, CString& strFolder);
// The threads that read and measure blobs: --jobs, or one per processor.
int RevisionJobs(const CLocArgs& parsed);
