#include "lines/LineClassifier.h"

#include "lines/LineText.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

// Lines are taken whole: Feed keeps a line that a chunk cuts in the buffer until its LF arrives,
// so every look ahead or behind stays inside the line, and every text ClassifyLines reads ends
// with an LF. A line that grows long is read in parts where its syntax lets the lexer see only a
// bounded window of it (ReadLongLinePart). The search for the bytes a state stops at is
// StopSearch's; what some languages read beyond comments and string forms is the hooks'
// (LanguageHooks.cpp).

using namespace line_text;

size_t CLineClassifier::s_nLongLine = 1 << 20;

void CLineClassifier::CByteSet::Clear() {
  CStopBytes::Clear();
  std::memset(m_anBits, 0, sizeof(m_anBits));
}

void CLineClassifier::CByteSet::Add(unsigned char c) {
  if (Has(c) || m_nCount == MAX_BYTES) return;
  m_anBits[c >> 5] |= 1u << (c & 31);
  CStopBytes::Add(c);
  TakeSearch();
}

void CLineClassifier::CByteSet::PassWordStops() {
  m_bWordStarts = TRUE;
  TakeSearch();
}

void CLineClassifier::CByteSet::TakeSearch() {
  const CSearchRow& search = CStopSearch::s_pSearch->For(*this);
  m_pfnFind = search.Find(FALSE);
  m_pfnFindText = search.Find(TRUE);
  m_pfnPlainLines = search.PlainLines(FALSE);
}

CLineClassifier::CLineClassifier(const CLanguage* pLanguage)
    : m_pSyntax(nullptr), m_pOuterSyntax(nullptr), m_pszEmbeddedTag(nullptr) {
  Reset(pLanguage);
}

void CLineClassifier::Reset(const CLanguage* pLanguage) {
  static const CSyntax NO_SYNTAX = {};
  m_pLanguage = pLanguage;
  const CSyntax* pSyntax = pLanguage != nullptr ? pLanguage->m_pSyntax : &NO_SYNTAX;
  // A worker's files are mostly of the language of the file before: its tables stay, unless the
  // file before ended inside an embedded block.
  if (pSyntax != m_pSyntax || m_pOuterSyntax != nullptr) {
    m_pOuterSyntax = nullptr;
    m_pszEmbeddedTag = nullptr;
    TakeSyntax(*pSyntax);
  }

  m_split = CLineSplit();
  m_nDocLines = 0;
  m_bDone = FALSE;
  m_buffer.clear();
  m_nResume = 0;
  m_bSkipLine = FALSE;
  m_pPartEnd = nullptr;
  m_nState = IN_CODE;
  m_pBlock = nullptr;
  m_pBlockSet = nullptr;
  std::memset(m_abStringStops, 0xFF, sizeof(m_abStringStops));
  m_nCommentDepth = 0;
  m_nHoles = 0;
  m_nHoleBraces = 0;
  m_bContinued = FALSE;
  m_nHeredocs = 0;
  m_nStateAfterDoc = IN_CODE;
  m_bDocEndsWithLine = FALSE;
  m_bAtLineStart = TRUE;
  m_bFirstSearchOfLine = m_nTextHooks > 0;
  m_bFirstLine = TRUE;
  m_indented = CIndentedBlock{-1, -1, FALSE, FALSE};
  m_nBrackets = 0;
  m_bStatementStart = TRUE;
  m_bAfterDocstring = FALSE;
  m_bLineText = m_bLineCode = m_bLineDoc = FALSE;
  m_pLineStart = m_pLineCode = m_pStatementCode = nullptr;
}

