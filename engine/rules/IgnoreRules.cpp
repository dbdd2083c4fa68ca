#include "rules/IgnoreRules.h"

namespace {

CGitBytes SlashEnded(const CString& strBase) {
  CGitBytes base = AfxGitBytesOf(strBase);
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

BOOL StartsWith(const CGitBytes& text, const CGitBytes& start) {
  return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

// The verdict of the last pattern of the list that matches the path below its folder's base; a
// folder's rules speak of what lies below it, never of the folder itself.
CIgnoreRules::Verdict MatchBelow(const CPatternList& patterns, const CGitBytes& base, const CGitBytes& path,
                                 size_t nNameAt, BOOL bFolder) {
  size_t nBase = base.size();
  if (path.size() <= nBase || !StartsWith(path, base)) return CIgnoreRules::NOT_MATCHED;
  for (auto it = patterns.rbegin(); it != patterns.rend(); ++it) {
    if (it->MatchesBytes(path.c_str() + nBase, path.size() - nBase, nNameAt - nBase, bFolder)) {
      return it->IsNegated() ? CIgnoreRules::KEPT : CIgnoreRules::IGNORED;
    }
  }
  return CIgnoreRules::NOT_MATCHED;
}

}  // namespace

CIgnoreRules::CIgnoreRules(const CIgnoreRules* pParent, const CString& strBase)
    : m_pParent(pParent), m_base(SlashEnded(strBase)), m_bFoldCase(pParent != nullptr && pParent->m_bFoldCase),
      m_bInRepository(pParent != nullptr && pParent->m_bInRepository) {}

CIgnoreRules::~CIgnoreRules() = default;

void CIgnoreRules::AddFileText(const char* pText, size_t nLength) {
  AppendPatternLines(pText, nLength, m_patterns, m_bFoldCase);
}

void CIgnoreRules::StartRepository(std::unique_ptr<CRulesAbove> pAbove, BOOL bRepository) {
  m_pParent = nullptr;
  m_bInRepository = bRepository;
  m_bFoldCase = pAbove->FoldsCase();
  m_pAbove = std::move(pAbove);
}

CIgnoreRules::Verdict CIgnoreRules::Match(const CString& strRelativePath, BOOL bFolder) const {
  const CIgnoreRules* pTop = this;
  while (pTop->m_pParent != nullptr) pTop = pTop->m_pParent;
  if (pTop->m_pAbove != nullptr && pTop->m_pAbove->IgnoresEverything()) return IGNORED;
  CGitBytes path = AfxGitBytesOf(strRelativePath);
  size_t nNameAt = NameStart(path);
  for (const CIgnoreRules* pRules = this; pRules != nullptr; pRules = pRules->m_pParent) {
    Verdict verdict = MatchBelow(pRules->m_patterns, pRules->m_base, path, nNameAt, bFolder);
    if (verdict != NOT_MATCHED) return verdict;
  }
  if (pTop->m_pAbove == nullptr) return NOT_MATCHED;
  return pTop->m_pAbove->Match(path.substr(pTop->m_base.size()), bFolder);
}

CIgnoreRules::Verdict CRulesAbove::Match(const CGitBytes& pathFromStart, BOOL bFolder) const {
  return MatchFromTop(m_startFromTop + pathFromStart, bFolder);
}

CIgnoreRules::Verdict CRulesAbove::MatchFromTop(const CGitBytes& pathFromTop, BOOL bFolder) const {
  size_t nNameAt = NameStart(pathFromTop);
  for (const CAboveFile& file : m_files) {
    CIgnoreRules::Verdict verdict = MatchBelow(file.m_patterns, file.m_baseFromTop, pathFromTop, nNameAt, bFolder);
    if (verdict != CIgnoreRules::NOT_MATCHED) return verdict;
  }
  return CIgnoreRules::NOT_MATCHED;
}

CPatternList& CRulesAbove::AddStrongest(const CGitBytes& baseFromTop) {
  m_files.emplace_front();
  m_files.front().m_baseFromTop = baseFromTop;
  return m_files.front().m_patterns;
}
