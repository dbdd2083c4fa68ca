#include "lines/StopSearch.h"

#include "lines/CpuFeatures.h"
#include "lines/LineText.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

// Between the bytes a state stops at, runs are only looked at for text other than white space.
// Few stops are compared one by one, with the needles in registers; more, where the processor
// shuffles bytes, are looked up in a nibble table, two shuffles for any number of them.

void CStopBytes::Clear() {
  m_nCount = 0;
  m_bNibbles = FALSE;
  m_bWordStarts = FALSE;
}

void CStopBytes::Add(unsigned char c) {
  if (m_nCount == MAX_BYTES) return;
  std::memset(m_abNeedles[m_nCount++], c, 16);
  for (int k = m_nCount; k < Padded(m_nCount); ++k) std::memcpy(m_abNeedles[k], m_abNeedles[0], 16);
  // A string's few stops are compared: only a bigger set is worth the table.
  if (m_nCount > CStopSearch::MAX_FIXED) BuildNibbles();
}

int CStopBytes::Padded(int nCount) {
  return nCount <= CStopSearch::MAX_FIXED ? nCount : (nCount + 3) & ~3;
}

// High nibbles with the same set of low nibbles form a group, which gets a bit of its own.
void CStopBytes::BuildNibbles() {
  unsigned anLows[16] = {};
  for (int k = 0; k < m_nCount; ++k) anLows[m_abNeedles[k][0] >> 4] |= 1u << (m_abNeedles[k][0] & 15);
  std::memset(m_abByLow, 0, sizeof(m_abByLow));
  std::memset(m_abByHigh, 0, sizeof(m_abByHigh));
  unsigned anGroupLows[8];
  int nGroups = 0;
  m_bNibbles = TRUE;
  for (int nHigh = 0; nHigh < 16; ++nHigh) {
    if (anLows[nHigh] == 0) continue;
    int nGroup = 0;
    while (nGroup < nGroups && anGroupLows[nGroup] != anLows[nHigh]) ++nGroup;
    if (nGroup == 8) {
      m_bNibbles = FALSE;
      return;
    }
    if (nGroup == nGroups) anGroupLows[nGroups++] = anLows[nHigh];
    m_abByHigh[nHigh] = static_cast<unsigned char>(1u << nGroup);
    for (int nLow = 0; nLow < 16; ++nLow) {
      if ((anLows[nHigh] >> nLow) & 1) m_abByLow[nLow] |= static_cast<unsigned char>(1u << nGroup);
    }
  }
}

const CSearchRow& CStopSearch::For(const CStopBytes& stops) const {
  if (stops.m_bNibbles && stops.m_bWordStarts && m_pWordNibbles != nullptr) return *m_pWordNibbles;
  if (stops.m_bNibbles && m_pNibbles != nullptr) return *m_pNibbles;
  int nPadded = CStopBytes::Padded(stops.m_nCount);
  return m_aCompare[nPadded <= MAX_FIXED ? nPadded - 1 : MAX_FIXED + (nPadded - 8) / 4];
}

namespace {

using namespace line_text;

// The first stop in [p, pEnd), which holds one, a byte at a time.
template <bool TEXT>
const unsigned char* FindStopByBytes(const CStopBytes& stops, const unsigned char* p, const unsigned char** ppText) {
  for (;; ++p) {
    for (int k = 0; k < stops.m_nCount; ++k) {
      if (*p == stops.m_abNeedles[k][0]) return p;
    }
    if (TEXT && *ppText == nullptr && !IsWhite(*p)) *ppText = p;
  }
}

#ifdef __SSE2__
// The bits of the bytes of v that are text: white space is ' ', or 0x09 to 0x0D, which adding
// 0x77 turns into the five lowest signed bytes.
inline unsigned TextBits(__m128i v) {
  __m128i white = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                               _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x77)), _mm_set1_epi8(-0x80 + 5)));
  return ~static_cast<unsigned>(_mm_movemask_epi8(white)) & 0xFFFF;
}

