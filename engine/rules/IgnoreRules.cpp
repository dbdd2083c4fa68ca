#include "rules/IgnoreRules.h"

#include <algorithm>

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
                                 size_t nNameAt, BOOL bFolder, const CPathPattern** ppDecider) {
  size_t nBase = base.size();
  if (path.size() <= nBase || !StartsWith(path, base)) return CIgnoreRules::NOT_MATCHED;
  for (auto it = patterns.rbegin(); it != patterns.rend(); ++it) {
    if (it->MatchesBytes(path.c_str() + nBase, path.size() - nBase, nNameAt - nBase, bFolder)) {
      if (ppDecider != nullptr) *ppDecider = &*it;
      return it->IsNegated() ? CIgnoreRules::KEPT : CIgnoreRules::IGNORED;
    }
  }
  return CIgnoreRules::NOT_MATCHED;
}

}  // namespace

CIgnoreRules::CIgnoreRules(const CIgnoreRules* pParent, const CString& strBase)
    : m_pParent(pParent), m_base(SlashEnded(strBase)), m_bFoldCase(pParent != nullptr && pParent->m_bFoldCase),
      m_bInRepository(pParent != nullptr && pParent->m_bInRepository),
      m_bInsideIgnored(pParent != nullptr && pParent->m_bInsideIgnored) {}

CIgnoreRules::~CIgnoreRules() = default;

void CIgnoreRules::AddFileText(const char* pText, size_t nLength, const CString& strSource, Rank rank) {
  AppendPatternLines(pText, nLength, rank == DOT_IGNORE_RANK ? m_dotPatterns : m_patterns, m_bFoldCase, strSource);
}

void CIgnoreRules::StartRepository(std::unique_ptr<CRulesAbove> pAbove, BOOL bRepository) {
  m_pParent = nullptr;
  m_bInRepository = bRepository;
  m_bInsideIgnored = FALSE;
  m_bFoldCase = pAbove->FoldsCase();
  m_pAbove = std::move(pAbove);
}

const CIgnoreRules& CIgnoreRules::Top() const {
  const CIgnoreRules* pTop = this;
  while (pTop->m_pParent != nullptr) pTop = pTop->m_pParent;
  return *pTop;
}

void CIgnoreRules::TakeParentVerdict() {
  if (m_bInsideIgnored || m_pParent == nullptr) return;
  const CRulesAbove* pAbove = Top().m_pAbove.get();
  // Without a tracked file, a folder that git ignores is never entered.
  if (pAbove == nullptr || !pAbove->TracksAny()) return;
  CGitBytes folder = m_base.substr(0, m_base.size() - 1);
  m_bInsideIgnored = pAbove->IgnoresEverything() || m_pParent->MatchPatterns(folder, TRUE, nullptr) == IGNORED;
}

CIgnoreRules::Verdict CIgnoreRules::Match(const CString& strRelativePath, BOOL bFolder,
                                          const CPathPattern** ppDecider) const {
  if (ppDecider != nullptr) *ppDecider = nullptr;
  const CIgnoreRules& top = Top();
  const CRulesAbove* pAbove = top.m_pAbove.get();
  CGitBytes path = AfxGitBytesOf(strRelativePath);
  BOOL bAllIgnored = m_bInsideIgnored || (pAbove != nullptr && pAbove->IgnoresEverything());
  Verdict verdict = bAllIgnored ? IGNORED : MatchPatterns(path, bFolder, ppDecider);
  if (verdict != IGNORED || pAbove == nullptr || !pAbove->Tracks(path.substr(top.m_base.size()), bFolder)) {
    return verdict;
  }
  if (ppDecider != nullptr) *ppDecider = nullptr;
  return NOT_MATCHED;
}

CIgnoreRules::Verdict CIgnoreRules::MatchPatterns(const CGitBytes& path, BOOL bFolder,
                                                  const CPathPattern** ppDecider) const {
  const CIgnoreRules* pTop = &Top();
  size_t nNameAt = NameStart(path);
  for (Rank rank : {DOT_IGNORE_RANK, GIT_RANK}) {
    for (const CIgnoreRules* pRules = this; pRules != nullptr; pRules = pRules->m_pParent) {
      const CPatternList& patterns = rank == DOT_IGNORE_RANK ? pRules->m_dotPatterns : pRules->m_patterns;
      Verdict verdict = MatchBelow(patterns, pRules->m_base, path, nNameAt, bFolder, ppDecider);
      if (verdict != NOT_MATCHED) return verdict;
    }
    if (pTop->m_pAbove == nullptr) continue;
    Verdict verdict = pTop->m_pAbove->Match(path.substr(pTop->m_base.size()), bFolder, rank, ppDecider);
    if (verdict != NOT_MATCHED) return verdict;
  }
  return NOT_MATCHED;
}

CIgnoreRules::Verdict CRulesAbove::Match(const CGitBytes& pathFromStart, BOOL bFolder, CIgnoreRules::Rank rank,
                                         const CPathPattern** ppDecider) const {
  return MatchRank(m_startFromTop + pathFromStart, bFolder, rank, ppDecider);
}

CIgnoreRules::Verdict CRulesAbove::MatchFromTop(const CGitBytes& pathFromTop, BOOL bFolder,
                                                const CPathPattern** ppDecider) const {
  CIgnoreRules::Verdict verdict = MatchRank(pathFromTop, bFolder, CIgnoreRules::DOT_IGNORE_RANK, ppDecider);
  return verdict != CIgnoreRules::NOT_MATCHED ? verdict : MatchRank(pathFromTop, bFolder, CIgnoreRules::GIT_RANK, ppDecider);
}

CIgnoreRules::Verdict CRulesAbove::MatchRank(const CGitBytes& pathFromTop, BOOL bFolder, CIgnoreRules::Rank rank,
                                             const CPathPattern** ppDecider) const {
  size_t nNameAt = NameStart(pathFromTop);
  for (const CAboveFile& file : m_files) {
    if (file.m_rank != rank) continue;
    CIgnoreRules::Verdict verdict =
        MatchBelow(file.m_patterns, file.m_baseFromTop, pathFromTop, nNameAt, bFolder, ppDecider);
    if (verdict != CIgnoreRules::NOT_MATCHED) return verdict;
  }
  return CIgnoreRules::NOT_MATCHED;
}

CPatternList& CRulesAbove::AddStrongest(const CGitBytes& baseFromTop, CIgnoreRules::Rank rank) {
  m_files.emplace_front();
  m_files.front().m_baseFromTop = baseFromTop;
  m_files.front().m_rank = rank;
  return m_files.front().m_patterns;
}

void CRulesAbove::TakeTracked(AFX_READ_GIT_INDEX pfnReadIndex, const CString& strIndexFile) {
  pfnReadIndex(strIndexFile, m_tracked);
  std::sort(m_tracked.begin(), m_tracked.end());
}

BOOL CRulesAbove::Tracks(const CGitBytes& pathFromStart, BOOL bFolder) const {
  if (m_tracked.empty()) return FALSE;
  CGitBytes path = m_startFromTop + pathFromStart;
  if (bFolder) path += '/';
  auto it = std::lower_bound(m_tracked.begin(), m_tracked.end(), path);
  if (it != m_tracked.end() && StartsWith(*it, path)) return TRUE;
  // A submodule is tracked as one entry, the folder's own path.
  if (bFolder) path.pop_back();
  return std::binary_search(m_tracked.begin(), m_tracked.end(), path);
}
