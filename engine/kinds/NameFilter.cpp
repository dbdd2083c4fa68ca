/*
 * Walks the table of kinds straight from the options for each name, building no set and keeping no
 * state between calls.
 */
#include "NameFilter.h"

Kind MatchNameFilter(const ScanOptions& options, const CString& strName) {
  for (int kind = 0; kind < KIND_ALL; ++kind) {
    const KindInfo& info = g_kinds[kind];
    // Case matters: ".CPP" is not ".cpp".
    if (options.*info.m_pbChosen && strName.Right(info.m_nSuffixLength) == info.m_pszSuffix) {
      return static_cast<Kind>(kind);
    }
  }
  return options.m_bAllFiles ? KIND_ALL : KIND_NONE;
}
