#include "LineClassifier.h"

#include "LineCounter.h"
#include "TextBytes.h"

#include <cstring>
#include <initializer_list>

#ifdef __SSE2__
#include <immintrin.h>
#endif

// Lines are taken whole: Feed keeps a line that a chunk cuts in the buffer until its LF arrives,
// so every look ahead or behind stays inside the line, and every text ClassifyLines reads ends
// with an LF. Between the bytes a state stops at, runs are only looked at for text other than
// white space, sixteen bytes at a time.

namespace {

using namespace text_bytes;

inline BOOL IsWhite(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

inline BOOL IsWordChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// p starts with psz. Stops at the first difference, so it never reads past the line's LF.
inline BOOL StartsWith(const unsigned char* p, const char* psz) {
  for (; *psz != '\0'; ++p, ++psz) {
    if (*p != static_cast<unsigned char>(*psz)) return FALSE;
  }
  return TRUE;
}

inline BOOL StartsWith(const unsigned char* p, const unsigned char* pb, int n) {
  for (int i = 0; i < n; ++i) {
    if (p[i] != pb[i]) return FALSE;
  }
  return TRUE;
}

// The word [pFirst, pLast) is one of the zero-terminated words of apsz, in any case when bFold.
BOOL IsOneOf(const unsigned char* pFirst, const unsigned char* pLast, const char* const* apsz, BOOL bFold) {
  size_t n = static_cast<size_t>(pLast - pFirst);
  for (; *apsz != nullptr; ++apsz) {
    if (std::strlen(*apsz) != n) continue;
    size_t i = 0;
    for (; i < n; ++i) {
      unsigned char c = pFirst[i];
      if (bFold && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
      if (c != static_cast<unsigned char>((*apsz)[i])) break;
    }
    if (i == n) return TRUE;
  }
  return FALSE;
}

const char* const PYTHON_PREFIXES[] = {"r", "b", "f", "u", "rb", "br", "fr", "rf", nullptr};
const char* const CPP_RAW_PREFIXES[] = {"R", "u8R", "uR", "UR", "LR", nullptr};
const char* const CHAR_PREFIXES[] = {"L", "u", "U", "u8", "b", nullptr};
const char* const RUST_RAW_PREFIXES[] = {"r", "br", nullptr};

}  // namespace

void CLineClassifier::CByteSet::Clear() {
  m_nCount = 0;
  std::memset(m_anBits, 0, sizeof(m_anBits));
}

void CLineClassifier::CByteSet::Add(unsigned char c) {
  if (Has(c)) return;
  m_anBits[c >> 5] |= 1u << (c & 31);
  std::memset(m_abNeedles[m_nCount++], c, 16);
}

CLineClassifier::CLineClassifier(const CLanguage* pLanguage) { Reset(pLanguage); }

void CLineClassifier::Reset(const CLanguage* pLanguage) {
  m_pLanguage = pLanguage;
  unsigned nStrings = pLanguage != nullptr ? pLanguage->m_nStrings : 0;
  m_bPython = (nStrings & STR_PYTHON) != 0;

  m_setCode.Clear();
  m_setCode.Add(LF);
  m_setBlock.Clear();
  m_setBlock.Add(LF);
  if (pLanguage != nullptr) {
    if (pLanguage->m_pszLineComment != nullptr) m_setCode.Add(static_cast<unsigned char>(pLanguage->m_pszLineComment[0]));
    if (pLanguage->m_pszBlockOpen != nullptr) {
      m_setCode.Add(static_cast<unsigned char>(pLanguage->m_pszBlockOpen[0]));
      m_setBlock.Add(static_cast<unsigned char>(pLanguage->m_pszBlockClose[0]));
      if (pLanguage->m_bBlockNests) m_setBlock.Add(static_cast<unsigned char>(pLanguage->m_pszBlockOpen[0]));
    }
  }
  if (nStrings & (STR_DOUBLE | STR_TRIPLE | STR_CPP_RAW | STR_CS_VERBATIM | STR_RUST_RAW | STR_PYTHON)) m_setCode.Add('"');
  if (nStrings & (STR_SINGLE | STR_SINGLE_RAW | STR_CHAR | STR_TRIPLE_SINGLE | STR_PYTHON)) m_setCode.Add('\'');
  if (nStrings & (STR_TEMPLATE | STR_BACKTICK_RAW)) m_setCode.Add('`');
  if (m_bPython) {
    for (const char* pc = "()[]{};\\"; *pc != '\0'; ++pc) m_setCode.Add(static_cast<unsigned char>(*pc));
  }
  m_setHoleCode = m_setCode;
  m_setHoleCode.Add('{');
  m_setHoleCode.Add('}');

  m_split = CLineSplit();
  m_nDocLines = 0;
  m_bDone = FALSE;
  m_buffer.clear();
  m_nState = IN_CODE;
  m_nCommentDepth = 0;
  m_nHoles = 0;
  m_nHoleBraces = 0;
  m_bContinued = FALSE;
  m_nBrackets = 0;
  m_bStatementStart = TRUE;
  m_bAfterDocstring = FALSE;
  m_bLineText = m_bLineCode = m_bLineDoc = FALSE;
  m_pLineStart = m_pLineCode = m_pStatementCode = nullptr;
}

// ---- Input: the data ends at the first 0x1A or NUL; lines are handed on whole ----

void CLineClassifier::Feed(const unsigned char* p, size_t n) {
  if (m_bDone || n == 0) return;
  size_t nLineFeeds = 0;
  size_t nData = CLineCounter::s_pfnScan(p, n, &nLineFeeds);
  TakeText(p, nData);
  if (nData == n) return;
  m_bDone = TRUE;
  if (p[nData] == 0x1A) {
    EndFinalLine();
  } else {
    m_buffer.clear();  // the line that holds a NUL, and all after it, are binary: Finish calls them code
  }
}

void CLineClassifier::TakeText(const unsigned char* p, size_t n) {
  if (n == 0) return;
  if (!m_buffer.empty()) {
    const void* pLF = std::memchr(p, LF, n);
    size_t nTake = pLF != nullptr ? static_cast<size_t>(static_cast<const unsigned char*>(pLF) - p) + 1 : n;
    m_buffer.insert(m_buffer.end(), p, p + nTake);
    if (pLF == nullptr) return;
    ClassifyLines(m_buffer.data(), m_buffer.data() + m_buffer.size());
    m_buffer.clear();
    p += nTake;
    n -= nTake;
  }
  size_t nWhole = n;
  while (nWhole > 0 && p[nWhole - 1] != LF) --nWhole;
  if (nWhole > 0) ClassifyLines(p, p + nWhole);
  m_buffer.assign(p + nWhole, p + n);
}

// A last line without an LF is a line when it has any character, as the count reads it.
void CLineClassifier::EndFinalLine() {
  if (m_buffer.empty()) return;
  m_buffer.push_back(LF);
  ClassifyLines(m_buffer.data(), m_buffer.data() + m_buffer.size());
  m_buffer.clear();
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

void CLineClassifier::ClassifyLines(const unsigned char* p, const unsigned char* pEnd) {
  m_pLineStart = p;
  while (p < pEnd) {
    const unsigned char* pText = nullptr;
    const unsigned char* pStop = FindStop(StopSet(), p, pEnd, &pText);
    if (pText != nullptr) MarkText(pText);
    p = TakeStop(pStop, pEnd);
  }
}

const CLineClassifier::CByteSet& CLineClassifier::StopSet() const {
  switch (m_nState) {
    case IN_BLOCK_COMMENT: return m_setBlock;
    case IN_STRING: return m_setString;
    default: return m_nHoles > 0 ? m_setHoleCode : m_setCode;
  }
}

// The first byte of set in [p, pEnd), which holds one (the LF at its end); *ppText the first
// character before it that is not white space, or unchanged when there is none.
const unsigned char* CLineClassifier::FindStop(const CByteSet& set, const unsigned char* p, const unsigned char* pEnd,
                                               const unsigned char** ppText) {
#ifdef __SSE2__
  // White space: ' ', or 0x09 to 0x0D, which adding 0x77 turns into the five lowest signed bytes.
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i shift = _mm_set1_epi8(0x77);
  const __m128i controls = _mm_set1_epi8(-0x80 + 5);
  while (pEnd - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i stops = _mm_cmpeq_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(set.m_abNeedles[0])));
    for (int k = 1; k < set.m_nCount; ++k) {
      stops = _mm_or_si128(stops, _mm_cmpeq_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(set.m_abNeedles[k]))));
    }
    __m128i white = _mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmplt_epi8(_mm_add_epi8(v, shift), controls));
    unsigned nStops = static_cast<unsigned>(_mm_movemask_epi8(stops));
    unsigned nText = ~static_cast<unsigned>(_mm_movemask_epi8(white)) & 0xFFFF;
    if (nStops != 0) nText &= (nStops & (0u - nStops)) - 1;
    if (nText != 0 && *ppText == nullptr) *ppText = p + __builtin_ctz(nText);
    if (nStops != 0) return p + __builtin_ctz(nStops);
    p += 16;
  }
