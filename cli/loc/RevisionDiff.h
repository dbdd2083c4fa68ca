// quarvel-loc --diff OLD NEW: what each language gained and lost between two revisions, as a
// table in the manner of cloc's --diff, or JSON, CSV or Markdown.
#pragma once

#include "LocArgs.h"

// The exit status, as --rev's.
int RunRevisionDiff(const CLocArgs& parsed);
