/*
 * Tests a name against the suffix table in order, skipping suffixes whose option is off.
 */
#include "NameFilter.h"

namespace {

struct SuffixRow {
  BOOL ScanOptions::*m_pbFlag;
  PCXSTR m_pszSuffix;
  // Must equal the suffix's length, dot included: 4 for ".cpp", or longer names never match.
  int m_nLength;  // the trailing characters compared
  FilterRow m_row;
};

const SuffixRow g_suffixRows[] = {
    {&ScanOptions::m_bExtC, _T(".c"), 2, FILTER_C},
    {&ScanOptions::m_bExtCpp, _T(".cpp"), 4, FILTER_CPP},
    {&ScanOptions::m_bExtH, _T(".h"), 2, FILTER_H},
    {&ScanOptions::m_bExtJava, _T(".java"), 5, FILTER_JAVA},
    {&ScanOptions::m_bExtCs, _T(".cs"), 3, FILTER_CS},
    {&ScanOptions::m_bExtPy, _T(".py"), 3, FILTER_PY},
};

}  // namespace

FilterRow MatchNameFilter(const ScanOptions& options, const CString& strName) {
  for (const SuffixRow& row : g_suffixRows) {
    // Case matters: ".CPP" is not ".cpp".
    if (options.*row.m_pbFlag && strName.Right(row.m_nLength) == row.m_pszSuffix) return row.m_row;
  }
  // With all files on, "a.c" lands here when m_bExtC is off.
  return options.m_bAllFiles ? FILTER_ALL : FILTER_NONE;
}