#endif
  for (;; ++p) {
    if (set.Has(*p)) return p;
    if (*ppText == nullptr && !IsWhite(*p)) *ppText = p;
  }
}

const unsigned char* CLineClassifier::TakeStop(const unsigned char* p, const unsigned char* pEnd) {
  if (*p == LF) {
    TakeLineFeed();
    EndLine(p + 1);
    return p + 1;
  }
  switch (m_nState) {
    case IN_BLOCK_COMMENT: return TakeInBlockComment(p);
    case IN_STRING: return TakeInString(p);
    default: return TakeInCode(p, pEnd);
  }
}

const unsigned char* CLineClassifier::TakeInCode(const unsigned char* p, const unsigned char* pEnd) {
  unsigned char c = *p;
  if (m_pLanguage != nullptr && m_pLanguage->m_pszBlockOpen != nullptr && StartsWith(p, m_pLanguage->m_pszBlockOpen)) {
    MarkComment();
    m_nState = IN_BLOCK_COMMENT;
    m_nCommentDepth = 1;
    return p + std::strlen(m_pLanguage->m_pszBlockOpen);
  }
  if (IsLineCommentAt(p)) {
    MarkComment();
    return static_cast<const unsigned char*>(std::memchr(p, LF, static_cast<size_t>(pEnd - p)));
  }
  if (c == '"' || c == '\'' || c == '`') {
    const unsigned char* pNext = TryStringAt(p);
    if (pNext != nullptr) return pNext;
  }
  if (m_bPython) {
    if (c == ';') {
      if (m_bAfterDocstring) ResolveDocstring(TRUE);
      if (m_nBrackets == 0) m_bStatementStart = TRUE;
      return p + 1;  // a separator, no code of its own
    }
    if (c == '(' || c == '[' || c == '{') ++m_nBrackets;
    if ((c == ')' || c == ']' || c == '}') && m_nBrackets > 0) --m_nBrackets;
    if (c == '\\' && (p[1] == LF || (p[1] == CR && p[2] == LF))) m_bContinued = TRUE;
  } else if (m_nHoles > 0 && c == '{') {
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

BOOL CLineClassifier::IsLineCommentAt(const unsigned char* p) const {
  if (m_pLanguage == nullptr || m_pLanguage->m_pszLineComment == nullptr) return FALSE;
  if (!StartsWith(p, m_pLanguage->m_pszLineComment)) return FALSE;
  if (!m_pLanguage->m_bHashAtWordStart || p == m_pLineStart) return TRUE;
  unsigned char before = p[-1];
  return IsWhite(before) || std::strchr(";|&()", before) != nullptr;
}

const unsigned char* CLineClassifier::TakeInBlockComment(const unsigned char* p) {
  m_bLineText = TRUE;
  const char* pszClose = m_pLanguage->m_pszBlockClose;
  if (StartsWith(p, pszClose)) {
    if (--m_nCommentDepth == 0) m_nState = IN_CODE;
    return p + std::strlen(pszClose);
  }
  const char* pszOpen = m_pLanguage->m_pszBlockOpen;
  if (m_pLanguage->m_bBlockNests && StartsWith(p, pszOpen)) {
    ++m_nCommentDepth;
    return p + std::strlen(pszOpen);
  }
  return p + 1;
}

const unsigned char* CLineClassifier::TakeInString(const unsigned char* p) {
  MarkText(p);
  unsigned char c = *p;
  if (c == '\\' && m_quote.m_bEscapes) {
    if (p[1] == LF || (p[1] == CR && p[2] == LF)) {
      m_bContinued = TRUE;
      return p + 1;
    }
    return p + 2;  // p[1] is no LF, so the line goes on past it
  }
  if (c == m_quote.m_chHole && m_nHoles < MAX_HOLES) {
    if (c == '$' && p[1] == '{') {
      OpenHole();
      return p + 2;
    }
    if (c == '{') {
      if (p[1] == '{') return p + 2;  // {{ is a brace
      OpenHole();
      return p + 1;
    }
  }
  if (c == m_quote.m_abClose[0]) {
    if (m_quote.m_bDoubling && p[1] == c) return p + 2;
    if (StartsWith(p, m_quote.m_abClose, m_quote.m_nClose)) {
      CloseString();
      return p + m_quote.m_nClose;
    }
  }
  return p + 1;
}

// The LF ends what a line end ends, before the line is counted.
void CLineClassifier::TakeLineFeed() {
  if (m_nState == IN_STRING && !m_quote.m_bMultiLine && !m_bContinued) CloseString();  // unterminated
  if (m_nState == IN_CODE && m_bAfterDocstring) ResolveDocstring(TRUE);
  if (m_nState == IN_CODE && m_bPython && m_nBrackets == 0 && !m_bContinued) m_bStatementStart = TRUE;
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
  m_bLineText = m_bLineCode = m_bLineDoc = FALSE;
  m_pLineStart = pNext;
  m_pLineCode = m_pStatementCode = nullptr;
}

// ---- Strings ----

// p is at a quote in code: the position after the string's opening, or nullptr when the quote
// opens none (a digit separator, a lifetime, a language without that quote).
const unsigned char* CLineClassifier::TryStringAt(const unsigned char* p) {
  if (m_bPython) return TryPythonStringAt(p);
  unsigned nStrings = m_pLanguage != nullptr ? m_pLanguage->m_nStrings : 0;
  CQuote quote = CQuote();
  quote.m_nClose = 1;
  quote.m_abClose[0] = *p;
  quote.m_bEscapes = TRUE;
  quote.m_bMultiLine = (nStrings & STR_MULTILINE) != 0;
  switch (*p) {
    case '"': {
      const unsigned char* pRaw = (nStrings & STR_RUST_RAW) ? TryRustRawAt(p) : nullptr;
      if (pRaw == nullptr && (nStrings & STR_CPP_RAW)) pRaw = TryCppRawAt(p);
      if (pRaw != nullptr) return pRaw;
      if ((nStrings & (STR_CS_VERBATIM | STR_CS_INTERPOLATED)) && p > m_pLineStart) {
        const unsigned char* pPrefix = p;
        while (pPrefix > m_pLineStart && p - pPrefix < 2 && (pPrefix[-1] == '@' || pPrefix[-1] == '$')) --pPrefix;
        for (const unsigned char* pc = pPrefix; pc < p; ++pc) {
          if (*pc == '@') {
            quote.m_bEscapes = FALSE;
            quote.m_bDoubling = TRUE;
            quote.m_bMultiLine = TRUE;
          } else {
            quote.m_chHole = '{';
          }
        }
      }
      if ((nStrings & STR_TRIPLE) && p[1] == '"' && p[2] == '"') {
        quote.m_nClose = 3;
        quote.m_abClose[1] = quote.m_abClose[2] = '"';
        quote.m_bMultiLine = TRUE;
        quote.m_bEscapes = (nStrings & STR_TRIPLE_RAW) == 0;
        return OpenString(p, 3, quote);
      }
      if (nStrings & (STR_DOUBLE | STR_CS_VERBATIM)) return OpenString(p, 1, quote);
      return nullptr;
    }
    case '\'':
      if ((nStrings & STR_TRIPLE_SINGLE) && p[1] == '\'' && p[2] == '\'') {
        quote.m_nClose = 3;
        quote.m_abClose[1] = quote.m_abClose[2] = '\'';
        quote.m_bMultiLine = TRUE;
        quote.m_bEscapes = FALSE;
        return OpenString(p, 3, quote);
      }
      if (nStrings & STR_CHAR) return TryCharAt(p);
      if (nStrings & (STR_SINGLE | STR_SINGLE_RAW)) {
        quote.m_bEscapes = (nStrings & STR_SINGLE) != 0;
        return OpenString(p, 1, quote);
      }
      return nullptr;
    default:  // '`'
      quote.m_bMultiLine = TRUE;
      if (nStrings & STR_TEMPLATE) {
        quote.m_chHole = '$';
        return OpenString(p, 1, quote);
      }
      quote.m_bEscapes = FALSE;
      return OpenString(p, 1, quote);
  }
}

// Python: any quote opens a string, tripled or not, after any prefix. One that starts a statement
// may be a docstring; its lines wait for what follows it on its last line.
const unsigned char* CLineClassifier::TryPythonStringAt(const unsigned char* p) {
  const unsigned char* pWord = WordBefore(p);
  BOOL bPrefix = pWord < p && IsOneOf(pWord, p, PYTHON_PREFIXES, TRUE);
  BOOL bStatement = pWord == p ? m_bStatementStart : bPrefix && m_pStatementCode == pWord;
  CQuote quote = CQuote();
  quote.m_abClose[0] = *p;
  quote.m_nClose = 1;
  quote.m_bEscapes = TRUE;
  if (p[1] == *p && p[2] == *p) {
    quote.m_abClose[1] = quote.m_abClose[2] = *p;
    quote.m_nClose = 3;
    quote.m_bMultiLine = TRUE;
  }
  if (bStatement) {
    quote.m_bDoc = TRUE;
    m_bStatementStart = FALSE;
    if (m_pLineCode == pWord && pWord < p) m_bLineCode = FALSE;  // the prefix was the line's only code
  }
  return OpenString(p, quote.m_nClose, quote);
}

// R"delim(...)delim" after R, u8R, uR, UR or LR.
const unsigned char* CLineClassifier::TryCppRawAt(const unsigned char* p) {
  const unsigned char* pWord = WordBefore(p);
  if (pWord == p || !IsOneOf(pWord, p, CPP_RAW_PREFIXES, FALSE)) return nullptr;
  const int MAX_DELIMITER = 16;
  int nDelimiter = 0;
  while (nDelimiter <= MAX_DELIMITER && p[1 + nDelimiter] != '(') {
    unsigned char c = p[1 + nDelimiter];
    if (c == LF || c == ')' || c == '\\' || c == '"' || IsWhite(c)) return nullptr;
    ++nDelimiter;
  }
  if (nDelimiter > MAX_DELIMITER) return nullptr;
  CQuote quote = CQuote();
  quote.m_abClose[0] = ')';
  std::memcpy(quote.m_abClose + 1, p + 1, static_cast<size_t>(nDelimiter));
  quote.m_abClose[1 + nDelimiter] = '"';
  quote.m_nClose = nDelimiter + 2;
  quote.m_bMultiLine = TRUE;
  return OpenString(p, nDelimiter + 2, quote);
}

// r"...", r#"..."#, br##"..."## and so on: closed by the quote and as many #.
const unsigned char* CLineClassifier::TryRustRawAt(const unsigned char* p) {
  const unsigned char* pHashes = p;
  while (pHashes > m_pLineStart && pHashes[-1] == '#') --pHashes;
  const unsigned char* pWord = WordBefore(pHashes);
  if (pWord == pHashes || !IsOneOf(pWord, pHashes, RUST_RAW_PREFIXES, FALSE)) return nullptr;
  int nHashes = static_cast<int>(p - pHashes);
  if (nHashes + 1 > CQuote::MAX_CLOSE) return nullptr;
  CQuote quote = CQuote();
  quote.m_abClose[0] = '"';
  std::memset(quote.m_abClose + 1, '#', static_cast<size_t>(nHashes));
  quote.m_nClose = nHashes + 1;
  quote.m_bMultiLine = TRUE;
  return OpenString(p, 1, quote);
}

// 'x', '\n', 'é' are characters; 'a in Rust is a lifetime, 1'000 in C++ a digit separator, and an
// apostrophe in a #error line nothing: those quotes open no string.
const unsigned char* CLineClassifier::TryCharAt(const unsigned char* p) {
  const unsigned char* pWord = WordBefore(p);
  if (pWord < p && !IsOneOf(pWord, p, CHAR_PREFIXES, FALSE)) return nullptr;
  if (p[1] == '\\') {
    CQuote quote = CQuote();
    quote.m_abClose[0] = '\'';
    quote.m_nClose = 1;
    quote.m_bEscapes = TRUE;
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

// Enters the string whose opening is the nOpen bytes at p.
const unsigned char* CLineClassifier::OpenString(const unsigned char* p, int nOpen, const CQuote& quote) {
  m_quote = quote;
  m_nState = IN_STRING;
  m_setString.Clear();
  m_setString.Add(LF);
  m_setString.Add(quote.m_abClose[0]);
  if (quote.m_bEscapes) m_setString.Add('\\');
  if (quote.m_chHole != 0) m_setString.Add(quote.m_chHole);
  MarkText(p);
  return p + nOpen;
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

// ---- What a line holds ----

void CLineClassifier::MarkText(const unsigned char* p) {
  if (m_nState == IN_BLOCK_COMMENT) {
    m_bLineText = TRUE;
  } else if (m_nState == IN_STRING && m_quote.m_bDoc) {
    m_bLineText = TRUE;
    m_bLineDoc = TRUE;
  } else if (p != nullptr) {
    MarkCode(p);
  }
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
