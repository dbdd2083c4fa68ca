// What the walk passes over at the user's word: entries whose name matches one of the wildcards,
// and entries whose path from the top folder matches one of the path patterns. Neither is counted
// nor, for a folder, entered. The wildcards are the platform's own (afxwildcard.h); the path
// patterns follow git's ignore rules on both.
#pragma once

#include "PathPattern.h"
#include "afxstr.h"
#include "afxwildcard.h"

#include <vector>

class CExclusion {
 public:
  void AddWildcard(const CString& strWildcard) { m_wildcards.push_back(strWildcard); }
  void AddPathPattern(const CPathPattern& pattern) { m_patterns.push_back(pattern); }
  // Whether Excludes needs the entry's path; building it for every entry costs.
  BOOL HasPathPatterns() const { return !m_patterns.empty(); }

  // strRelativePath: from the top folder, '/' between its parts; only read when HasPathPatterns.
  BOOL Excludes(const CString& strName, const CString& strRelativePath, BOOL bFolder) const {
    for (const CString& strWildcard : m_wildcards) {
      if (AfxMatchesNameWildcard(strWildcard, strName)) return TRUE;
    }
    for (const CPathPattern& pattern : m_patterns) {
      if (pattern.Matches(strRelativePath, bFolder)) return TRUE;
    }
    return FALSE;
  }

 private:
  std::vector<CString, CAfxAllocator<CString>> m_wildcards;
  std::vector<CPathPattern, CAfxAllocator<CPathPattern>> m_patterns;
};
