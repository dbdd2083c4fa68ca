#include "lines/LineClassifier.h"

#include "lines/LineCounter.h"
#include "lines/TextBytes.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

#ifdef __SSE2__
#include <immintrin.h>
#endif

// Lines are taken whole: Feed keeps a line that a chunk cuts in the buffer until its LF arrives,
// so every look ahead or behind stays inside the line, and every text ClassifyLines reads ends
// with an LF. Between the bytes a state stops at, runs are only looked at for text other than
// white space, sixteen bytes at a time.

namespace {

using namespace text_bytes;

// The classes of a line, as CPlainRun::m_anLines counts them.
enum { LINE_BLANK, LINE_COMMENT, LINE_CODE };

// The bulk taking of whole lines for a stop set of nNeedles bytes, the widest the processor has.
template <bool PAIR>
CLineClassifier::PLAIN_FN ChoosePlainLines(int nNeedles);


inline BOOL IsWhite(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

inline BOOL IsWordChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

inline BOOL IsLineEnd(const unsigned char* p) { return p[0] == LF || (p[0] == CR && p[1] == LF); }

// p starts with psz. Stops at the first difference, so it never reads past the line's LF.
inline BOOL StartsWith(const unsigned char* p, const char* psz) {
  for (; *psz != '\0'; ++p, ++psz) {
    if (*p != static_cast<unsigned char>(*psz)) return FALSE;
  }
  return TRUE;
}

// The length of psz when p starts with it, else 0.
inline size_t MatchedLength(const unsigned char* p, const char* psz) {
  size_t n = 0;
  for (; psz[n] != '\0'; ++n) {
    if (p[n] != static_cast<unsigned char>(psz[n])) return 0;
  }
  return n;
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

unsigned char ClosingBracket(unsigned char c) {
  switch (c) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return 0;
  }
}

const char* const PYTHON_PREFIXES[] = {"r", "b", "f", "u", "rb", "br", "fr", "rf", nullptr};
const char* const CPP_RAW_PREFIXES[] = {"R", "u8R", "uR", "UR", "LR", nullptr};
const char* const CHAR_PREFIXES[] = {"L", "u", "U", "u8", "b", nullptr};
const char* const RUST_RAW_PREFIXES[] = {"r", "br", "cr", nullptr};
// Words after which an operand, and so a regular expression, comes.
const char* const OPERAND_WORDS[] = {"return", "typeof", "instanceof", "in", "of", "new", "delete", "void",
                                     "throw", "case", "do", "else", "yield", "await", "and", "or", "not", "if",
                                     "unless", "while", "until", "when", "split", "grep", "map", "join", "push",
                                     "unshift", "x", "lt", "gt", "le", "ge", "eq", "ne", "cmp", "puts", "print",
                                     nullptr};
const char* const PERL_QUOTE_WORDS[] = {"q", "qq", "qw", "qr", "m", "s", "tr", "y", nullptr};
const char* const PERL_END_MARKERS[] = {"__END__", "__DATA__", nullptr};
const char* const RUBY_END_MARKERS[] = {"__END__", nullptr};

}  // namespace

const CLineClassifier::CHookRule CLineClassifier::HOOK_RULES[HOOK_COUNT] = {
    {"", nullptr, nullptr},                                    // HOOK_NONE
    {"\"'()[]{};\\", &CLineClassifier::PythonAt, nullptr},     // HOOK_PYTHON
    {"\"", &CLineClassifier::CppRawAt, nullptr},               // HOOK_CPP_RAW
    {"\"", &CLineClassifier::RustRawAt, nullptr},              // HOOK_RUST_RAW
    {"", nullptr, &CLineClassifier::PodLineAt},                // HOOK_POD
    {"", nullptr, &CLineClassifier::RubyDocLineAt},            // HOOK_RUBY_DOC
    {"%", &CLineClassifier::PercentAt, nullptr},               // HOOK_PERCENT
    {"?", &CLineClassifier::CharQuestionAt, nullptr},          // HOOK_CHAR_QUESTION
    {"$", &CLineClassifier::PunctVariableAt, nullptr},         // HOOK_PUNCT_VARIABLE
    {"\\", &CLineClassifier::BackslashAt, nullptr},            // HOOK_BACKSLASH
    {"<", &CLineClassifier::HeredocAt, nullptr},               // HOOK_HEREDOC
    {"/", &CLineClassifier::RegexAt, nullptr},                 // HOOK_REGEX
    {"/", &CLineClassifier::SpanningRegexAt, nullptr},         // HOOK_SPANNING_REGEX
    {"qmsty", &CLineClassifier::PerlQuoteAt, nullptr},         // HOOK_PERL_QUOTES
    {"", nullptr, &CLineClassifier::FixedFormLineAt},          // HOOK_FIXED_FORM
};

void CLineClassifier::CByteSet::Clear() {
  m_nCount = 0;
  std::memset(m_anBits, 0, sizeof(m_anBits));
}

CLineClassifier::CLineClassifier(const CLanguage* pLanguage) : m_pSyntax(nullptr) { Reset(pLanguage); }

void CLineClassifier::Reset(const CLanguage* pLanguage) {
  static const CSyntax NO_SYNTAX = {};
  m_pLanguage = pLanguage;
  const CSyntax* pSyntax = pLanguage != nullptr ? pLanguage->m_pSyntax : &NO_SYNTAX;
  // A worker's files are mostly of the language of the file before: its tables stay.
  if (pSyntax != m_pSyntax) TakeSyntax(*pSyntax);

  m_split = CLineSplit();
  m_nDocLines = 0;
  m_bDone = FALSE;
  m_buffer.clear();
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
  m_bFirstLine = TRUE;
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
  for (const CStringForm& form : syntax.m_aStrings) {
    if (form.m_pszOpen == nullptr) break;
    m_anRole[static_cast<unsigned char>(form.m_pszOpen[0])] |= ROLE_FORM;
  }
  m_nHooks = m_nLineHooks = 0;
  m_bPython = FALSE;
  for (LANGUAGE_HOOK nHook : syntax.m_anHooks) {
    if (nHook == HOOK_NONE) break;
    m_bPython = m_bPython || nHook == HOOK_PYTHON;
    const CHookRule& rule = HOOK_RULES[nHook];
    if (rule.m_pfnAtLineStart != nullptr) m_apfnAtLineStart[m_nLineHooks++] = rule.m_pfnAtLineStart;
    if (rule.m_pfnAtCode == nullptr) continue;
    for (const char* pc = rule.m_pszStops; *pc != '\0'; ++pc) {
      m_anRole[static_cast<unsigned char>(*pc)] |= static_cast<unsigned short>(ROLE_HOOK << m_nHooks);
    }
    m_apfnAtCode[m_nHooks++] = rule.m_pfnAtCode;
  }
  m_bPlainLines = !m_bPython && m_nLineHooks == 0;
  for (int c = 1; c < 256; ++c) {
    if (m_anRole[c] != 0) m_setCode.Add(static_cast<unsigned char>(c));
  }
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
    // Only where the close's second byte follows can the close be there; a nested open is a
    // stop of its own.
    BOOL bPair = block.m_pszClose[1] != '\0' && !block.m_bNests;
    m_aBlockLines[i].m_chPair = bPair ? static_cast<unsigned char>(block.m_pszClose[1]) : 0;
    m_aBlockLines[i].m_pfnLines = bPair ? ChoosePlainLines<true>(set.m_nCount) : ChoosePlainLines<false>(set.m_nCount);
  }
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
    if (pText != nullptr) MarkText(pText);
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
  run.m_nClass = m_bLineCode ? LINE_CODE : m_bLineText ? LINE_COMMENT : LINE_BLANK;
  if (m_nState == IN_CODE) {
    run.m_nTextClass = LINE_CODE;
    m_setCode.m_pfnPlainLines(m_setCode.m_abNeedles, m_setCode.m_nCount, p, pEnd, run);
  } else {
    const CBlockLines& lines = m_aBlockLines[m_pBlockSet - m_aBlockSets];
    run.m_nTextClass = LINE_COMMENT;
    run.m_chPair = lines.m_chPair;
    lines.m_pfnLines(m_pBlockSet->m_abNeedles, m_pBlockSet->m_nCount, p, pEnd, run);
  }
  m_split.m_nBlank += run.m_anLines[LINE_BLANK];
  m_split.m_nComment += run.m_anLines[LINE_COMMENT];
  m_split.m_nCode += run.m_anLines[LINE_CODE];
  if (run.m_pLineStart != nullptr) {
    m_bLineText = m_bLineCode = FALSE;
    m_pLineStart = run.m_pLineStart;
    m_pLineCode = m_pStatementCode = nullptr;
    m_bContinued = FALSE;
  }
  if (run.m_anLines[LINE_CODE] != 0) m_bStatementStart = FALSE;  // as MarkCode leaves it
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

namespace {

// The first of the nNeedles bytes in [p, pEnd), which holds one; with TEXT, *ppText the first
// character before it that is not white space, or unchanged when there is none. N > 0: the needles
// are N and stay in registers; N == 0: any number, loaded at each step.
template <int N, bool TEXT>
const unsigned char* FindStopOf(const unsigned char (*pNeedles)[16], int nNeedles, const unsigned char* p,
                                const unsigned char* pEnd, const unsigned char** ppText) {
#ifdef __SSE2__
  // White space: ' ', or 0x09 to 0x0D, which adding 0x77 turns into the five lowest signed bytes.
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i shift = _mm_set1_epi8(0x77);
  const __m128i controls = _mm_set1_epi8(-0x80 + 5);
  __m128i needles[N > 0 ? N : 1];
  for (int k = 0; k < N; ++k) needles[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pNeedles[k]));
  while (pEnd - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i stops;
    if (N > 0) {
      stops = _mm_cmpeq_epi8(v, needles[0]);
      for (int k = 1; k < N; ++k) stops = _mm_or_si128(stops, _mm_cmpeq_epi8(v, needles[k]));
    } else {
      stops = _mm_cmpeq_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(pNeedles[0])));
      for (int k = 1; k < nNeedles; ++k) {
        stops = _mm_or_si128(stops, _mm_cmpeq_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(pNeedles[k]))));
      }
    }
    unsigned nStops = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (TEXT && *ppText == nullptr) {
      __m128i white = _mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmplt_epi8(_mm_add_epi8(v, shift), controls));
      unsigned nText = ~static_cast<unsigned>(_mm_movemask_epi8(white)) & 0xFFFF;
      if (nStops != 0) nText &= (nStops & (0u - nStops)) - 1;
      if (nText != 0) *ppText = p + __builtin_ctz(nText);
    }
    if (nStops != 0) return p + __builtin_ctz(nStops);
    p += 16;
  }
