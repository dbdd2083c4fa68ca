// quarvel-loc --history: each commit of a history counted from the repository's objects, a row a
// commit, as CSV, JSON, or an SVG chart of code by language over time.
#pragma once

#include "LocArgs.h"

// The exit status, as --rev's.
int RunRevisionHistory(CLocArgs& parsed);