// The role of each byte in code, the stop sets and the hooks of a syntax.
void CLineClassifier::TakeSyntax(const CSyntax& syntax) {
  m_pSyntax = &syntax;
  std::memset(m_anRole, 0, sizeof(m_anRole));
  m_setCode.Clear();
  m_setCode.Add(LF);
  m_setLine.Clear();
  m_setLine.Add(LF);
  for (const CBlockComment& block : syntax.m_aBlocks) {
    if (block.m_pszOpen == nullptr) break;
    m_anRole[static_cast<unsigned char>(block.m_pszOpen[0])] |= ROLE_BLOCK;
  }
  for (const char* psz : syntax.m_apszLineComments) {
    if (psz == nullptr) break;
    m_anRole[static_cast<unsigned char>(psz[0])] |= ROLE_LINE;
  }
  for (size_t i = 0; i < std::size(syntax.m_aStrings); ++i) {
    const CStringForm& form = syntax.m_aStrings[i];
    if (form.m_pszOpen == nullptr) break;
    m_anRole[static_cast<unsigned char>(form.m_pszOpen[0])] |= ROLE_FORM;
    m_aFormQuotes[i] = QuoteOf(form);
  }
  m_nHooks = m_nLineHooks = m_nTextHooks = 0;
  m_nWordStartRoles = 0;
  m_bTracksStatements = FALSE;
  m_pfnOpensDoc = nullptr;
  m_bQuotedInComments = FALSE;
  for (LANGUAGE_HOOK nHook : syntax.m_anHooks) {
    if (nHook == HOOK_NONE) break;
    m_bQuotedInComments = m_bQuotedInComments || nHook == HOOK_QUOTED_STRING;
    const CHookRule& rule = HOOK_RULES[nHook];
    m_bTracksStatements = m_bTracksStatements || rule.m_bTracksStatements;
    if (rule.m_pfnOpensDoc != nullptr) m_pfnOpensDoc = rule.m_pfnOpensDoc;
    if (rule.m_pfnAtLineStart != nullptr) m_apfnAtLineStart[m_nLineHooks++] = rule.m_pfnAtLineStart;
    if (rule.m_pfnAtLineText != nullptr) m_apfnAtLineText[m_nTextHooks++] = rule.m_pfnAtLineText;
    if (rule.m_pfnAtCode == nullptr) continue;
    for (const char* pc = rule.m_pszStops; *pc != '\0'; ++pc) {
      m_anRole[static_cast<unsigned char>(*pc)] |= static_cast<unsigned short>(ROLE_HOOK << m_nHooks);
    }
    if (rule.m_bAtWordStart) m_nWordStartRoles |= ROLE_HOOK << m_nHooks;
    m_apfnAtCode[m_nHooks++] = rule.m_pfnAtCode;
  }
  m_bPlainLines = !m_bTracksStatements && m_nLineHooks == 0 && m_nTextHooks == 0;
  BOOL bWordStops = FALSE, bOnlyAtWordStart = TRUE;
  for (int c = 1; c < 256; ++c) {
    if (m_anRole[c] == 0) continue;
    m_setCode.Add(static_cast<unsigned char>(c));
    if (!IsWordChar(static_cast<unsigned char>(c))) continue;
    bWordStops = TRUE;
    bOnlyAtWordStart = bOnlyAtWordStart && (m_anRole[c] & ~m_nWordStartRoles) == 0;
  }
  if (bWordStops && bOnlyAtWordStart) m_setCode.PassWordStops();
  m_setHoleCode = m_setCode;
  m_setHoleCode.Add('{');
  m_setHoleCode.Add('}');
  for (size_t i = 0; i < std::size(syntax.m_aBlocks); ++i) {
    const CBlockComment& block = syntax.m_aBlocks[i];
    if (block.m_pszOpen == nullptr) break;
    CByteSet& set = m_aBlockSets[i];
    set.Clear();
    set.Add(LF);
    set.Add(static_cast<unsigned char>(block.m_pszClose[0]));
    if (block.m_bNests) set.Add(static_cast<unsigned char>(block.m_pszOpen[0]));
    if (block.m_bHoldsStrings) set.Add('"');
    if (block.m_bHoldsStrings && m_bQuotedInComments) set.Add('{');
    // Only where the close's second byte follows can the close be there; a nested open or a
    // string is a stop of its own.
    BOOL bPair = block.m_pszClose[1] != '\0' && !block.m_bNests && !block.m_bHoldsStrings;
    m_aBlockLines[i].m_chPair = bPair ? static_cast<unsigned char>(block.m_pszClose[1]) : 0;
    m_aBlockLines[i].m_pfnLines = CStopSearch::s_pSearch->For(set).PlainLines(bPair);
  }
}

void CLineClassifier::EnterEmbedded(const CEmbeddedBlock& block) {
  m_pOuterSyntax = m_pSyntax;
  m_pszEmbeddedTag = block.m_pszTag;
  TakeSyntax(*block.m_pSyntax);
  m_anRole[static_cast<unsigned char>('<')] |= ROLE_EMBEDDED_END;
  m_setCode.Add('<');
  m_setHoleCode.Add('<');
  for (size_t i = 0; i < std::size(m_pSyntax->m_aBlocks) && m_pSyntax->m_aBlocks[i].m_pszOpen != nullptr; ++i) {
    // A < in a comment is a stop wherever it stands, so no close's second byte decides.
    CByteSet& set = m_aBlockSets[i];
    set.Add('<');
    m_aBlockLines[i].m_chPair = 0;
    m_aBlockLines[i].m_pfnLines = CStopSearch::s_pSearch->For(set).PlainLines(FALSE);
  }
  std::memset(m_abStringStops, 0xFF, sizeof(m_abStringStops));  // the next string's set holds < too
}

// The closing tag (</script>) ends the block wherever it stands, in a string or a comment too, as
// the markup around it reads it.
BOOL CLineClassifier::EndsEmbeddedAt(const unsigned char* p) const {
  if (m_pszEmbeddedTag == nullptr || p[0] != '<' || p[1] != '/' || !StartsWithFolded(p + 2, m_pszEmbeddedTag)) return FALSE;
  return !IsWordChar(p[2 + std::strlen(m_pszEmbeddedTag)]);
}

const unsigned char* CLineClassifier::LeaveEmbedded(const unsigned char* p) {
  const CSyntax* pOuter = m_pOuterSyntax;
  m_pOuterSyntax = nullptr;
  m_pszEmbeddedTag = nullptr;
  m_nState = IN_CODE;
  m_nHoles = 0;
  TakeSyntax(*pOuter);
  std::memset(m_abStringStops, 0xFF, sizeof(m_abStringStops));
  MarkCode(p);
  return p + 2;
}

// ---- Input: the data ends at the first 0x1A or NUL; lines are handed on whole ----

void CLineClassifier::Feed(const unsigned char* p, size_t n, size_t nText) {
  if (m_bDone || n == 0) return;
  TakeText(p, nText);
  if (nText == n) return;
  m_bDone = TRUE;
  if (p[nText] == 0x1A) {
    EndFinalLine();
  } else {
    m_buffer.clear();  // the line that holds a NUL, and all after it, are binary: Finish calls them code
    m_nResume = 0;
    m_bSkipLine = FALSE;
  }
}

