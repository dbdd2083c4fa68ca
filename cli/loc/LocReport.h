// What quarvel-loc prints: the languages found, sorted, and their total; with --files each file
// too. As a text table, JSON, CSV, a Markdown table, YAML, or a web page with a bar chart.
#pragma once

#include "LanguageTally.h"
#include "LocArgs.h"

struct LocForm {
  CLocArgs::Format m_format = CLocArgs::FORMAT_TEXT;
  CLocArgs::SortKey m_sort = CLocArgs::SORT_CODE;
  BOOL m_bFiles = FALSE;
};

typedef std::vector<CLanguageSums, CAfxAllocator<CLanguageSums>> LanguageRows;
typedef std::vector<CTalliedFile, CAfxAllocator<CTalliedFile>> FileRows;

// The report of these sums of each language and, with --files, these files, both in any order.
CString FormatLocReport(const LanguageRows& languages, const FileRows& files, const LocForm& form);
CString FormatLocReport(const CLanguageTally& tally, const LocForm& form);