__attribute__((target("avx2"), always_inline)) inline unsigned TextBits(__m256i v) {
  __m256i white = _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')),
                                  _mm256_cmpgt_epi8(_mm256_set1_epi8(-0x80 + 5), _mm256_add_epi8(v, _mm256_set1_epi8(0x77))));
  return ~static_cast<unsigned>(_mm256_movemask_epi8(white));
}

// The bits of the bytes of v that the nibble table calls stops.
__attribute__((target("ssse3"), always_inline)) inline unsigned NibbleStopBits(__m128i v, __m128i byLow, __m128i byHigh) {
  const __m128i low4 = _mm_set1_epi8(0x0F);
  __m128i low = _mm_shuffle_epi8(byLow, _mm_and_si128(v, low4));
  __m128i high = _mm_shuffle_epi8(byHigh, _mm_and_si128(_mm_srli_epi16(v, 4), low4));
  __m128i none = _mm_cmpeq_epi8(_mm_and_si128(low, high), _mm_setzero_si128());
  return ~static_cast<unsigned>(_mm_movemask_epi8(none)) & 0xFFFF;
}

__attribute__((target("avx2"), always_inline)) inline unsigned NibbleStopBits(__m256i v, __m256i byLow, __m256i byHigh) {
  const __m256i low4 = _mm256_set1_epi8(0x0F);
  __m256i low = _mm256_shuffle_epi8(byLow, _mm256_and_si256(v, low4));
  __m256i high = _mm256_shuffle_epi8(byHigh, _mm256_and_si256(_mm256_srli_epi16(v, 4), low4));
  __m256i none = _mm256_cmpeq_epi8(_mm256_and_si256(low, high), _mm256_setzero_si256());
  return ~static_cast<unsigned>(_mm256_movemask_epi8(none));
}

// The word characters, 0-9 A-Z _ a-z, as a nibble table: four groups of high nibbles, 3, 4 and 6,
// 5, and 7, each with its low nibbles.
alignas(16) const unsigned char WORD_BY_LOW[16] = {0x0D, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F,
                                                   0x0F, 0x0F, 0x0E, 0x02, 0x02, 0x02, 0x02, 0x06};
alignas(16) const unsigned char WORD_BY_HIGH[16] = {0, 0, 0, 0x01, 0x02, 0x04, 0x02, 0x08, 0, 0, 0, 0, 0, 0, 0, 0};

// Where a step that holds the stops nStops and the text nText ends the search: at its first stop,
// after noting the first text before it; nullptr when it holds no stop.
template <bool TEXT>
inline const unsigned char* TakeStep(unsigned nStops, unsigned nText, const unsigned char* p, const unsigned char** ppText) {
  if (TEXT && *ppText == nullptr) {
    if (nStops != 0) nText &= (nStops & (0u - nStops)) - 1;
    if (nText != 0) *ppText = p + __builtin_ctz(nText);
  }
  return nStops != 0 ? p + __builtin_ctz(nStops) : nullptr;
}
#endif

// The first of N needles in [p, pEnd), which holds one; with TEXT, *ppText the first character
// before it that is not white space, or unchanged when there is none.
template <int N, bool TEXT>
const unsigned char* FindStopOf(const CStopBytes& stops, const unsigned char* p, const unsigned char* pEnd,
                                const unsigned char** ppText) {
#ifdef __SSE2__
  __m128i needles[N];
  for (int k = 0; k < N; ++k) needles[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stops.m_abNeedles[k]));
  for (; pEnd - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i match = _mm_cmpeq_epi8(v, needles[0]);
    for (int k = 1; k < N; ++k) match = _mm_or_si128(match, _mm_cmpeq_epi8(v, needles[k]));
    unsigned nStops = static_cast<unsigned>(_mm_movemask_epi8(match));
    const unsigned char* pStop = TakeStep<TEXT>(nStops, TEXT ? TextBits(v) : 0, p, ppText);
    if (pStop != nullptr) return pStop;
  }