#endif
  for (;; ++p) {
    for (int k = 0; k < nNeedles; ++k) {
      if (*p == pNeedles[k][0]) return p;
    }
    if (TEXT && *ppText == nullptr && !IsWhite(*p)) *ppText = p;
  }
}

#ifdef __SSE2__
// The same search 32 bytes a step, on processors that have AVX2; the last bytes of a chunk go to
// the 16-byte one.
template <int N, bool TEXT>
__attribute__((target("avx2"))) const unsigned char* FindStopOfAvx2(const unsigned char (*pNeedles)[16], int nNeedles,
                                                                    const unsigned char* p, const unsigned char* pEnd,
                                                                    const unsigned char** ppText) {
  const __m256i space = _mm256_set1_epi8(' ');
  const __m256i shift = _mm256_set1_epi8(0x77);
  const __m256i controls = _mm256_set1_epi8(-0x80 + 5);
  __m256i needles[N];
  for (int k = 0; k < N; ++k) needles[k] = _mm256_set1_epi8(static_cast<char>(pNeedles[k][0]));
  while (pEnd - p >= 32) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i stops = _mm256_cmpeq_epi8(v, needles[0]);
    for (int k = 1; k < N; ++k) stops = _mm256_or_si256(stops, _mm256_cmpeq_epi8(v, needles[k]));
    unsigned nStops = static_cast<unsigned>(_mm256_movemask_epi8(stops));
    if (TEXT && *ppText == nullptr) {
      __m256i white = _mm256_or_si256(_mm256_cmpeq_epi8(v, space), _mm256_cmpgt_epi8(controls, _mm256_add_epi8(v, shift)));
      unsigned nText = ~static_cast<unsigned>(_mm256_movemask_epi8(white));
      if (nStops != 0) nText &= (nStops & (0u - nStops)) - 1;
      if (nText != 0) *ppText = p + __builtin_ctz(nText);
    }
    if (nStops != 0) return p + __builtin_ctz(nStops);
    p += 32;
  }
  return FindStopOf<N, TEXT>(pNeedles, nNeedles, p, pEnd, ppText);
}

