// The name filter: which row of the table, if any, counts an entry of a given name.
#pragma once

#include "ScanOptions.h"
#include "afxstr.h"

enum FilterRow {
  FILTER_NONE = -1,
  FILTER_C,
  FILTER_CPP,
  FILTER_H,
  FILTER_JAVA,
  FILTER_CS,
  FILTER_PY,
  FILTER_ALL,
  FILTER_ROWS
};

// The rows in the order they are tested; the first that accepts the name counts it.
FilterRow MatchNameFilter(const ScanOptions& options, const CString& strName);
