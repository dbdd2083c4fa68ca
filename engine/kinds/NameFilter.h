// The name filter: which kind, if any, counts an entry of a given name.
#pragma once

#include "Kinds.h"
#include "afxstr.h"

// The chosen kinds in the table's order; the first whose suffix ends the name counts it, and
// "every entry", when chosen, counts any name that no suffix took.
Kind MatchNameFilter(const ScanOptions& options, const CString& strName);
