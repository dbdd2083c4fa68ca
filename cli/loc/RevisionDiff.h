// quarvel-loc --diff OLD NEW: what each language gained and lost between two revisions, or a
// revision and a folder, or two folders, as a table in the manner of cloc's --diff, or JSON, CSV
// or Markdown.
#pragma once

#include "LocArgs.h"

// The exit status, as --rev's.
int RunRevisionDiff(CLocArgs& parsed);
