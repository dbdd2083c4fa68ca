// Names the walk passes over: entries matching one of the wildcards are not counted, and
// folders matching one are not entered. The wildcards are the platform's own, with its case rules:
// fnmatch on POSIX (case matters, "*" also takes a leading dot), PathMatchSpecW on Windows (case
// does not matter).
#pragma once

#include "afxstr.h"

#include <vector>

class CNameExclusion {
 public:
  void Add(const CString& strWildcard) { m_wildcards.push_back(strWildcard); }
  BOOL IsEmpty() const { return m_wildcards.empty(); }

  BOOL Excludes(const CString& strName) const {
    for (const CString& strWildcard : m_wildcards) {
      if (MatchesWildcard(strWildcard, strName)) return TRUE;
    }
    return FALSE;
  }

 private:
  static BOOL MatchesWildcard(const CString& strWildcard, const CString& strName);

  std::vector<CString, CAfxAllocator<CString>> m_wildcards;
};