void CLineClassifier::TakeText(const unsigned char* p, size_t n) {
  if (n == 0) return;
  if (!m_buffer.empty() || m_bSkipLine) {
    const void* pLF = std::memchr(p, LF, n);
    size_t nTake = pLF != nullptr ? static_cast<size_t>(static_cast<const unsigned char*>(pLF) - p) + 1 : n;
    if (!m_bSkipLine) {
      m_buffer.insert(m_buffer.end(), p, p + nTake);
    } else if (pLF != nullptr) {
      m_bSkipLine = FALSE;
      m_buffer.assign(p + nTake - 1, p + nTake);  // the LF alone ends the line as it ends any
    }
    if (pLF == nullptr) {
      if (m_buffer.size() > s_nLongLine) ReadLongLinePart();
      return;
    }
    ClassifyLines(m_buffer.data(), m_buffer.data() + m_nResume, m_buffer.data() + m_buffer.size());
    m_buffer.clear();
    m_nResume = 0;
    p += nTake;
    n -= nTake;
  }
  size_t nWhole = n;
  while (nWhole > 0 && p[nWhole - 1] != LF) --nWhole;
  if (nWhole > 0) ClassifyLines(p, p, p + nWhole);
  m_buffer.assign(p + nWhole, p + n);
  if (m_buffer.size() > s_nLongLine) ReadLongLinePart();
}

// A last line without an LF is a line when it has any character, as the count reads it.
void CLineClassifier::EndFinalLine() {
  if (m_buffer.empty() && !m_bSkipLine) return;
  m_bSkipLine = FALSE;
  m_buffer.push_back(LF);
  ClassifyLines(m_buffer.data(), m_buffer.data() + m_nResume, m_buffer.data() + m_buffer.size());
  m_buffer.clear();
  m_nResume = 0;
}

// ---- A long line, read in parts ----

// A syntax without hooks looks ahead of a stop no farther than its longest marker, and back only at
// the byte before it or over a word that is then too long to be a prefix: its lexer can go on up
// to PART_MARGIN bytes before the bytes that have come, and needs only LOOK_BACK of those before.
// The regex hook reads ahead to its line's end, and tells where it cannot decide before it; it
// looks back over white space to the code before, which is kept. The heredoc hook looks back at
// one byte and ahead over spaces and a tag of at most MAX_TAG bytes, and tells where it cannot
// decide; the backslash hook looks at the two bytes after it, and the --> hook at the two after it
// and at what the line holds. The other hooks look farther, both ways, so their syntaxes keep the
// line whole.
BOOL CLineClassifier::ReadsLongLinesInParts() const {
  if (m_pOuterSyntax != nullptr) return FALSE;
  for (LANGUAGE_HOOK nHook : m_pSyntax->m_anHooks) {
    if (nHook == HOOK_NONE) return TRUE;
    if (nHook != HOOK_REGEX && nHook != HOOK_HTML_CLOSE_COMMENT && nHook != HOOK_HEREDOC && nHook != HOOK_BACKSLASH) {
      return FALSE;
    }
  }
  return TRUE;
}

void CLineClassifier::ReadLongLinePart() {
  if (!ReadsLongLinesInParts() || m_buffer.size() <= m_nResume + PART_MARGIN) return;
  m_buffer.push_back(LF);  // ends every search; no stop past the limit is taken
  const unsigned char* pStart = m_buffer.data();
  const unsigned char* pEnd = pStart + m_buffer.size();
  m_pLineStart = pStart;
  m_pPartEnd = pEnd - 1;
  const unsigned char* p = ClassifyLinePart(pStart + m_nResume, pEnd - 1 - PART_MARGIN, pEnd);
  m_pPartEnd = nullptr;
  m_buffer.pop_back();
  m_pLineCode = m_pStatementCode = nullptr;  // only hooks that keep the line whole read them
  if (p == nullptr) {
    m_bSkipLine = TRUE;
    m_buffer.clear();
    m_nResume = 0;
    return;
  }
  size_t nAt = static_cast<size_t>(p - pStart);
  size_t nKeep = nAt;  // the bytes before p are kept from here
  if (m_nHooks > 0) {
    // The last byte before p that is not white space, if the line has one.
    while (nKeep > 0 && IsWhite(pStart[nKeep - 1])) --nKeep;
    if (nKeep == 0) nKeep = nAt;
  }
  size_t nDrop = nKeep > LOOK_BACK ? nKeep - LOOK_BACK : 0;
  m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(nDrop));
  m_nResume = nAt - nDrop;
}

// As ClassifyLines, on a line whose LF has not come, with pEnd just past a stand-in LF: takes no
// stop at pLimit or past it. Returns where to go on, or nullptr where the rest of the line up to its
// LF changes nothing (a line comment).
const unsigned char* CLineClassifier::ClassifyLinePart(const unsigned char* p, const unsigned char* pLimit,
                                                       const unsigned char* pEnd) {
  const unsigned char* pLineEnd = pEnd - 1;
  if (m_bAtLineStart) {
    // The look over white space for what ends a bounded string, or a heredoc, has no bound.
    if ((m_nState == IN_STRING && m_quote.m_bBounded) || m_nState == IN_HEREDOC) return p;
    m_bAtLineStart = FALSE;
    if (m_nState != IN_CODE || m_nLineHooks > 0 || m_bFirstLine) p = StartLine(p, pEnd);
    if (p == pLineEnd) return nullptr;
  }
  for (;;) {
    const unsigned char* pText = nullptr;
    const unsigned char* pStop = FindStop(StopSet(), p, pEnd, LineIsSettled() ? nullptr : &pText);
    if (pText != nullptr && pText >= pLimit) pText = nullptr;
    if (pText != nullptr || pStop < pLimit) TakeFoundText(pText, pStop);
    if (pStop >= pLimit) return p < pLimit ? pLimit : p;  // the bytes passed are neither stops nor new text
    // A string in a comment is looked for up to its line's end.
    if (m_nState == IN_BLOCK_COMMENT && *pStop == '"' && m_pBlock->m_bHoldsStrings) return pStop;
    p = TakeStop(pStop, pEnd);
    if (p == pStop) return p;  // a hook waits for more of the line
    if (p == pLineEnd) return nullptr;
  }
}

