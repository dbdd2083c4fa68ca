/*
 * Keeps the user's --exclude patterns in the order given and judges an entry by the last one that
 * matches. Add sorts a pattern into wildcard or path, checks it and stores it; a refused pattern
 * leaves the stored lists and the key unchanged. The other methods only read what Add stored.
 */
#include "public/Exclusion.h"

#include "rules/ExcludePattern.h"
#include "afxexcept.h"
#include "afxwildcard.h"

#include <new>
#include <vector>

namespace {

// One --exclude: a name wildcard or a path pattern, and whether it takes back.
struct CExcludeItem {
  CString m_strWildcard;
  CPathPattern m_pattern;
  BOOL m_bWildcard;
  BOOL m_bTakeBack;

  // A wildcard looks at the name alone, so it matches files and folders alike; the path is read
  // only by a path pattern.
  BOOL Matches(const CString& strName, const CString& strRelativePath, BOOL bFolder) const {
    return m_bWildcard ? AfxMatchesNameWildcard(m_strWildcard, strName) : m_pattern.Matches(strRelativePath, bFolder);
  }
};

}  // namespace

struct CExclusion::CPatterns {
  std::vector<CExcludeItem, CAfxAllocator<CExcludeItem>> m_items;  // in the order given
  std::vector<CString, CAfxAllocator<CString>> m_given;  // the path patterns as the user wrote them, for PatternNamingFolder
  // The NUL keeps different lists apart: "ab", "c" and "a", "bc" would otherwise give the same
  // key.
  CString m_strKey;  // every pattern, each followed by a NUL
  CString m_strEarlyTakeBack;
};

CExclusion::CExclusion() : m_pPatterns(new (std::nothrow) CPatterns) {
  if (!m_pPatterns) AfxThrowMemoryException();
}

CExclusion::~CExclusion() = default;

BOOL CExclusion::Add(const CString& strPattern, CString& strMistake) {
  BOOL bTakeBack = IsTakeBack(strPattern);
  CExcludeItem item{CString(), CPathPattern(), !IsPathPattern(strPattern), bTakeBack};
  if (item.m_bWildcard) {
    item.m_strWildcard = bTakeBack ? strPattern.Mid(1) : strPattern;
    if (item.m_strWildcard.IsEmpty()) {
      strMistake = _T("a '!' alone holds no pattern");
      return FALSE;
    }
  } else {
    if (!ParseExcludePattern(strPattern, item.m_pattern, strMistake)) return FALSE;
    // Also what HasPathPatterns goes by, so it must be filled for every path pattern stored.
    m_pPatterns->m_given.push_back(strPattern);
  }
  // Must come before the push_back below, as it asks whether this is the first pattern.
  if (bTakeBack && m_pPatterns->m_items.empty() && m_pPatterns->m_strEarlyTakeBack.IsEmpty()) {
    m_pPatterns->m_strEarlyTakeBack = strPattern;
  }
  m_pPatterns->m_items.push_back(item);
  m_pPatterns->m_strKey += strPattern;
  m_pPatterns->m_strKey += static_cast<XCHAR>(0);  // no pattern from a command line holds one
  return TRUE;
}

CString CExclusion::Key() const { return m_pPatterns->m_strKey; }

CString CExclusion::PatternNamingFolder(const CString& strFolder) const {
  for (const CString& strPattern : m_pPatterns->m_given) {
    if (ExcludeNamesFolderPath(strPattern, strFolder)) return strPattern;
  }
  return CString();
}

CString CExclusion::TakeBackBeforeAnyExclusion() const { return m_pPatterns->m_strEarlyTakeBack; }

BOOL CExclusion::HasPathPatterns() const { return !m_pPatterns->m_given.empty(); }

CExclusion::Verdict CExclusion::Judge(const CString& strName, const CString& strRelativePath, BOOL bFolder) const {
  const auto& items = m_pPatterns->m_items;
  // From the last to the first, so a later pattern overrides: "*.log" then "!keep.log" takes
  // keep.log back, while the other order excludes it.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->Matches(strName, strRelativePath, bFolder)) return it->m_bTakeBack ? TAKEN_BACK : EXCLUDED;
  }
  return NOT_MATCHED;
}