const bool HAS_AVX2 = __builtin_cpu_supports("avx2");
#define FIND_STOP_OF(N) (HAS_AVX2 ? FindStopOfAvx2<N, TEXT> : FindStopOf<N, TEXT>)
#else
#define FIND_STOP_OF(N) FindStopOf<N, TEXT>
#endif

// The search for nNeedles needles, the widest the processor has.
template <bool TEXT>
CLineClassifier::FIND_FN ChooseFindStop(int nNeedles) {
  switch (nNeedles) {
    case 1: return FIND_STOP_OF(1);
    case 2: return FIND_STOP_OF(2);
    case 3: return FIND_STOP_OF(3);
    case 4: return FIND_STOP_OF(4);
    case 5: return FIND_STOP_OF(5);
    case 6: return FIND_STOP_OF(6);
    default: return FindStopOf<0, TEXT>;
  }
}

// Whole lines from p on, 64 bytes a step, up to the first stop other than LF or to where fewer than
// 64 bytes are left. A line with text is of run.m_nTextClass (code in code, comment in a comment)
// unless its start made it code already; a line without text keeps the class the line p is in had,
// or is blank. With PAIR, a stop counts only where run.m_chPair follows it (the */ of a comment,
// not the * that starts its lines); one in a window's last byte always counts.
// The run's state kept in registers while windows are taken, and given back at the end.
struct CWindowRun {
  explicit CWindowRun(const CLineClassifier::CPlainRun& run)
      : m_nClass(run.m_nClass), m_nTextClass(run.m_nTextClass), m_pLineStart(nullptr), m_pText(nullptr),
        m_pStop(nullptr) {}

  void Take(uint64_t nStops, uint64_t nLineFeeds, uint64_t nText, const unsigned char* p) {
    uint64_t nBefore = nStops != 0 ? (nStops & (0 - nStops)) - 1 : ~uint64_t(0);
    uint64_t nLine = ~uint64_t(0);  // the bits of the line being read, from its first byte here
    uint64_t nFeeds = nLineFeeds & nBefore;
    if (nFeeds != 0) {
      // The first LF ends a line begun before the window; those after it, lines begun in it.
      uint64_t nThrough = nFeeds ^ (nFeeds - 1);
      int nClass = (nText & nThrough) != 0 && m_nTextClass > m_nClass ? m_nTextClass : m_nClass;
      m_nCode += nClass == LINE_CODE;
      m_nComment += nClass == LINE_COMMENT;
      m_nBlank += nClass == LINE_BLANK;
      nLine = ~nThrough;
      m_pText = nullptr;
      m_nClass = LINE_BLANK;
      uint64_t nLast = nFeeds;
      for (nFeeds &= nFeeds - 1; nFeeds != 0; nFeeds &= nFeeds - 1) {
        nThrough = nFeeds ^ (nFeeds - 1);
        m_nTextLines += (nText & nLine & nThrough) != 0;
        m_nOtherLines += 1;
        nLine = ~nThrough;
        nLast = nFeeds;
      }
      m_pLineStart = p + __builtin_ctzll(nLast) + 1;
    }
    uint64_t nTextHere = nText & nLine & nBefore;
    if (nTextHere != 0 && m_pText == nullptr) {
      m_pText = p + __builtin_ctzll(nTextHere);
      if (m_nTextClass > m_nClass) m_nClass = m_nTextClass;
    }
    if (nStops != 0) m_pStop = p + __builtin_ctzll(nStops);
  }