CLineSplit CLineClassifier::Finish(LONGLONG nLines) {
  if (!m_bDone) EndFinalLine();
  m_bDone = TRUE;
  m_split.m_nComment += m_nDocLines;  // a docstring the data ended in
  m_nDocLines = 0;

  // The count's lines past the classified ones are binary; when the count read fewer (it stopped at
  // a read error), the split gives up lines from code first.
  CLineSplit split = m_split;
  LONGLONG nExcess = split.m_nCode + split.m_nComment + split.m_nBlank - nLines;
  if (nExcess < 0) split.m_nCode -= nExcess;
  for (LONGLONG* pn : {&split.m_nCode, &split.m_nComment, &split.m_nBlank}) {
    LONGLONG nTake = nExcess > 0 ? (nExcess < *pn ? nExcess : *pn) : 0;
    *pn -= nTake;
    nExcess -= nTake;
  }
  return split;
}

// ---- The lexer ----

// pLineStart: where the line at p starts, or as much of it as was kept.
void CLineClassifier::ClassifyLines(const unsigned char* pLineStart, const unsigned char* p, const unsigned char* pEnd) {
  m_pLineStart = pLineStart;
  while (p < pEnd) {
    if (m_bAtLineStart) {
      m_bAtLineStart = FALSE;
      // In code, without line hooks, only the first line has anything to decide at its start.
      if (m_nState != IN_CODE || m_nLineHooks > 0 || m_bFirstLine) p = StartLine(p, pEnd);
    }
    if (TakesPlainLines()) {
      const unsigned char* pStop = TakePlainLines(p, pEnd);
      if (pStop == pEnd) break;
      // At a stop other than LF it found (else where fewer than 64 bytes are left).
      if (*pStop != LF && StopSet().Has(*pStop)) {
        p = TakeStop(pStop, pEnd);
        continue;
      }
      p = pStop;
    }
    const unsigned char* pText = nullptr;
    const unsigned char* pStop = FindStop(StopSet(), p, pEnd, LineIsSettled() ? nullptr : &pText);
    TakeFoundText(pText, pStop);
    if (*pStop == LF) {
      TakeLineFeed();
      EndLine(pStop + 1);
      p = pStop + 1;
    } else {
      p = TakeStop(pStop, pEnd);
    }
  }
}

// In code or in a block comment, with nothing to decide at a line's start or end, a line that holds
// no stop is known by whether it holds text: such lines are taken 64 bytes a step, and the bytes
// before a stop are marked as the byte-wise path marks them. Returns at a stop, or where fewer than
// 64 bytes are left.
const unsigned char* CLineClassifier::TakePlainLines(const unsigned char* p, const unsigned char* pEnd) {
  CPlainRun run = CPlainRun();
  run.m_nClass = m_bLineCode ? CPlainRun::LINE_CODE : m_bLineText ? CPlainRun::LINE_COMMENT : CPlainRun::LINE_BLANK;
  if (m_nState == IN_CODE) {
    run.m_nTextClass = CPlainRun::LINE_CODE;
    m_setCode.m_pfnPlainLines(m_setCode, p, pEnd, run);
  } else {
    const CBlockLines& lines = m_aBlockLines[m_pBlockSet - m_aBlockSets];
    run.m_nTextClass = CPlainRun::LINE_COMMENT;
    run.m_chPair = lines.m_chPair;
    lines.m_pfnLines(*m_pBlockSet, p, pEnd, run);
  }
  m_split.m_nBlank += run.m_anLines[CPlainRun::LINE_BLANK];
  m_split.m_nComment += run.m_anLines[CPlainRun::LINE_COMMENT];
  m_split.m_nCode += run.m_anLines[CPlainRun::LINE_CODE];
  if (run.m_pLineStart != nullptr) {
    m_bLineText = m_bLineCode = FALSE;
    m_pLineStart = run.m_pLineStart;
    m_pLineCode = m_pStatementCode = nullptr;
    m_bContinued = FALSE;
  }
  if (run.m_anLines[CPlainRun::LINE_CODE] != 0) m_bStatementStart = FALSE;  // as MarkCode leaves it
  if (run.m_pText != nullptr) MarkText(run.m_pText);
  return run.m_pStop;
}

const CLineClassifier::CByteSet& CLineClassifier::StopSet() const {
  switch (m_nState) {
    case IN_BLOCK_COMMENT: return *m_pBlockSet;
    case IN_STRING: return m_setString;
    case IN_CODE: return m_nHoles > 0 ? m_setHoleCode : m_setCode;
    default: return m_setLine;
  }
}

// The first byte of set in [p, pEnd), which holds one (the LF at its end). ppText nullptr: what
// the line holds is settled, so runs are not looked at for text.
const unsigned char* CLineClassifier::FindStop(const CByteSet& set, const unsigned char* p, const unsigned char* pEnd,
                                               const unsigned char** ppText) {
  if (ppText == nullptr) return set.m_pfnFind(set, p, pEnd, nullptr);
  return set.m_pfnFindText(set, p, pEnd, ppText);
}