#endif
  return FindStopByBytes<TEXT>(stops, p, ppText);
}

#ifdef __SSE2__
// The same search by the nibble table, 16 bytes a step.
// With WORDS, a stop that is a word character after a word character is passed over: nWordCarry
// tells whether the byte before p is one (0 where that is not known).
template <bool TEXT, bool WORDS>
__attribute__((target("ssse3"))) const unsigned char* FindStopByNibblesFrom(const CStopBytes& stops, const unsigned char* p,
                                                                            const unsigned char* pEnd,
                                                                            const unsigned char** ppText,
                                                                            unsigned nWordCarry) {
  const __m128i byLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stops.m_abByLow));
  const __m128i byHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stops.m_abByHigh));
  const __m128i wordByLow = _mm_load_si128(reinterpret_cast<const __m128i*>(WORD_BY_LOW));
  const __m128i wordByHigh = _mm_load_si128(reinterpret_cast<const __m128i*>(WORD_BY_HIGH));
  for (; pEnd - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned nStops = NibbleStopBits(v, byLow, byHigh);
    if (WORDS) {
      unsigned nWords = NibbleStopBits(v, wordByLow, wordByHigh);
      nStops &= ~(nWords & ((nWords << 1) | nWordCarry));
      nWordCarry = (nWords >> 15) & 1;
    }
    const unsigned char* pStop = TakeStep<TEXT>(nStops, TEXT ? TextBits(v) : 0, p, ppText);
    if (pStop != nullptr) return pStop;
  }
  return FindStopByBytes<TEXT>(stops, p, ppText);
}

template <bool TEXT>
__attribute__((target("ssse3"))) const unsigned char* FindStopByNibbles(const CStopBytes& stops, const unsigned char* p,
                                                                        const unsigned char* pEnd,
                                                                        const unsigned char** ppText) {
  return FindStopByNibblesFrom<TEXT, false>(stops, p, pEnd, ppText, 0);
}

template <bool TEXT>
__attribute__((target("ssse3"))) const unsigned char* FindStopByWordNibbles(const CStopBytes& stops, const unsigned char* p,
                                                                            const unsigned char* pEnd,
                                                                            const unsigned char** ppText) {
  return FindStopByNibblesFrom<TEXT, true>(stops, p, pEnd, ppText, 0);
}

// The search 32 bytes a step, on processors that have AVX2: by N needles, or by the nibble table
// (N == NIBBLES), passing over word stops inside words too (N == WORD_NIBBLES). The last bytes of a
// chunk go to the 16-byte one.
enum { NIBBLES = 0, WORD_NIBBLES = -1 };

// The stops among 32 bytes: by the nibble table, or by N needles compared one by one.
template <int N>
__attribute__((target("avx2"), always_inline)) inline unsigned StopBitsAvx2(__m256i v, const __m256i* needles,
                                                                             __m256i byLow, __m256i byHigh) {
  if constexpr (N <= NIBBLES) {
    return NibbleStopBits(v, byLow, byHigh);
  } else {
    __m256i match = _mm256_cmpeq_epi8(v, needles[0]);
    for (int k = 1; k < N; ++k) match = _mm256_or_si256(match, _mm256_cmpeq_epi8(v, needles[k]));
    return static_cast<unsigned>(_mm256_movemask_epi8(match));
  }
}