  void GiveBack(CLineClassifier::CPlainRun& run, const unsigned char* p) const {
    run.m_anLines[LINE_CODE] = m_nCode;
    run.m_anLines[LINE_COMMENT] = m_nComment;
    run.m_anLines[LINE_BLANK] = m_nBlank;
    // A line begun and ended in one window is blank, or of the text's class.
    run.m_anLines[m_nTextClass] += m_nTextLines;
    run.m_anLines[LINE_BLANK] += m_nOtherLines - m_nTextLines;
    run.m_pLineStart = m_pLineStart;
    run.m_pText = m_pText;
    run.m_pStop = m_pStop != nullptr ? m_pStop : p;
  }

  int m_nClass;
  int m_nTextClass;
  LONGLONG m_nCode = 0;                // lines ended by a window's first LF, by class
  LONGLONG m_nComment = 0;
  LONGLONG m_nBlank = 0;
  LONGLONG m_nTextLines = 0;           // of the lines begun and ended in one window: with text
  LONGLONG m_nOtherLines = 0;          // and all of them
  const unsigned char* m_pLineStart;
  const unsigned char* m_pText;
  const unsigned char* m_pStop;
};

template <int N, bool PAIR>
void TakePlainLinesOf(const unsigned char (*pNeedles)[16], int nNeedles, const unsigned char* p,
                      const unsigned char* pEnd, CLineClassifier::CPlainRun& run) {
  CWindowRun window(run);
#ifdef __SSE2__
  const __m128i lineFeed = _mm_set1_epi8(LF);
  const __m128i pair = _mm_set1_epi8(static_cast<char>(run.m_chPair));
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i shift = _mm_set1_epi8(0x77);
  const __m128i controls = _mm_set1_epi8(-0x80 + 5);
  for (; pEnd - p >= 64 && window.m_pStop == nullptr; p += 64) {
    uint64_t nStops = 0, nLineFeeds = 0, nText = 0, nPairs = 0;
#pragma GCC unroll 4
    for (int i = 0; i < 64; i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      __m128i stops = _mm_setzero_si128();
#pragma GCC unroll 8
      for (int k = 0; k < (N > 0 ? N : nNeedles); ++k) {
        stops = _mm_or_si128(stops, _mm_cmpeq_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(pNeedles[k]))));
      }
      __m128i white = _mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmplt_epi8(_mm_add_epi8(v, shift), controls));
      nStops |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(stops))) << i;
      nLineFeeds |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lineFeed)))) << i;
      nText |= static_cast<uint64_t>(~static_cast<unsigned>(_mm_movemask_epi8(white)) & 0xFFFF) << i;
      if (PAIR) nPairs |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, pair)))) << i;
    }
    nStops &= ~nLineFeeds;
    if (PAIR) nStops &= (nPairs >> 1) | (uint64_t(1) << 63);
    window.Take(nStops, nLineFeeds, nText, p);
  }
#else
  for (; pEnd - p >= 64 && window.m_pStop == nullptr; p += 64) {
    uint64_t nStops = 0, nLineFeeds = 0, nText = 0, nPairs = 0;
    for (int i = 0; i < 64; ++i) {
      for (int k = 0; k < nNeedles; ++k) {
        if (p[i] == pNeedles[k][0]) nStops |= uint64_t(1) << i;
      }
      if (p[i] == LF) nLineFeeds |= uint64_t(1) << i;
      if (!IsWhite(p[i])) nText |= uint64_t(1) << i;
      if (p[i] == run.m_chPair) nPairs |= uint64_t(1) << i;
    }
    nStops &= ~nLineFeeds;
    if (PAIR) nStops &= (nPairs >> 1) | (uint64_t(1) << 63);
    window.Take(nStops, nLineFeeds, nText, p);
  }
#endif
  window.GiveBack(run, p);
}

#ifdef __SSE2__
template <int N, bool PAIR>
__attribute__((target("avx2"))) void TakePlainLinesOfAvx2(const unsigned char (*pNeedles)[16], int nNeedles,
                                                          const unsigned char* p, const unsigned char* pEnd,
                                                          CLineClassifier::CPlainRun& run) {
  CWindowRun window(run);
  const __m256i lineFeed = _mm256_set1_epi8(LF);
  const __m256i pair = _mm256_set1_epi8(static_cast<char>(run.m_chPair));
  const __m256i space = _mm256_set1_epi8(' ');
  const __m256i shift = _mm256_set1_epi8(0x77);
  const __m256i controls = _mm256_set1_epi8(-0x80 + 5);
  __m256i needles[N > 0 ? N : 1];
  for (int k = 0; k < N; ++k) needles[k] = _mm256_set1_epi8(static_cast<char>(pNeedles[k][0]));
  for (; pEnd - p >= 64 && window.m_pStop == nullptr; p += 64) {
    uint64_t nStops = 0, nLineFeeds = 0, nText = 0, nPairs = 0;
#pragma GCC unroll 2
    for (int i = 0; i < 64; i += 32) {
      __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      __m256i stops = _mm256_setzero_si256();
#pragma GCC unroll 8
      for (int k = 0; k < (N > 0 ? N : nNeedles); ++k) {
        __m256i needle = N > 0 ? needles[k] : _mm256_set1_epi8(static_cast<char>(pNeedles[k][0]));
        stops = _mm256_or_si256(stops, _mm256_cmpeq_epi8(v, needle));
      }
      __m256i white = _mm256_or_si256(_mm256_cmpeq_epi8(v, space), _mm256_cmpgt_epi8(controls, _mm256_add_epi8(v, shift)));
      nStops |= static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(stops))) << i;
      nLineFeeds |= static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lineFeed)))) << i;
      nText |= static_cast<uint64_t>(~static_cast<unsigned>(_mm256_movemask_epi8(white))) << i;
      if (PAIR) nPairs |= static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, pair)))) << i;
    }
    nStops &= ~nLineFeeds;
    if (PAIR) nStops &= (nPairs >> 1) | (uint64_t(1) << 63);
    window.Take(nStops, nLineFeeds, nText, p);
  }
  window.GiveBack(run, p);
}
#define PLAIN_LINES_OF(N) (HAS_AVX2 ? TakePlainLinesOfAvx2<N, PAIR> : TakePlainLinesOf<N, PAIR>)
#else
#define PLAIN_LINES_OF(N) TakePlainLinesOf<N, PAIR>
#endif