// What a line's first bytes decide: a byte order mark is passed over and a #! first line is a
// comment; the end of a heredoc or a doc block, a string that a comment line or a doc block's
// opening shows was misread, and the line hooks.
const unsigned char* CLineClassifier::StartLine(const unsigned char* p, const unsigned char* pEnd) {
  if (m_bFirstLine) {
    m_bFirstLine = FALSE;
    if (p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) p += 3;  // a byte order mark is no text
    const char* pszNotHashBang = m_pSyntax->m_pszNotHashBang;
    if (p[0] == '#' && p[1] == '!' && (pszNotHashBang == nullptr || !StartsWith(p, pszNotHashBang))) {
      MarkComment();
      return static_cast<const unsigned char*>(std::memchr(p, LF, static_cast<size_t>(pEnd - p)));
    }
  }
  switch (m_nState) {
    case IN_HEREDOC:
      return HeredocLineAt(p, pEnd);
    case IN_DOC:
      m_bDocEndsWithLine = LineIsTerminator(p, m_docEnd);
      return p;
    case IN_STRING:
      if (m_quote.m_bBounded) {
        const unsigned char* pText = p;
        while (*pText != LF && IsWhite(*pText)) ++pText;
        BOOL bHole = m_quote.m_chHole == pText[0] && pText[1] == '{';  // #{x} on its own line is code
        BOOL bDoc = m_pfnOpensDoc != nullptr && m_pfnOpensDoc(p);
        if (*pText != LF && ((!bHole && IsLineCommentAt(pText)) || bDoc)) {
          m_nHoles = 0;
          CloseString();  // a construct not followed: its mistake ends here
          break;
        }
      }
      return p;
    default:
      break;
  }
  for (int i = 0; i < m_nLineHooks; ++i) {
    HOOK_FN pfnHook = m_apfnAtLineStart[i];
    const unsigned char* pNext = pfnHook(*this, p, pEnd);
    if (pNext != nullptr) return pNext;
  }
  return p;
}

// p is at a stop other than the line's LF.
const unsigned char* CLineClassifier::TakeStop(const unsigned char* p, const unsigned char* pEnd) {
  switch (m_nState) {
    case IN_BLOCK_COMMENT: return TakeInBlockComment(p);
    case IN_STRING: return TakeInString(p);
    default: return TakeInCode(p, pEnd);
  }
}

// At a byte that may start something: a comment, then a hook, then a string form, in that order.
const unsigned char* CLineClassifier::TakeInCode(const unsigned char* p, const unsigned char* pEnd) {
  unsigned char c = *p;
  unsigned nRole = m_anRole[c];
  if (nRole != 0 && (nRole & ~m_nWordStartRoles) == 0 && p > m_pLineStart && IsWordChar(p[-1])) return PastWord(p);
  if ((nRole & ROLE_EMBEDDED_END) && EndsEmbeddedAt(p)) return LeaveEmbedded(p);
  if (nRole & ROLE_BLOCK) {
    const unsigned char* pNext = TryBlockCommentAt(p);
    if (pNext != nullptr) return pNext;
  }
  if ((nRole & ROLE_LINE) && IsLineCommentAt(p)) {
    MarkComment();
    return static_cast<const unsigned char*>(std::memchr(p, LF, static_cast<size_t>(pEnd - p)));
  }
  for (int i = 0; i < m_nHooks; ++i) {
    if ((nRole & (ROLE_HOOK << i)) == 0) continue;
    HOOK_FN pfnHook = m_apfnAtCode[i];
    const unsigned char* pNext = pfnHook(*this, p, pEnd);
    if (pNext != nullptr) return AfterOpening(pNext, pEnd);
  }
  if (nRole & ROLE_FORM) {
    const unsigned char* pNext = TryFormAt(p);
    if (pNext != nullptr) return AfterOpening(pNext, pEnd);
  }
  if (m_nHoles > 0 && c == '{') {
    ++m_nHoleBraces;
  } else if (m_nHoles > 0 && c == '}') {
    if (m_nHoleBraces == 0) {
      MarkCode(p);
      CloseHole();
      return p + 1;
    }
    --m_nHoleBraces;
  }
  MarkCode(p);
  return p + 1;
}

// Inside a word, at a stop that only hooks asked at a word's start take: code, as the hooks would
// leave it. The rest of the word holds nothing else to stop at, so it is passed over whole.
const unsigned char* CLineClassifier::PastWord(const unsigned char* p) {
  MarkCode(p);
  ++p;
  while (IsWordChar(*p) && (m_anRole[*p] & ~m_nWordStartRoles) == 0) ++p;
  return p;
}

const unsigned char* CLineClassifier::TryBlockCommentAt(const unsigned char* p) {
  // A pragma or a directive written as a comment is code: {-# LANGUAGE CPP #-}, {$mode objfpc}.
  if (IsNotCommentAt(p)) return nullptr;
  for (size_t i = 0; i < std::size(m_pSyntax->m_aBlocks); ++i) {
    const CBlockComment& block = m_pSyntax->m_aBlocks[i];
    if (block.m_pszOpen == nullptr) break;
    size_t nOpen = MatchedLength(p, block.m_pszOpen);
    if (nOpen == 0) continue;
    MarkComment();
    m_nState = IN_BLOCK_COMMENT;
    m_pBlock = &block;
    m_pBlockSet = &m_aBlockSets[i];
    m_nCommentDepth = 1;
    return p + nOpen;
  }
  return nullptr;
}

BOOL CLineClassifier::IsNotCommentAt(const unsigned char* p) const {
  for (const char* const* ppsz = m_pSyntax->m_apszNotComments; *ppsz != nullptr; ++ppsz) {
    if (StartsWith(p, *ppsz)) return TRUE;
  }
  return FALSE;
}

BOOL CLineClassifier::IsLineCommentAt(const unsigned char* p) const {
  if (IsNotCommentAt(p)) return FALSE;
  for (const char* psz : m_pSyntax->m_apszLineComments) {
    if (psz == nullptr) return FALSE;
    if (!StartsWith(p, psz)) continue;
    if (!m_pSyntax->m_bCommentAtWordStart || p == m_pLineStart) return TRUE;
    unsigned char before = p[-1];
    if (IsWhite(before) || std::strchr(";|&()", before) != nullptr) return TRUE;
  }
  return FALSE;
}

