#include "lines/StopSearch.h"

#include "lines/CpuFeatures.h"
#include "lines/LineText.h"

#include <cstdint>

#ifdef __SSE2__
#include <immintrin.h>
#endif

// Between the bytes a state stops at, runs are only looked at for text other than white space.

namespace {

using namespace line_text;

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

// Whole lines from p on, 64 bytes a step, up to the first stop other than LF or to where fewer than
// 64 bytes are left. A line with text is of run.m_nTextClass (code in code, comment in a comment)
// unless its start made it code already; a line without text keeps the class the line p is in had,
// or is blank. With PAIR, a stop counts only where run.m_chPair follows it (the */ of a comment,
// not the * that starts its lines); one in a window's last byte always counts.
template <int N, bool PAIR>
void TakePlainLinesOf(const unsigned char (*pNeedles)[16], int nNeedles, const unsigned char* p,
                      const unsigned char* pEnd, CPlainRun& run) {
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
                                                          CPlainRun& run) {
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
#endif


// A table's row: ANY for any number of needles, TEMPLATE for each fixed number.
#define STOP_ROW(ANY, TEMPLATE, SECOND)                                                                  \
  {ANY<0, SECOND>,      TEMPLATE<1, SECOND>, TEMPLATE<2, SECOND>, TEMPLATE<3, SECOND>, TEMPLATE<4, SECOND>, \
   TEMPLATE<5, SECOND>, TEMPLATE<6, SECOND>}

const CStopSearch BASELINE = {STOP_ROW(FindStopOf, FindStopOf, false), STOP_ROW(FindStopOf, FindStopOf, true),
                              STOP_ROW(TakePlainLinesOf, TakePlainLinesOf, false),
                              STOP_ROW(TakePlainLinesOf, TakePlainLinesOf, true)};

#ifdef __SSE2__
// The 32-byte search keeps its needles in registers: any number of them is the 16-byte one's.
const CStopSearch AVX2 = {STOP_ROW(FindStopOf, FindStopOfAvx2, false), STOP_ROW(FindStopOf, FindStopOfAvx2, true),
                          STOP_ROW(TakePlainLinesOfAvx2, TakePlainLinesOfAvx2, false),
                          STOP_ROW(TakePlainLinesOfAvx2, TakePlainLinesOfAvx2, true)};
#endif

const CStopSearch* ChooseStopSearch() {
#ifdef __SSE2__
  if (CpuFeatures().m_bAvx2) return &AVX2;
#endif
  return &BASELINE;
}

}  // namespace

const CStopSearch* CStopSearch::s_pSearch = ChooseStopSearch();
const CStopSearch* const CStopSearch::s_pBaseline = &BASELINE;