template <bool PAIR>
CLineClassifier::PLAIN_FN ChoosePlainLines(int nNeedles) {
  switch (nNeedles) {
    case 1: return PLAIN_LINES_OF(1);
    case 2: return PLAIN_LINES_OF(2);
    case 3: return PLAIN_LINES_OF(3);
    case 4: return PLAIN_LINES_OF(4);
    case 5: return PLAIN_LINES_OF(5);
    case 6: return PLAIN_LINES_OF(6);
    default: return PLAIN_LINES_OF(0);
  }
}

}  // namespace

void CLineClassifier::CByteSet::Add(unsigned char c) {
  if (Has(c) || m_nCount == MAX_BYTES) return;
  m_anBits[c >> 5] |= 1u << (c & 31);
  std::memset(m_abNeedles[m_nCount++], c, 16);
  m_pfnFind = ChooseFindStop<false>(m_nCount);
  m_pfnFindText = ChooseFindStop<true>(m_nCount);
  m_pfnPlainLines = ChoosePlainLines<false>(m_nCount);
}

// The first byte of set in [p, pEnd), which holds one (the LF at its end). ppText nullptr: what
// the line holds is settled, so runs are not looked at for text.
const unsigned char* CLineClassifier::FindStop(const CByteSet& set, const unsigned char* p, const unsigned char* pEnd,
                                               const unsigned char** ppText) {
  if (ppText == nullptr) return set.m_pfnFind(set.m_abNeedles, set.m_nCount, p, pEnd, nullptr);
  return set.m_pfnFindText(set.m_abNeedles, set.m_nCount, p, pEnd, ppText);
}