const unsigned char* CLineClassifier::TakeInBlockComment(const unsigned char* p) {
  if (*p == '<' && EndsEmbeddedAt(p)) return LeaveEmbedded(p);
  m_bLineText = TRUE;
  if (size_t nClose = MatchedLength(p, m_pBlock->m_pszClose)) {
    if (--m_nCommentDepth == 0) m_nState = IN_CODE;
    return p + nClose;
  }
  if (size_t nOpen = m_pBlock->m_bNests ? MatchedLength(p, m_pBlock->m_pszOpen) : 0) {
    ++m_nCommentDepth;
    return p + nOpen;
  }
  if (*p == '"' && m_pBlock->m_bHoldsStrings) return StringInCommentAt(p);
  if (*p == '{' && m_pBlock->m_bHoldsStrings && m_bQuotedInComments) return QuotedInCommentAt(p);
  return p + 1;
}

// A string in a comment, closed on its line: past it. A '"' character, or a quote its line does not
// close, is only text, so a stray quote in a comment moves no line.
const unsigned char* CLineClassifier::StringInCommentAt(const unsigned char* p) const {
  if (p > m_pLineStart && p[-1] == '\'' && p[1] == '\'') return p + 2;
  for (const unsigned char* pc = p + 1; *pc != LF; ++pc) {
    if (*pc == '\\' && pc[1] != LF) {
      ++pc;
    } else if (*pc == '"') {
      return pc + 1;
    }
  }
  return p + 1;
}

// A quoted string in a comment, {|...|} or {id|...|id}, closed on its line: past it, so that a *)
// in it ends nothing. One its line does not close is only text, as a quote is above.
const unsigned char* CLineClassifier::QuotedInCommentAt(const unsigned char* p) const {
  const unsigned char* pBar = p + 1;
  while ((*pBar >= 'a' && *pBar <= 'z') || *pBar == '_') ++pBar;
  if (*pBar != '|') return p + 1;
  size_t nId = static_cast<size_t>(pBar - p - 1);
  for (const unsigned char* pc = pBar + 1; *pc != LF; ++pc) {
    if (*pc != '|') continue;
    size_t k = 0;
    while (k < nId && pc[1 + k] == p[1 + k]) ++k;  // an id is letters: the LF ends the match
    if (k == nId && pc[1 + nId] == '}') return pc + 2 + nId;
  }
  return p + 1;
}

const unsigned char* CLineClassifier::TakeInString(const unsigned char* p) {
  if (*p == '<' && EndsEmbeddedAt(p)) return LeaveEmbedded(p);
  MarkText(p);
  unsigned char c = *p;
  if (c == m_quote.m_chEscape) {
    if (IsLineEnd(p + 1)) {
      m_bContinued = TRUE;
      return p + 1;
    }
    return p + 2;  // p[1] is no LF, so the line goes on past it
  }
  if (c == m_quote.m_chHole && m_nHoles < MAX_HOLES) {
    if ((c == '$' || c == '#') && p[1] == '{') {
      OpenHole();
      return p + 2;
    }
    if (c == '{') {
      if (p[1] == '{') return p + 2;  // {{ is a brace
      OpenHole();
      return p + 1;
    }
  }
  if (c == m_quote.m_chNest && c != m_quote.m_abClose[0]) {
    ++m_quote.m_nDepth;
    return p + 1;
  }
  if (c == m_quote.m_abClose[0]) {
    if (m_quote.m_bDoubling && p[1] == c) return p + 2;
    if (m_quote.m_nDepth > 0) {
      --m_quote.m_nDepth;
      return p + 1;
    }
    if (StartsWith(p, m_quote.m_abClose, m_quote.m_nClose)) {
      if (m_quote.m_nParts > 0) {
        --m_quote.m_nParts;
        if (m_quote.m_chNest == 0) return p + 1;  // s/a/b/: the middle delimiter opens the next part
        const unsigned char* pNext = p + 1;
        while (*pNext != LF && IsWhite(*pNext)) ++pNext;
        if (*pNext != LF && ClosingBracket(*pNext) != 0) {
          OpenBracketed(*pNext, m_quote);
          return pNext + 1;
        }
        if (*pNext != LF && !IsWordChar(*pNext)) {
          m_quote.m_abClose[0] = *pNext;
          m_quote.m_chNest = 0;
          m_setString.Add(*pNext);
          std::memset(m_abStringStops, 0xFF, sizeof(m_abStringStops));  // no string's own set now
          return pNext + 1;
        }
      }
      CloseString();
      return p + m_quote.m_nClose;
    }
  }
  return p + 1;
}

// As TakeInString reads such a string, stop by stop; the stops of m_setString are its close, its
// escape and LF.
const unsigned char* CLineClassifier::ReadPlainString(const unsigned char* p, const unsigned char* pEnd) {
  const unsigned char chClose = m_quote.m_abClose[0];
  const unsigned char chEscape = m_quote.m_chEscape;
  for (;;) {
    const unsigned char* pStop = m_setString.m_pfnFind(m_setString, p, pEnd, nullptr);
    if (*pStop == chEscape) {
      if (IsLineEnd(pStop + 1)) {
        m_bContinued = TRUE;
        p = pStop + 1;
      } else {
        p = pStop + 2;  // pStop[1] is no LF, so the line goes on past it
      }
      continue;
    }
    if (*pStop != chClose) return pStop;  // the line's end
    CloseString();
    return pStop + 1;
  }
}