template <int N, bool TEXT>
__attribute__((target("avx2"))) const unsigned char* FindStopOfAvx2(const CStopBytes& stops, const unsigned char* p,
                                                                    const unsigned char* pEnd,
                                                                    const unsigned char** ppText) {
  __m256i needles[N > 0 ? N : 1];
  for (int k = 0; k < N; ++k) needles[k] = _mm256_set1_epi8(static_cast<char>(stops.m_abNeedles[k][0]));
  const __m256i byLow = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stops.m_abByLow)));
  const __m256i byHigh = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stops.m_abByHigh)));
  const __m256i wordByLow = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(WORD_BY_LOW)));
  const __m256i wordByHigh = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(WORD_BY_HIGH)));
  unsigned nWordCarry = 0;  // the byte before p counts as no word character
  for (; pEnd - p >= 32; p += 32) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    unsigned nStops = StopBitsAvx2<N>(v, needles, byLow, byHigh);
    if constexpr (N == WORD_NIBBLES) {
      unsigned nWords = NibbleStopBits(v, wordByLow, wordByHigh);
      nStops &= ~(nWords & ((nWords << 1) | nWordCarry));
      nWordCarry = nWords >> 31;
    }
    const unsigned char* pStop = TakeStep<TEXT>(nStops, TEXT ? TextBits(v) : 0, p, ppText);
    if (pStop != nullptr) return pStop;
  }
  if constexpr (N == WORD_NIBBLES) {
    return FindStopByNibblesFrom<TEXT, true>(stops, p, pEnd, ppText, nWordCarry);
  } else if constexpr (N == NIBBLES) {
    return FindStopByNibbles<TEXT>(stops, p, pEnd, ppText);
  } else {
    return FindStopOf<N, TEXT>(stops, p, pEnd, ppText);
  }
}
#endif

// The run's state kept in registers while windows are taken, and given back at the end.
struct CWindowRun {
  explicit CWindowRun(const CPlainRun& run)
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
      m_nCode += nClass == CPlainRun::LINE_CODE;
      m_nComment += nClass == CPlainRun::LINE_COMMENT;
      m_nBlank += nClass == CPlainRun::LINE_BLANK;
      nLine = ~nThrough;
      m_pText = nullptr;
      m_nClass = CPlainRun::LINE_BLANK;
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

  void GiveBack(CPlainRun& run, const unsigned char* p) const {
    run.m_anLines[CPlainRun::LINE_CODE] = m_nCode;
    run.m_anLines[CPlainRun::LINE_COMMENT] = m_nComment;
    run.m_anLines[CPlainRun::LINE_BLANK] = m_nBlank;
    // A line begun and ended in one window is blank, or of the text's class.
    run.m_anLines[m_nTextClass] += m_nTextLines;
    run.m_anLines[CPlainRun::LINE_BLANK] += m_nOtherLines - m_nTextLines;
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

// A 64-byte window's bits, put together from its 16- or 32-byte pieces.
struct CWindowBits {
  uint64_t m_nStops = 0, m_nLineFeeds = 0, m_nText = 0, m_nPairs = 0;

  // The stops that count: not the LFs, and with PAIR only those that the pair's byte follows (one
  // in the window's last byte always counts).
  template <bool PAIR>
  uint64_t Stops() const {
    uint64_t nStops = m_nStops & ~m_nLineFeeds;
    if (PAIR) nStops &= (m_nPairs >> 1) | (uint64_t(1) << 63);
    return nStops;
  }

#ifdef __SSE2__
  template <bool PAIR>
  void Put(int i, unsigned nStops, __m128i v, __m128i pair) {
    m_nStops |= static_cast<uint64_t>(nStops) << i;
    m_nLineFeeds |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(LF))))) << i;
    m_nText |= static_cast<uint64_t>(TextBits(v)) << i;
    if (PAIR) m_nPairs |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, pair)))) << i;
  }

  template <bool PAIR>
  __attribute__((target("avx2"), always_inline)) void Put(int i, unsigned nStops, __m256i v, __m256i pair) {
    m_nStops |= static_cast<uint64_t>(nStops) << i;
    m_nLineFeeds |= static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(LF))))) << i;
    m_nText |= static_cast<uint64_t>(TextBits(v)) << i;
    if (PAIR) m_nPairs |= static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, pair)))) << i;
  }
