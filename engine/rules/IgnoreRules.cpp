/*
 * Decides whether a path is ignored, kept or not matched by trying pattern lists from the
 * strongest to the weakest and stopping at the first match. MatchEntry and Match wrap the path in
 * a CEntryPath and pass it to MatchAt, which settles ignored folders and lets the index overrule
 * an IGNORED. MatchPatterns climbs the chain of folders once per rank, then asks the CRulesAbove
 * held by the chain's top. A folder copies links, reach and flags from its parent when it is made,
 * so a parent's StartRepository, AddFileText and TakeParentVerdict must come first.
 */
#include "rules/IgnoreRules.h"

#include <algorithm>

namespace {

// "" stays "", so that a top without a path of its own adds nothing to base lengths.
CGitBytes SlashEnded(const CString& strBase) {
  CGitBytes base = AfxGitBytesOf(strBase);
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

BOOL StartsWith(const CGitBytes& text, const CGitBytes& start) {
  return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

size_t PartsOfPath(const char* pPath, size_t nLength) {
  return static_cast<size_t>(std::count(pPath, pPath + nLength, '/')) + 1;
}

// The span points into path's own bytes: it goes stale when that string changes or dies.
CPathSpan SpanOf(const CGitBytes& path) { return CPathSpan{path.c_str(), path.size(), NameStart(path)}; }

// The verdict of the last pattern of the list that matches; nParts: those of the path below the
// list's base, which pathBelow(bWhole) gives when a pattern needs more than the name.
template <class PathBelow>
CIgnoreRules::Verdict MatchList(const CPatternList& patterns, const CPathSpan& name, size_t nParts, BOOL bFolder,
                                PathBelow pathBelow, const CPathPattern** ppDecider) {
  // From the last line back: after "*.log" and "!keep.log", keep.log meets the negated pattern
  // first and is KEPT.
  for (auto it = patterns.rbegin(); it != patterns.rend(); ++it) {
    BOOL bMatch;
    if (it->IsNameOnly()) {
      bMatch = it->MatchesBytes(name.m_pszPath, name.m_nLength, 0, bFolder);
    } else if (it->PartCount() != 0 && it->PartCount() != nParts) {
      continue;
    } else {
      CPathSpan path = pathBelow(it->PartCount() == 0);
      bMatch = it->MatchesBytes(path.m_pszPath, path.m_nLength, path.m_nNameAt, bFolder);
    }
    if (bMatch) {
      // Points into the list itself, so it holds only until the list grows or goes away.
      if (ppDecider != nullptr) *ppDecider = &*it;
      return it->IsNegated() ? CIgnoreRules::KEPT : CIgnoreRules::IGNORED;
    }
  }
  return CIgnoreRules::NOT_MATCHED;
}

}  // namespace

CEntryPath::CEntryPath(const CIgnoreRules& folder, const CGitBytes& rest, BOOL bFolder)
    : m_folder(folder), m_rest(rest), m_nRestParts(PartsOfPath(rest.data(), rest.size())), m_bFolder(bFolder) {}

// Points into m_rest, which no method changes, so the name stays good while Below rebuilds
// m_built.
CPathSpan CEntryPath::Name() const {
  size_t nNameAt = NameStart(m_rest);
  return CPathSpan{m_rest.c_str() + nNameAt, m_rest.size() - nNameAt, 0};
}

// A folder at depth 3, a level at depth 1 and the rest "a.c" give 3 - 1 + 1 = 3 parts. The level
// must lie on the folder's chain, or the unsigned difference wraps.
size_t CEntryPath::PartsBelow(const CIgnoreRules& level) const {
  return m_folder.m_nDepth - level.m_nDepth + m_nRestParts;
}

// The span returned points into m_built and lasts until a later call has to build a longer path.
CPathSpan CEntryPath::Below(const CIgnoreRules& level, BOOL bWhole) {
  const CIgnoreRules& from = bWhole ? *m_folder.m_pTop : level;
  // A path built from this base or one higher up is used again; one that begins too deep is built
  // anew.
  if (m_pBuiltFrom == nullptr || m_pBuiltFrom->m_nBaseLength > from.m_nBaseLength) {
    // Each folder's own part, from the entry's folder up to where the path is to begin.
    size_t nLength = m_rest.size();
    for (const CIgnoreRules* p = &m_folder; p != &from; p = p->m_pParent) nLength += p->m_below.size();
    // The chain links child to parent, so the path is filled from its end: for "src/", "lib/" and
    // "a.c", 11 bytes are laid out, with "a.c" put at 8, "lib/" at 4 and "src/" at 0.
    m_built.assign(nLength, '\0');
    size_t nAt = nLength - m_rest.size();
    m_built.replace(nAt, m_rest.size(), m_rest);
    for (const CIgnoreRules* p = &m_folder; p != &from; p = p->m_pParent) {
      nAt -= p->m_below.size();
      m_built.replace(nAt, p->m_below.size(), p->m_below);
    }
    m_pBuiltFrom = &from;
  }
  // Built from the top as "src/lib/a.c", for the level "src/" it skips 4 bytes: "lib/a.c", with
  // the name at 4 instead of 8.
  size_t nSkip = level.m_nBaseLength - m_pBuiltFrom->m_nBaseLength;
  CPathSpan span = SpanOf(m_built);
  return CPathSpan{span.m_pszPath + nSkip, span.m_nLength - nSkip, span.m_nNameAt - nSkip};
}

// The two links pass over parents that hold no pattern of their sort, judged by what the parent
// holds now. Below a base "src/", "lib" gives a base length of 8 and a depth of 2.
CIgnoreRules::CIgnoreRules(const CIgnoreRules* pParent, const CString& strBelow)
    : m_pParent(pParent), m_pTop(pParent != nullptr ? pParent->m_pTop : this),
      m_pLooseAbove(pParent == nullptr ? nullptr : pParent->m_reach.m_bLoose ? pParent : pParent->m_pLooseAbove),
      m_pFixedAbove(pParent == nullptr ? nullptr : pParent->m_reach.m_nParts > 0 ? pParent : pParent->m_pFixedAbove),
      m_below(SlashEnded(strBelow)), m_nBaseLength((pParent != nullptr ? pParent->m_nBaseLength : 0) + m_below.size()),
      m_nDepth((pParent != nullptr ? pParent->m_nDepth : 0) + static_cast<size_t>(std::count(m_below.begin(), m_below.end(), '/'))),
      m_bFoldCase(pParent != nullptr && pParent->m_bFoldCase),
      m_bInRepository(pParent != nullptr && pParent->m_bInRepository),
      m_bInsideIgnored(pParent != nullptr && pParent->m_bInsideIgnored) {
  m_reach.m_nPartsAbove = pParent != nullptr ? pParent->m_reach.m_nPartsAbove : 0;
}

// Destroying m_pAbove needs the complete CRulesAbove, which the header defines after this class.
CIgnoreRules::~CIgnoreRules() = default;

void CIgnoreRules::AddFileText(const char* pText, size_t nLength, const CString& strSource, Rank rank) {
  CPatternList& patterns = rank == DOT_IGNORE_RANK ? m_dotPatterns : m_patterns;
  // A file may be added to a list that already holds patterns; only the new ones need to be
  // counted into the reach. Those added later win, as the list is read from its end.
  size_t nHad = patterns.size();
  AppendPatternLines(pText, nLength, patterns, m_bFoldCase, strSource);
  for (auto it = patterns.begin() + static_cast<std::ptrdiff_t>(nHad); it != patterns.end(); ++it) {
    if (it->IsNameOnly() || it->PartCount() == 0) m_reach.m_bLoose = TRUE;
    m_reach.m_nParts = std::max(m_reach.m_nParts, it->PartCount());
  }
  m_reach.m_nPartsAbove = std::max(m_reach.m_nPartsAbove, m_reach.m_nParts);
}

// The base length and depth stay as they were, since paths below a level are worked out from
// differences. pAbove must not be null.
void CIgnoreRules::StartRepository(std::unique_ptr<CRulesAbove> pAbove, BOOL bRepository) {
  m_pParent = nullptr;
  m_pTop = this;
  m_pLooseAbove = nullptr;
  m_pFixedAbove = nullptr;
  m_reach.m_nPartsAbove = m_reach.m_nParts;
  m_bInRepository = bRepository;
  m_bInsideIgnored = FALSE;
  // Read before the move below, which leaves pAbove empty.
  m_bFoldCase = pAbove->FoldsCase();
  m_pAbove = std::move(pAbove);
}

void CIgnoreRules::TakeParentVerdict() {
  if (m_bInsideIgnored || m_pParent == nullptr || m_below.empty()) return;
  const CRulesAbove* pAbove = m_pTop->m_pAbove.get();
  // Without a tracked file, a folder that git ignores is never entered.
  if (pAbove == nullptr || !pAbove->TracksAny()) return;
  // Judged as an entry of the parent, whose name has no closing slash: "lib/" becomes "lib".
  CEntryPath folder(*m_pParent, m_below.substr(0, m_below.size() - 1), TRUE);
  // Asks the patterns directly, since MatchAt would answer NOT_MATCHED for a folder that holds
  // tracked files and so hide that it is ignored.
  m_bInsideIgnored = pAbove->IgnoresEverything() || MatchPatterns(folder, nullptr) == IGNORED;
}

CIgnoreRules::Verdict CIgnoreRules::MatchEntry(const CString& strName, BOOL bFolder,
                                               const CPathPattern** ppDecider) const {
  CEntryPath entry(*this, AfxGitBytesOf(strName), bFolder);
  return MatchAt(entry, ppDecider);
}

CIgnoreRules::Verdict CIgnoreRules::Match(const CString& strRelativePath, BOOL bFolder,
                                          const CPathPattern** ppDecider) const {
  CGitBytes path = AfxGitBytesOf(strRelativePath);
  // The folders whose rules speak of the path are those of the chain whose base begins it: the
  // deepest of them holds the entry, whose path goes on below its base.
  CGitBytes base(m_nBaseLength, '\0');
  for (const CIgnoreRules* p = this; p != nullptr; p = p->m_pParent) {
    base.replace(p->m_nBaseLength - p->m_below.size(), p->m_below.size(), p->m_below);
  }
  const CIgnoreRules* pFolder = this;
  // A folder's own path "src/lib" is shorter than its base "src/lib/", so the climb goes on to its
  // parent: a folder's rules do not judge the folder itself.
  while (pFolder->m_pParent != nullptr &&
         (path.size() <= pFolder->m_nBaseLength || path.compare(0, pFolder->m_nBaseLength, base, 0, pFolder->m_nBaseLength) != 0)) {
    pFolder = pFolder->m_pParent;
  }
  // The top is taken without a comparison, so the path may be shorter than its base; std::min
  // keeps substr from throwing.
  CEntryPath entry(*pFolder, path.substr(std::min(path.size(), pFolder->m_nBaseLength)), bFolder);
  return MatchAt(entry, ppDecider);
}

CIgnoreRules::Verdict CIgnoreRules::MatchAt(CEntryPath& entry, const CPathPattern** ppDecider) const {
  // Cleared first, so that an entry ignored without a pattern leaves null here.
  if (ppDecider != nullptr) *ppDecider = nullptr;
  const CRulesAbove* pAbove = m_pTop->m_pAbove.get();
  BOOL bAllIgnored = m_bInsideIgnored || (pAbove != nullptr && pAbove->IgnoresEverything());
  Verdict verdict = bAllIgnored ? IGNORED : MatchPatterns(entry, ppDecider);
  // The index can only lift an IGNORED, so other verdicts are spared the building of the path and
  // the search.
  if (verdict != IGNORED || pAbove == nullptr || !pAbove->TracksAny()) return verdict;
  CPathSpan fromStart = entry.Below(*m_pTop, TRUE);
  if (!pAbove->Tracks(CGitBytes(fromStart.m_pszPath, fromStart.m_nLength), entry.IsFolder())) return verdict;
  // The pattern found no longer decides, so it is not reported.
  if (ppDecider != nullptr) *ppDecider = nullptr;
  return NOT_MATCHED;
}

CIgnoreRules::Verdict CIgnoreRules::MatchPatterns(CEntryPath& entry, const CPathPattern** ppDecider) {
  const CIgnoreRules& folder = entry.Folder();
  CPathSpan name = entry.Name();
  // One rank goes through the chain and the rules above it before the next begins, so a .ignore at
  // the top still beats a .gitignore in the entry's own folder.
  for (Rank rank : {DOT_IGNORE_RANK, GIT_RANK}) {
    // The folders whose patterns may match, the deepest first: those with a loose one, and those
    // of fixed parts near enough.
    const CIgnoreRules* pLoose = folder.m_reach.m_bLoose ? &folder : folder.m_pLooseAbove;
    const CIgnoreRules* pFixed = folder.m_reach.m_nParts > 0 ? &folder : folder.m_pFixedAbove;
    for (;;) {
      // Further up, the entry has at least as many parts and the limit cannot grow. With 4 parts
      // here and 2 as the most that fixed patterns match from here up, none of them can match, and
      // only the loose ones go on.
      if (pFixed != nullptr && entry.PartsBelow(*pFixed) > pFixed->m_reach.m_nPartsAbove) pFixed = nullptr;
      if (pLoose == nullptr && pFixed == nullptr) break;
      // The longer base is the deeper folder, which has the first say.
      const CIgnoreRules* pRules =
          pFixed == nullptr || (pLoose != nullptr && pLoose->m_nBaseLength >= pFixed->m_nBaseLength) ? pLoose : pFixed;
      // When both point at the same folder, both move on, so that its list is not tried twice.
      if (pLoose == pRules) pLoose = pRules->m_pLooseAbove;
      if (pFixed == pRules) pFixed = pRules->m_pFixedAbove;
      const CPatternList& patterns = rank == DOT_IGNORE_RANK ? pRules->m_dotPatterns : pRules->m_patterns;
      auto pathBelow = [&](BOOL bWhole) { return entry.Below(*pRules, bWhole); };
      Verdict verdict = MatchList(patterns, name, entry.PartsBelow(*pRules), entry.IsFolder(), pathBelow, ppDecider);
      if (verdict != NOT_MATCHED) return verdict;
    }
    if (folder.m_pTop->m_pAbove == nullptr) continue;
    // Weaker than the whole chain at this rank, so asked after it.
    Verdict verdict = folder.m_pTop->m_pAbove->Match(entry, rank, ppDecider);
    if (verdict != NOT_MATCHED) return verdict;
  }
  return NOT_MATCHED;
}

void CRulesAbove::StartAt(const CGitBytes& startFromTop) {
  m_startFromTop = startFromTop;
  m_nStartParts = static_cast<size_t>(std::count(startFromTop.begin(), startFromTop.end(), '/'));
}

CPathSpan CRulesAbove::PathBelow(const CAboveFile& file, CEntryPath& entry, BOOL bWhole, CGitBytes& path) const {
  const CIgnoreRules& start = *entry.Folder().m_pTop;
  CPathSpan fromStart = entry.Below(start, bWhole);
  // The start "src/lib/" less the file's base "src/" leaves "lib/", and the entry "a.c" makes it
  // "lib/a.c". The file's base must be a beginning of the start.
  path.assign(m_startFromTop, file.m_baseFromTop.size(), CGitBytes::npos);
  path.append(fromStart.m_pszPath, fromStart.m_nLength);
  return SpanOf(path);
}

CIgnoreRules::Verdict CRulesAbove::Match(CEntryPath& entry, CIgnoreRules::Rank rank,
                                         const CPathPattern** ppDecider) const {
  CPathSpan name = entry.Name();
  size_t nPartsFromStart = entry.PartsBelow(*entry.Folder().m_pTop);
  // Holds the bytes that the spans from PathBelow point into, so it must outlive the matching;
  // each call refills it.
  CGitBytes path;
  for (const CAboveFile& file : m_files) {
    if (file.m_rank != rank) continue;
    auto pathBelow = [&](BOOL bWhole) { return PathBelow(file, entry, bWhole, path); };
    // For a start of 2 parts, a file's base of 1 and an entry 1 part below the start: 2 - 1 + 1 =
    // 2.
    CIgnoreRules::Verdict verdict = MatchList(file.m_patterns, name, m_nStartParts - file.m_nBaseParts + nPartsFromStart,
                                              entry.IsFolder(), pathBelow, ppDecider);
    if (verdict != CIgnoreRules::NOT_MATCHED) return verdict;
  }
  return CIgnoreRules::NOT_MATCHED;
}

CIgnoreRules::Verdict CRulesAbove::MatchFromTop(const CGitBytes& pathFromTop, BOOL bFolder,
                                                const CPathPattern** ppDecider) const {
  CIgnoreRules::Verdict verdict = MatchRank(pathFromTop, bFolder, CIgnoreRules::DOT_IGNORE_RANK, ppDecider);
  return verdict != CIgnoreRules::NOT_MATCHED ? verdict : MatchRank(pathFromTop, bFolder, CIgnoreRules::GIT_RANK, ppDecider);
}

CIgnoreRules::Verdict CRulesAbove::MatchRank(const CGitBytes& pathFromTop, BOOL bFolder, CIgnoreRules::Rank rank,
                                             const CPathPattern** ppDecider) const {
  for (const CAboveFile& file : m_files) {
    const CGitBytes& base = file.m_baseFromTop;
    // A path that ends where the base does has nothing below it to match.
    if (file.m_rank != rank || pathFromTop.size() <= base.size() || !StartsWith(pathFromTop, base)) continue;
    CPathSpan below = SpanOf(pathFromTop);
    below = CPathSpan{below.m_pszPath + base.size(), below.m_nLength - base.size(), below.m_nNameAt - base.size()};
    CPathSpan name{below.m_pszPath + below.m_nNameAt, below.m_nLength - below.m_nNameAt, 0};
    // The path is already whole, so the flag makes no difference.
    auto pathBelow = [&](BOOL) { return below; };
    CIgnoreRules::Verdict verdict = MatchList(file.m_patterns, name, PartsOfPath(below.m_pszPath, below.m_nLength),
                                              bFolder, pathBelow, ppDecider);
    if (verdict != CIgnoreRules::NOT_MATCHED) return verdict;
  }
  return CIgnoreRules::NOT_MATCHED;
}

// Adding at the front of a deque leaves references to its elements valid, so lists returned
// earlier can still be filled.
CPatternList& CRulesAbove::AddStrongest(const CGitBytes& baseFromTop, CIgnoreRules::Rank rank) {
  m_files.emplace_front();
  m_files.front().m_baseFromTop = baseFromTop;
  m_files.front().m_nBaseParts = static_cast<size_t>(std::count(baseFromTop.begin(), baseFromTop.end(), '/'));
  m_files.front().m_rank = rank;
  return m_files.front().m_patterns;
}

void CRulesAbove::TakeTracked(AFX_READ_GIT_INDEX pfnReadIndex, const CString& strIndexFile) {
  pfnReadIndex(strIndexFile, m_tracked);
  // Tracks searches by halves, which needs this order.
  std::sort(m_tracked.begin(), m_tracked.end());
}

BOOL CRulesAbove::Tracks(const CGitBytes& pathFromStart, BOOL bFolder) const {
  if (m_tracked.empty()) return FALSE;
  CGitBytes path = m_startFromTop + pathFromStart;
  // With its slash, the folder "lib/" meets "lib/a.c" but not "lib2/a.c".
  if (bFolder) path += '/';
  auto it = std::lower_bound(m_tracked.begin(), m_tracked.end(), path);
  if (it != m_tracked.end() && StartsWith(*it, path)) return TRUE;
  // A submodule is tracked as one entry, the folder's own path.
  if (bFolder) path.pop_back();
  return std::binary_search(m_tracked.begin(), m_tracked.end(), path);
}