// The LF ends what a line end ends, before the line is counted.
void CLineClassifier::TakeLineFeed() {
  if (m_nState == IN_STRING && !m_quote.m_bMultiLine && !m_bContinued) {
    m_nHoles = 0;
    CloseString();  // unterminated
  }
  if (m_nState == IN_CODE && m_bAfterDocstring) ResolveDocstring(TRUE);
  if (m_nState == IN_CODE && m_bTracksStatements && m_nBrackets == 0 && !m_bContinued) m_bStatementStart = TRUE;
  if (m_nState == IN_CODE && m_nHeredocs > 0) m_nState = IN_HEREDOC;  // its body starts on the next line
  m_bContinued = FALSE;
}

void CLineClassifier::EndLine(const unsigned char* pNext) {
  if (m_bLineCode) {
    ++m_split.m_nCode;
  } else if (m_bLineDoc) {
    ++m_nDocLines;
  } else if (m_bLineText) {
    ++m_split.m_nComment;
  } else {
    ++m_split.m_nBlank;
  }
  if (m_bDocEndsWithLine) {
    m_bDocEndsWithLine = FALSE;
    m_nState = m_nStateAfterDoc;
  }
  m_bLineText = m_bLineCode = m_bLineDoc = FALSE;
  m_bAtLineStart = TRUE;
  m_bFirstSearchOfLine = m_nTextHooks > 0;
  m_pLineStart = pNext;
  m_pLineCode = m_pStatementCode = nullptr;
}

// ---- Strings of the table ----

// p is at a byte that opens one of the language's string forms: the position after the opening,
// or nullptr when none opens here.
const unsigned char* CLineClassifier::TryFormAt(const unsigned char* p) {
  for (size_t i = 0; i < std::size(m_pSyntax->m_aStrings); ++i) {
    const CStringForm& form = m_pSyntax->m_aStrings[i];
    if (form.m_pszOpen == nullptr) break;
    size_t nOpen = MatchedLength(p, form.m_pszOpen);
    if (nOpen == 0) continue;
    if ((form.m_nFlags & FORM_WORD_START) && p > m_pLineStart && IsWordChar(p[-1])) continue;
    if (form.m_nFlags & FORM_CHAR) return TryCharAt(p, form);
    const unsigned char* pNext = OpenString(p, static_cast<int>(nOpen), m_aFormQuotes[i]);
    // A quote that ends its line opens a string meant to span lines.
    if (IsLineEnd(pNext)) m_quote.m_bBounded = FALSE;
    return pNext;
  }
  return nullptr;
}

// The string a form opens, bounded if its form is, wherever its quote does not end its line.
CLineClassifier::CQuote CLineClassifier::QuoteOf(const CStringForm& form) {
  CQuote quote = CQuote();
  quote.m_nClose = static_cast<int>(std::strlen(form.m_pszClose));
  std::memcpy(quote.m_abClose, form.m_pszClose, static_cast<size_t>(quote.m_nClose));
  quote.m_chEscape = static_cast<unsigned char>(form.m_chEscape);
  quote.m_bMultiLine = (form.m_nFlags & FORM_MULTILINE) != 0;
  quote.m_bBounded = quote.m_bMultiLine && (form.m_nFlags & FORM_BOUNDED) != 0;
  quote.m_bDoubling = (form.m_nFlags & FORM_DOUBLING) != 0;
  quote.m_chHole = (form.m_nFlags & FORM_HOLE_DOLLAR) ? '$' : (form.m_nFlags & FORM_HOLE_BRACE) ? '{' : 0;
  if (quote.m_chHole == 0 && (form.m_nFlags & FORM_HOLE_HASH)) quote.m_chHole = '#';
  return quote;
}

// 'x', '\n', 'é' are characters; the quotes of a lifetime ('a), a digit separator (1'000) and an
// apostrophe in a #error line open no string.
const unsigned char* CLineClassifier::TryCharAt(const unsigned char* p, const CStringForm& form) {
  const unsigned char* pWord = WordBefore(p);
  if (pWord < p && !IsOneOf(pWord, p, m_pSyntax->m_apszCharPrefixes, FALSE)) return nullptr;
  if (p[1] == static_cast<unsigned char>(form.m_chEscape) && form.m_chEscape != 0) {
    CQuote quote = CQuote();
    quote.m_abClose[0] = static_cast<unsigned char>(form.m_pszClose[0]);
    quote.m_nClose = 1;
    quote.m_chEscape = static_cast<unsigned char>(form.m_chEscape);
    return OpenString(p, 1, quote);
  }
  unsigned char lead = p[1];
  int nChar = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (lead == '\'') return nullptr;
  for (int i = 1; i <= nChar; ++i) {
    if (p[i] == LF) return nullptr;
  }
  if (p[1 + nChar] != '\'') return nullptr;
  MarkCode(p);
  return p + 2 + nChar;
}

const unsigned char* CLineClassifier::WordBefore(const unsigned char* p) const {
  while (p > m_pLineStart && IsWordChar(p[-1])) --p;
  return p;
}

// The last byte before p on its line that is not white space, or nullptr.
const unsigned char* CLineClassifier::CodeBefore(const unsigned char* p) const {
  while (p > m_pLineStart && IsWhite(p[-1])) --p;
  return p > m_pLineStart ? p - 1 : nullptr;
}

