#include "Exclusion.h"

#include "ExcludePattern.h"
#include "afxexcept.h"
#include "afxwildcard.h"

#include <new>

struct CExclusion::CPathPatterns {
  std::vector<CPathPattern, CAfxAllocator<CPathPattern>> m_patterns;
  std::vector<CString, CAfxAllocator<CString>> m_given;  // as the user wrote them, for PatternNamingFolder
};

CExclusion::CExclusion() : m_pPaths(new (std::nothrow) CPathPatterns) {
  if (!m_pPaths) AfxThrowMemoryException();
}

CExclusion::~CExclusion() = default;

BOOL CExclusion::Add(const CString& strPattern, CString& strMistake) {
  if (!IsPathPattern(strPattern)) {
    m_wildcards.push_back(strPattern);
    return TRUE;
  }
  CPathPattern pattern;
  if (!ParseExcludePattern(strPattern, pattern, strMistake)) return FALSE;
  m_pPaths->m_patterns.push_back(pattern);
  m_pPaths->m_given.push_back(strPattern);
  return TRUE;
}

CString CExclusion::PatternNamingFolder(const CString& strFolder) const {
  for (const CString& strPattern : m_pPaths->m_given) {
    if (ExcludeNamesFolderPath(strPattern, strFolder)) return strPattern;
  }
  return CString();
}

BOOL CExclusion::HasPathPatterns() const { return !m_pPaths->m_patterns.empty(); }

BOOL CExclusion::Excludes(const CString& strName, const CString& strRelativePath, BOOL bFolder) const {
  for (const CString& strWildcard : m_wildcards) {
    if (AfxMatchesNameWildcard(strWildcard, strName)) return TRUE;
  }
  for (const CPathPattern& pattern : m_pPaths->m_patterns) {
    if (pattern.Matches(strRelativePath, bFolder)) return TRUE;
  }
  return FALSE;
}
