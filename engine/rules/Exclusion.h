// What the walk passes over at the user's word: entries whose name matches one of the wildcards,
// and entries whose path from the top folder matches one of the path patterns. Neither is counted
// nor, for a folder, entered. The wildcards are the platform's own (afxwildcard.h); the path
// patterns follow git's ignore rules on both. As in git, the last one that matches decides, and
// one given with a leading '!' takes back what an earlier one passed over.
#pragma once

#include "IgnoreRules.h"
#include "afxstr.h"
#include "afxwildcard.h"

#include <vector>

class CExclusion {
 public:
  // bTakeBack: what matches is kept, whatever an earlier exclusion (or the ignore rules) says.
  void AddWildcard(const CString& strWildcard, BOOL bTakeBack = FALSE) {
    m_exclusions.push_back(CItem{strWildcard, CPathPattern(), TRUE, bTakeBack});
  }
  // A pattern parsed from "!..." takes back.
  void AddPathPattern(const CPathPattern& pattern) {
    m_exclusions.push_back(CItem{CString(), pattern, FALSE, pattern.IsNegated()});
    m_bPaths = TRUE;
  }
  // Whether Judge needs the entry's path; building it for every entry costs.
  BOOL HasPathPatterns() const { return m_bPaths; }
  BOOL IsEmpty() const { return m_exclusions.empty(); }

  // strRelativePath: from the top folder, '/' between its parts; only read when HasPathPatterns.
  // IGNORED: passed over; KEPT: taken back; NOT_MATCHED: no exclusion speaks of it.
  CIgnoreRules::Verdict Judge(const CString& strName, const CString& strRelativePath, BOOL bFolder) const {
    for (auto it = m_exclusions.rbegin(); it != m_exclusions.rend(); ++it) {
      BOOL bMatches = it->m_bWildcard ? AfxMatchesNameWildcard(it->m_strWildcard, strName)
                                      : it->m_pattern.Matches(strRelativePath, bFolder);
      if (bMatches) return it->m_bTakeBack ? CIgnoreRules::KEPT : CIgnoreRules::IGNORED;
    }
    return CIgnoreRules::NOT_MATCHED;
  }

 private:
  struct CItem {
    CString m_strWildcard;
    CPathPattern m_pattern;
    BOOL m_bWildcard;
    BOOL m_bTakeBack;
  };

  std::vector<CItem, CAfxAllocator<CItem>> m_exclusions;  // in the order given
  BOOL m_bPaths = FALSE;
};