#endif
};

// Whole lines from p on, 64 bytes a step, up to the first stop other than LF or to where fewer than
// 64 bytes are left. A line with text is of run.m_nTextClass (code in code, comment in a comment)
// unless its start made it code already; a line without text keeps the class the line p is in had,
// or is blank. With PAIR, a stop counts only where run.m_chPair follows it (the */ of a comment,
// not the * that starts its lines); one in a window's last byte always counts.
template <int N, bool PAIR>
void TakePlainLinesOf(const CStopBytes& stops, const unsigned char* p, const unsigned char* pEnd, CPlainRun& run) {
  CWindowRun window(run);
#ifdef __SSE2__
  const __m128i pair = _mm_set1_epi8(static_cast<char>(run.m_chPair));
  __m128i needles[N];
  for (int k = 0; k < N; ++k) needles[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stops.m_abNeedles[k]));
  for (; pEnd - p >= 64 && window.m_pStop == nullptr; p += 64) {
    CWindowBits bits;
#pragma GCC unroll 4
    for (int i = 0; i < 64; i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      __m128i match = _mm_cmpeq_epi8(v, needles[0]);
      for (int k = 1; k < N; ++k) match = _mm_or_si128(match, _mm_cmpeq_epi8(v, needles[k]));
      bits.Put<PAIR>(i, static_cast<unsigned>(_mm_movemask_epi8(match)), v, pair);
    }
    window.Take(bits.Stops<PAIR>(), bits.m_nLineFeeds, bits.m_nText, p);
  }
#else
  for (; pEnd - p >= 64 && window.m_pStop == nullptr; p += 64) {
    CWindowBits bits;
    for (int i = 0; i < 64; ++i) {
      for (int k = 0; k < stops.m_nCount; ++k) {
        if (p[i] == stops.m_abNeedles[k][0]) bits.m_nStops |= uint64_t(1) << i;
      }
      if (p[i] == LF) bits.m_nLineFeeds |= uint64_t(1) << i;
      if (!IsWhite(p[i])) bits.m_nText |= uint64_t(1) << i;
      if (p[i] == run.m_chPair) bits.m_nPairs |= uint64_t(1) << i;
    }
    window.Take(bits.Stops<PAIR>(), bits.m_nLineFeeds, bits.m_nText, p);
  }
#endif
  window.GiveBack(run, p);
}

#ifdef __SSE2__
// The same by the nibble table, 16 bytes at a time.
template <bool PAIR>
__attribute__((target("ssse3"))) void TakePlainLinesByNibbles(const CStopBytes& stops, const unsigned char* p,
                                                              const unsigned char* pEnd, CPlainRun& run) {
  CWindowRun window(run);
  const __m128i pair = _mm_set1_epi8(static_cast<char>(run.m_chPair));
  const __m128i byLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stops.m_abByLow));
  const __m128i byHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stops.m_abByHigh));
  for (; pEnd - p >= 64 && window.m_pStop == nullptr; p += 64) {
    CWindowBits bits;
#pragma GCC unroll 4
    for (int i = 0; i < 64; i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      bits.Put<PAIR>(i, NibbleStopBits(v, byLow, byHigh), v, pair);
    }
    window.Take(bits.Stops<PAIR>(), bits.m_nLineFeeds, bits.m_nText, p);
  }
  window.GiveBack(run, p);
}