// What a line's first bytes decide: a byte order mark is passed over and a #! first line is a comment; the end of a heredoc or a doc block, a string that a comment
// line shows was misread, and the line hooks (POD, =begin, fixed form).
const unsigned char* CLineClassifier::StartLine(const unsigned char* p, const unsigned char* pEnd) {
  if (m_bFirstLine) {
    m_bFirstLine = FALSE;
    if (p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) p += 3;  // a byte order mark is no text
    if (p[0] == '#' && p[1] == '!' && p[2] != '[') {  // a #! line names the interpreter; #![...] is Rust's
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
        BOOL bDoc = m_nLineHooks > 0 && p[0] == '=' && p[1] >= 'a' && p[1] <= 'z';  // POD, =begin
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
    const unsigned char* pNext = (this->*pfnHook)(p, pEnd);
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
    const unsigned char* pNext = (this->*pfnHook)(p, pEnd);
    if (pNext != nullptr) return pNext;
  }
  if (nRole & ROLE_FORM) {
    const unsigned char* pNext = TryFormAt(p);
    if (pNext != nullptr) return pNext;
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

const unsigned char* CLineClassifier::TryBlockCommentAt(const unsigned char* p) {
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

BOOL CLineClassifier::IsLineCommentAt(const unsigned char* p) const {
  if (m_pSyntax->m_pszNotComment != nullptr && StartsWith(p, m_pSyntax->m_pszNotComment)) return FALSE;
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
  m_bLineText = TRUE;
  if (size_t nClose = MatchedLength(p, m_pBlock->m_pszClose)) {
    if (--m_nCommentDepth == 0) m_nState = IN_CODE;
    return p + nClose;
  }
  if (size_t nOpen = m_pBlock->m_bNests ? MatchedLength(p, m_pBlock->m_pszOpen) : 0) {
    ++m_nCommentDepth;
    return p + nOpen;
  }
  return p + 1;
}

const unsigned char* CLineClassifier::TakeInString(const unsigned char* p) {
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

// The LF ends what a line end ends, before the line is counted.
void CLineClassifier::TakeLineFeed() {
  if (m_nState == IN_STRING && !m_quote.m_bMultiLine && !m_bContinued) {
    m_nHoles = 0;
    CloseString();  // unterminated
  }
  if (m_nState == IN_CODE && m_bAfterDocstring) ResolveDocstring(TRUE);
  if (m_nState == IN_CODE && m_bPython && m_nBrackets == 0 && !m_bContinued) m_bStatementStart = TRUE;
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
  m_pLineStart = pNext;
  m_pLineCode = m_pStatementCode = nullptr;
}

// ---- Strings of the table ----

// p is at a byte that opens one of the language's string forms: the position after the opening,
// or nullptr when none opens here.
const unsigned char* CLineClassifier::TryFormAt(const unsigned char* p) {
  for (const CStringForm& form : m_pSyntax->m_aStrings) {
    if (form.m_pszOpen == nullptr) break;
    size_t nOpen = MatchedLength(p, form.m_pszOpen);
    if (nOpen == 0) continue;
    if ((form.m_nFlags & FORM_WORD_START) && p > m_pLineStart && IsWordChar(p[-1])) continue;
    if (form.m_nFlags & FORM_CHAR) return TryCharAt(p, form);
    CQuote quote = CQuote();
    quote.m_nClose = static_cast<int>(std::strlen(form.m_pszClose));
    std::memcpy(quote.m_abClose, form.m_pszClose, static_cast<size_t>(quote.m_nClose));
    quote.m_chEscape = static_cast<unsigned char>(form.m_chEscape);
    quote.m_bMultiLine = (form.m_nFlags & FORM_MULTILINE) != 0;
    // A quote that ends its line opens a string meant to span lines.
    const unsigned char* pAfter = p + nOpen;
    quote.m_bBounded = quote.m_bMultiLine && (form.m_nFlags & FORM_BOUNDED) != 0 && !IsLineEnd(pAfter);
    quote.m_bDoubling = (form.m_nFlags & FORM_DOUBLING) != 0;
    quote.m_chHole = (form.m_nFlags & FORM_HOLE_DOLLAR) ? '$' : (form.m_nFlags & FORM_HOLE_BRACE) ? '{' : 0;
    if (quote.m_chHole == 0 && (form.m_nFlags & FORM_HOLE_HASH)) quote.m_chHole = '#';
    return OpenString(p, static_cast<int>(nOpen), quote);
  }
  return nullptr;
}

// 'x', '\n', 'é' are characters; 'a in Rust is a lifetime, 1'000 in C++ a digit separator, and an
// apostrophe in a #error line nothing: those quotes open no string.
const unsigned char* CLineClassifier::TryCharAt(const unsigned char* p, const CStringForm& form) {
  const unsigned char* pWord = WordBefore(p);
  if (pWord < p && !IsOneOf(pWord, p, CHAR_PREFIXES, FALSE)) return nullptr;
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

// An operand may start at p: nothing before it on the line, an operator or an opening bracket, or
// a word such as return after which an operand comes.
BOOL CLineClassifier::OperandMayFollow(const unsigned char* p) const {
  const unsigned char* pBefore = CodeBefore(p);
  if (pBefore == nullptr) return TRUE;
  if (IsWordChar(*pBefore)) return IsOneOf(WordBefore(pBefore + 1), pBefore + 1, OPERAND_WORDS, FALSE);
  return std::strchr("(,=:[!&|?{};~+-*%<>^", *pBefore) != nullptr;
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

// ---- The hooks ----

// Python: any quote opens a string, after any prefix; brackets, ; and a final backslash shape
// the statements that tell a docstring.
const unsigned char* CLineClassifier::PythonAt(const unsigned char* p, const unsigned char*) {
  unsigned char c = *p;
  if (c == '"' || c == '\'') return TryPythonStringAt(p);
  if (c == ';') {
    if (m_bAfterDocstring) ResolveDocstring(TRUE);
    if (m_nBrackets == 0) m_bStatementStart = TRUE;
    return p + 1;  // a separator, no code of its own
  }
  if (c == '(' || c == '[' || c == '{') ++m_nBrackets;
  if ((c == ')' || c == ']' || c == '}') && m_nBrackets > 0) --m_nBrackets;
  if (c == '\\' && IsLineEnd(p + 1)) m_bContinued = TRUE;
  return nullptr;
}

// One that starts a statement may be a docstring; its lines wait for what follows it on its last line.
const unsigned char* CLineClassifier::TryPythonStringAt(const unsigned char* p) {
  const unsigned char* pWord = WordBefore(p);
  BOOL bPrefix = pWord < p && IsOneOf(pWord, p, PYTHON_PREFIXES, TRUE);
  BOOL bStatement = pWord == p ? m_bStatementStart : bPrefix && m_pStatementCode == pWord;
  CQuote quote = CQuote();
  quote.m_abClose[0] = *p;
  quote.m_nClose = 1;
  quote.m_chEscape = '\\';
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
const unsigned char* CLineClassifier::CppRawAt(const unsigned char* p, const unsigned char*) {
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
const unsigned char* CLineClassifier::RustRawAt(const unsigned char* p, const unsigned char*) {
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

// A line __END__ (or __DATA__): the lines after it are data, read as text.
const unsigned char* CLineClassifier::EndMarkerAt(const unsigned char* p, const char* const* apszMarkers) {
  if (m_nState != IN_CODE || *p != '_') return nullptr;
  const unsigned char* pWord = p;
  while (IsWordChar(*pWord)) ++pWord;
  const unsigned char* pRest = pWord;
  while (*pRest != LF && IsWhite(*pRest)) ++pRest;
  if (*pRest != LF || !IsOneOf(p, pWord, apszMarkers, FALSE)) return nullptr;
  MarkCode(p);
  m_nState = IN_DATA;
  return pWord;
}

// Perl: a line that begins with = and a letter starts POD, which =cut ends; both are comment,
// after __END__ and __DATA__ too.
const unsigned char* CLineClassifier::PodLineAt(const unsigned char* p, const unsigned char*) {
  if (p[0] == '=' && ((p[1] >= 'a' && p[1] <= 'z') || (p[1] >= 'A' && p[1] <= 'Z'))) {
    if (m_nState != IN_CODE && m_nState != IN_DATA) return nullptr;
    static const unsigned char CUT[] = {'=', 'c', 'u', 't'};
    EnterLineState(IN_DOC, CUT, 4, FALSE);
    m_bDocEndsWithLine = StartsWith(p, CUT, 4) && !IsWordChar(p[4]);
    return p;
  }
  return EndMarkerAt(p, PERL_END_MARKERS);
}

// Ruby: =begin to =end at a line's start is comment.
const unsigned char* CLineClassifier::RubyDocLineAt(const unsigned char* p, const unsigned char*) {
  static const unsigned char BEGIN[] = {'=', 'b', 'e', 'g', 'i', 'n'};
  static const unsigned char END[] = {'=', 'e', 'n', 'd'};
  if (m_nState == IN_CODE && StartsWith(p, BEGIN, 6) && !IsWordChar(p[6])) {
    EnterLineState(IN_DOC, END, 4, FALSE);
    return p;
  }
  return EndMarkerAt(p, RUBY_END_MARKERS);
}

// Ruby: %q(...), %w[...], %r|...|, %i<...>, and a bare %(...) where an operand stands.
const unsigned char* CLineClassifier::PercentAt(const unsigned char* p, const unsigned char*) {
  const unsigned char* pDelimiter = p + 1;
  if (std::strchr("qQwWiIrsx", *pDelimiter) != nullptr && *pDelimiter != '\0') {
    if (p > m_pLineStart && (IsWordChar(p[-1]) || p[-1] == ')')) return nullptr;
    ++pDelimiter;
  } else if (!OperandMayFollow(p)) {
    return nullptr;
  }
  unsigned char d = *pDelimiter;
  if (d == LF || IsWhite(d) || IsWordChar(d) || d == '=' || d >= 0x80) return nullptr;
  if (pDelimiter == p + 1 && std::strchr("([{<|!/^", d) == nullptr) return nullptr;
  CQuote quote = CQuote();
  quote.m_abClose[0] = d;
  quote.m_nClose = 1;
  quote.m_chEscape = '\\';
  quote.m_bMultiLine = TRUE;
  quote.m_chHole = pDelimiter[-1] == 'q' || pDelimiter[-1] == 'w' || pDelimiter[-1] == 'i' ? 0 : '#';
  if (ClosingBracket(d) != 0) OpenBracketed(d, quote);
  return OpenString(p, static_cast<int>(pDelimiter + 1 - p), quote);
}

// Ruby: ?c, ?", ?\n are characters where an operand stands; elsewhere ? is the conditional.
const unsigned char* CLineClassifier::CharQuestionAt(const unsigned char* p, const unsigned char*) {
  if (IsLineEnd(p + 1) || IsWhite(p[1]) || !OperandMayFollow(p)) return nullptr;
  if (p[1] == '\\') {
    MarkCode(p);
    return IsLineEnd(p + 2) ? p + 2 : p + 3;
  }
  if (IsWordChar(p[1]) && IsWordChar(p[2])) return nullptr;
  MarkCode(p);
  return p + 2;
}

// $' $" $` name variables (the match's after and before, the list separator).
const unsigned char* CLineClassifier::PunctVariableAt(const unsigned char* p, const unsigned char*) {
  if (p[1] != '\'' && p[1] != '"' && p[1] != '`') return nullptr;
  MarkCode(p);
  return p + 2;
}

// Shell: a backslash outside quotes takes the next character (it\'s), or goes on over the line end.
const unsigned char* CLineClassifier::BackslashAt(const unsigned char* p, const unsigned char*) {
  MarkCode(p);
  if (IsLineEnd(p + 1)) {
    m_bContinued = TRUE;
    return p + 1;
  }
  return p + 2;
}

// <<TAG, <<-TAG, <<~TAG, <<'TAG', <<"TAG", << TAG (shell), <<<TAG (PHP): the lines after this one
// up to the line TAG are a string. 1 << 2, x<<y and <<< "$x" name no tag.
const unsigned char* CLineClassifier::HeredocAt(const unsigned char* p, const unsigned char*) {
  if (p[1] != '<' || m_nHeredocs == MAX_HEREDOCS) return nullptr;
  if (p > m_pLineStart && (IsWordChar(p[-1]) || p[-1] == ')')) return nullptr;  // x<<y, class<<self: a shift
  const unsigned char* pc = p + 2;
  BOOL bTriple = *pc == '<';
  if (bTriple) ++pc;
  BOOL bIndented = bTriple;
  if (*pc == '~' || *pc == '-') {
    bIndented = TRUE;
    ++pc;
  }
  if (*pc == ' ' && !bTriple && !m_pSyntax->m_bCommentAtWordStart) return nullptr;  // only shell's may space
  while (*pc == ' ' && !bTriple) ++pc;
  unsigned char chQuote = 0;
  if (*pc == '\'' || *pc == '"' || *pc == '\\') chQuote = *pc++;
  const unsigned char* pTag = pc;
  BOOL bQuoted = chQuote == '\'' || chQuote == '"';
  if (!bQuoted && !((*pc >= 'A' && *pc <= 'Z') || (*pc >= 'a' && *pc <= 'z') || *pc == '_')) return nullptr;
  if (bQuoted) {
    while (*pc != chQuote && *pc != LF) ++pc;  // a quoted tag may hold any character: <<-'end;', <<'=cut'
    if (*pc != chQuote || pc == pTag) return nullptr;
  } else {
    while (IsWordChar(*pc)) ++pc;
  }
  int nTag = static_cast<int>(pc - pTag);
  if (nTag > MAX_TAG) return nullptr;
  for (const unsigned char* pt = pTag; pt < pc; ++pt) {
    if (*pt == '$' || (bTriple && !IsWordChar(*pt))) return nullptr;  // <<<"$x" is a string
  }
  if (bQuoted) ++pc;
  if (bTriple) {
    const unsigned char* pRest = pc;
    while (*pRest != LF && IsWhite(*pRest)) ++pRest;
    if (*pRest != LF) return nullptr;
  }
  MarkCode(p);
  EnterLineState(IN_HEREDOC, pTag, nTag, bIndented);
  return pc;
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

// /.../ where an operand may stand, closed on its line (a division otherwise), with its escapes
// and [classes].
const unsigned char* CLineClassifier::RegexAt(const unsigned char* p, const unsigned char*) {
  if (!OperandMayFollow(p)) return nullptr;
  return RegexOnLineAt(p);
}

// Ruby's and Perl's: one not closed on its line goes on over lines (the x flag), with #{code} in Ruby.
const unsigned char* CLineClassifier::SpanningRegexAt(const unsigned char* p, const unsigned char*) {
  if (!OperandMayFollow(p)) return nullptr;
  const unsigned char* pNext = RegexOnLineAt(p);
  const unsigned char* pBefore = CodeBefore(p);
  if (pNext != nullptr || p[1] == ' ' || p[1] == '=' || (pBefore != nullptr && *pBefore == ':')) return pNext;
  CQuote quote = CQuote();
  quote.m_abClose[0] = '/';
  quote.m_nClose = 1;
  quote.m_chEscape = '\\';
  quote.m_bMultiLine = TRUE;
  quote.m_chHole = m_pSyntax->m_aStrings[0].m_nFlags & FORM_HOLE_HASH ? '#' : 0;
  return OpenString(p, 1, quote);
}

const unsigned char* CLineClassifier::RegexOnLineAt(const unsigned char* p) {
  BOOL bClass = FALSE;
  for (const unsigned char* pc = p + 1; *pc != LF; ++pc) {
    if (*pc == '\\') {
      if (pc[1] == LF) return nullptr;
      ++pc;
    } else if (*pc == '[') {
      bClass = TRUE;
    } else if (*pc == ']') {
      bClass = FALSE;
    } else if (*pc == '/' && !bClass) {
      MarkCode(p);
      return pc + 1;
    }
  }
  return nullptr;
}

// Perl: q qq qw qr m s tr y before a delimiter quote; s, tr and y have two parts. Only where an
// operator or white space stands before it: $s, ->m, /x/s, y => 1 and s::x are left alone.
const unsigned char* CLineClassifier::PerlQuoteAt(const unsigned char* p, const unsigned char*) {
  if (p > m_pLineStart && !IsWhite(p[-1]) && std::strchr("(,;=~!{[|&?", p[-1]) == nullptr) return nullptr;
  const unsigned char* pWord = p;
  while (IsWordChar(*pWord)) ++pWord;
  if (!IsOneOf(p, pWord, PERL_QUOTE_WORDS, FALSE)) return nullptr;
  const unsigned char* pDelimiter = pWord;
  while (*pDelimiter == ' ' || *pDelimiter == '\t') ++pDelimiter;
  unsigned char d = *pDelimiter;
  if (d == LF || IsWhite(d) || IsWordChar(d) || d >= 0x80 || std::strchr(")]}>=-", d) != nullptr) return nullptr;
  if (d == '#' && pDelimiter > pWord) return nullptr;  // q #...: a comment
  if (d == ':' && pDelimiter[1] == ':') return nullptr;
  BOOL bTwoParts = p[0] == 's' || p[0] == 'y' || (p[0] == 't' && p[1] == 'r');
  CQuote quote = CQuote();
  quote.m_abClose[0] = d;
  quote.m_nClose = 1;
  quote.m_chEscape = '\\';
  quote.m_bMultiLine = TRUE;
  quote.m_nParts = bTwoParts ? 1 : 0;
  if (ClosingBracket(d) != 0) OpenBracketed(d, quote);
  MarkCode(p);
  return OpenString(p, static_cast<int>(pDelimiter + 1 - p), quote);
}

// Fortran's fixed form: C, c, * or ! in the first column makes the line a comment.
const unsigned char* CLineClassifier::FixedFormLineAt(const unsigned char* p, const unsigned char* pEnd) {
  if (m_nState != IN_CODE || std::strchr("Cc*!dD", *p) == nullptr || *p == '\0') return nullptr;
  MarkComment();
  return static_cast<const unsigned char*>(std::memchr(p, LF, static_cast<size_t>(pEnd - p)));
}

// ---- What a line holds ----

void CLineClassifier::MarkText(const unsigned char* p) {
  if (m_nState == IN_BLOCK_COMMENT || m_nState == IN_DOC) {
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
