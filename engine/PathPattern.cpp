#include "PathPattern.h"

BOOL CPathPattern::Parse(const CString& strLine) {
  m_strPattern = strLine;
  return !strLine.IsEmpty();
}

BOOL CPathPattern::Matches(const CString&, BOOL) const { return FALSE; }

CIgnoreRules::CIgnoreRules(const CIgnoreRules* pParent, const CString& strBase) : m_pParent(pParent), m_strBase(strBase) {}

void CIgnoreRules::AddFileText(const char*, size_t) {}

BOOL CIgnoreRules::IsEmpty() const { return m_patterns.empty() && (m_pParent == nullptr || m_pParent->IsEmpty()); }

CIgnoreRules::Verdict CIgnoreRules::Match(const CString&, BOOL) const { return NOT_MATCHED; }

BOOL IsGitFolderName(const CString& strName) { return strName == _T(".git"); }

BOOL LoadIgnoreFile(CIgnoreRules&, const CString&) { return FALSE; }

void LoadTopIgnoreRules(CIgnoreRules&, const CString&) {}

BOOL IsPathPattern(const CString& strPattern) { return strPattern.Find(_T('/')) >= 0; }

BOOL ParseExcludePattern(const CString& strPattern, CPathPattern& pattern, CString&) {
  pattern.Parse(strPattern);
  return TRUE;
}