// The same 32 bytes at a time, by N needles or by the nibble table (N == NIBBLES).
template <int N, bool PAIR>
__attribute__((target("avx2"))) void TakePlainLinesOfAvx2(const CStopBytes& stops, const unsigned char* p,
                                                          const unsigned char* pEnd, CPlainRun& run) {
  CWindowRun window(run);
  const __m256i pair = _mm256_set1_epi8(static_cast<char>(run.m_chPair));
  static_assert(N >= NIBBLES, "lines are taken with every stop");
  __m256i needles[N > 0 ? N : 1];
  for (int k = 0; k < N; ++k) needles[k] = _mm256_set1_epi8(static_cast<char>(stops.m_abNeedles[k][0]));
  const __m256i byLow = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stops.m_abByLow)));
  const __m256i byHigh = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stops.m_abByHigh)));
  for (; pEnd - p >= 64 && window.m_pStop == nullptr; p += 64) {
    CWindowBits bits;
#pragma GCC unroll 2
    for (int i = 0; i < 64; i += 32) {
      __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      unsigned nStops = StopBitsAvx2<N>(v, needles, byLow, byHigh);
      bits.Put<PAIR>(i, nStops, v, pair);
    }
    window.Take(bits.Stops<PAIR>(), bits.m_nLineFeeds, bits.m_nText, p);
  }
  window.GiveBack(run, p);
}
#endif

// The rows of a search by compares: one for each count of needles, then for each padded count.
#define SEARCH_ROW(FIND, LINES, N) {FIND<N, false>, FIND<N, true>, LINES<N, false>, LINES<N, true>}
#define COMPARE_TABLE(FIND, LINES)                                                                          \
  {SEARCH_ROW(FIND, LINES, 1),  SEARCH_ROW(FIND, LINES, 2),  SEARCH_ROW(FIND, LINES, 3),  SEARCH_ROW(FIND, LINES, 4), \
   SEARCH_ROW(FIND, LINES, 5),  SEARCH_ROW(FIND, LINES, 6),  SEARCH_ROW(FIND, LINES, 8),  SEARCH_ROW(FIND, LINES, 12), \
   SEARCH_ROW(FIND, LINES, 16), SEARCH_ROW(FIND, LINES, 20), SEARCH_ROW(FIND, LINES, 24)}

const CStopSearch BASELINE = {"Baseline", COMPARE_TABLE(FindStopOf, TakePlainLinesOf), nullptr, nullptr};

#ifdef __SSE2__
const CSearchRow SSSE3_NIBBLES = {FindStopByNibbles<false>, FindStopByNibbles<true>, TakePlainLinesByNibbles<false>,
                                  TakePlainLinesByNibbles<true>};
// Whole lines are taken with every stop: only code with line hooks has word stops to pass over.
const CSearchRow SSSE3_WORD_NIBBLES = {FindStopByWordNibbles<false>, FindStopByWordNibbles<true>,
                                       TakePlainLinesByNibbles<false>, TakePlainLinesByNibbles<true>};
const CStopSearch SSSE3 = {"Ssse3", COMPARE_TABLE(FindStopOf, TakePlainLinesOf), &SSSE3_NIBBLES, &SSSE3_WORD_NIBBLES};

const CSearchRow AVX2_NIBBLES = SEARCH_ROW(FindStopOfAvx2, TakePlainLinesOfAvx2, NIBBLES);
const CSearchRow AVX2_WORD_NIBBLES = {FindStopOfAvx2<WORD_NIBBLES, false>, FindStopOfAvx2<WORD_NIBBLES, true>,
                                      TakePlainLinesOfAvx2<NIBBLES, false>, TakePlainLinesOfAvx2<NIBBLES, true>};
const CStopSearch AVX2 = {"Avx2", COMPARE_TABLE(FindStopOfAvx2, TakePlainLinesOfAvx2), &AVX2_NIBBLES, &AVX2_WORD_NIBBLES};
#endif

}  // namespace

std::vector<const CStopSearch*> CStopSearch::Runnable() {
  std::vector<const CStopSearch*> searches;
#ifdef __SSE2__
  if (CpuFeatures().m_bAvx2) searches.push_back(&AVX2);
  if (CpuFeatures().m_bSsse3) searches.push_back(&SSSE3);
#endif
  searches.push_back(&BASELINE);
  return searches;
}

const CStopSearch* CStopSearch::s_pSearch = CStopSearch::Runnable().front();