// Enters the string whose opening is the nOpen bytes at p.
const unsigned char* CLineClassifier::OpenString(const unsigned char* p, int nOpen, const CQuote& quote) {
  m_quote = quote;
  m_nState = IN_STRING;
  // Most strings of a file are of one or two forms: their stop set is built when it changes.
  const unsigned char abStops[4] = {quote.m_abClose[0], quote.m_chEscape, quote.m_chHole, quote.m_chNest};
  if (std::memcmp(abStops, m_abStringStops, sizeof(abStops)) != 0) {
    std::memcpy(m_abStringStops, abStops, sizeof(abStops));
    m_setString.Clear();
    m_setString.Add(LF);
    for (unsigned char c : abStops) {
      if (c != 0) m_setString.Add(c);
    }
    if (m_pszEmbeddedTag != nullptr) m_setString.Add('<');
  }
  MarkText(p);
  return p + nOpen;
}

// A bracket opens the part: its closing bracket ends it, and its pairs nest inside.
void CLineClassifier::OpenBracketed(unsigned char chOpen, CQuote& quote) {
  quote.m_abClose[0] = ClosingBracket(chOpen);
  quote.m_chNest = chOpen;
  quote.m_nDepth = 0;
  if (m_nState == IN_STRING) {
    m_setString.Add(quote.m_abClose[0]);
    m_setString.Add(chOpen);
    std::memset(m_abStringStops, 0xFF, sizeof(m_abStringStops));  // no string's own set now
  }
}

void CLineClassifier::CloseString() {
  m_nState = IN_CODE;
  if (m_quote.m_bDoc) m_bAfterDocstring = TRUE;
}

void CLineClassifier::OpenHole() {
  CHole& hole = m_aHoles[m_nHoles++];
  hole.m_quote = m_quote;
  hole.m_nBraces = m_nHoleBraces;
  m_nHoleBraces = 0;
  m_nState = IN_CODE;
}

void CLineClassifier::CloseHole() {
  CHole& hole = m_aHoles[--m_nHoles];
  m_nHoleBraces = hole.m_nBraces;
  OpenString(nullptr, 0, hole.m_quote);
}

// From the next line on, every line is read in nState (IN_HEREDOC, IN_DOC) up to the line pTag names.
void CLineClassifier::EnterLineState(STATE nState, const unsigned char* pTag, int nTag, BOOL bIndented) {
  CTerminator& terminator = nState == IN_DOC ? m_docEnd : m_aHeredocs[m_nHeredocs++];
  std::memcpy(terminator.m_ab, pTag, static_cast<size_t>(nTag));
  terminator.m_n = nTag;
  terminator.m_bIndented = bIndented;
  if (nState == IN_DOC) {
    m_nStateAfterDoc = m_nState == IN_DATA ? IN_DATA : IN_CODE;
    m_nState = IN_DOC;
  }
}

// The line at p begins with the terminator, after white space where it may be indented, and
// nothing of a word follows it.
BOOL CLineClassifier::LineIsTerminator(const unsigned char* p, const CTerminator& terminator) const {
  if (terminator.m_bIndented) {
    while (*p != LF && IsWhite(*p)) ++p;
  }
  return StartsWith(p, terminator.m_ab, terminator.m_n) && !IsWordChar(p[terminator.m_n]);
}

// In a heredoc's body: the line that names its tag ends it, and the next one waits if any.
const unsigned char* CLineClassifier::HeredocLineAt(const unsigned char* p, const unsigned char*) {
  if (m_nState != IN_HEREDOC || !LineIsTerminator(p, m_aHeredocs[0])) return p;
  --m_nHeredocs;
  std::memmove(m_aHeredocs, m_aHeredocs + 1, sizeof(CTerminator) * static_cast<size_t>(m_nHeredocs));
  if (m_nHeredocs == 0) m_nState = IN_CODE;
  MarkCode(p);
  return p;
}

// ---- What a line holds ----

void CLineClassifier::MarkText(const unsigned char* p) {
  if (m_nState == IN_BLOCK_COMMENT || m_nState == IN_DOC || (m_nState == IN_STRING && m_quote.m_bComment)) {
    m_bLineText = TRUE;
  } else if (m_nState == IN_STRING && m_quote.m_bDoc) {
    m_bLineText = TRUE;
    m_bLineDoc = TRUE;
  } else if (p != nullptr) {
    MarkCode(p);
  }
}

// As the line start hooks, which a line start in code asks unless it has made the line's text
// known already (the end of a heredoc), or it is a blank line.
void CLineClassifier::AskLineTextHooks(const unsigned char* pFirst) {
  m_bFirstSearchOfLine = FALSE;
  if (m_nState != IN_CODE || m_bLineText || *pFirst == LF) return;
  for (int i = 0; i < m_nTextHooks; ++i) m_apfnAtLineText[i](*this, pFirst);
}

void CLineClassifier::MarkCode(const unsigned char* p) {
  if (m_bAfterDocstring) ResolveDocstring(FALSE);  // the string was part of an expression
  m_bLineText = TRUE;
  if (!m_bLineCode) {
    m_bLineCode = TRUE;
    m_pLineCode = p;
  }
  if (m_bStatementStart) {
    m_bStatementStart = FALSE;
    m_pStatementCode = p;
  }
}

void CLineClassifier::MarkComment() {
  if (m_bAfterDocstring) ResolveDocstring(TRUE);
  m_bLineText = TRUE;
}

// The docstring just closed stood alone (bDocstring) or began an expression: its waiting lines,
// and its text on this line, become comment or code.
void CLineClassifier::ResolveDocstring(BOOL bDocstring) {
  m_bAfterDocstring = FALSE;
  (bDocstring ? m_split.m_nComment : m_split.m_nCode) += m_nDocLines;
  m_nDocLines = 0;
  if (!bDocstring && m_bLineDoc) m_bLineCode = TRUE;
  m_bLineDoc = FALSE;
}
