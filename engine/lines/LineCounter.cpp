#include "lines/LineCounter.h"

#include "lines/CpuFeatures.h"
#include "lines/TextBytes.h"

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace {

using namespace text_bytes;
const unsigned PIECE = 128;         // the reader gathers a line in pieces of this many characters

#ifdef __SSE2__
// min(v, v ^ 0x1A) is 0 exactly in the bytes of v that are NUL or 0x1A: one test of the lowest such
// value over a whole block tells whether the block holds either.
inline __m128i SpecialLow(__m128i v) { return _mm_min_epu8(v, _mm_xor_si128(v, _mm_set1_epi8(CTRL_Z))); }

// Adds a 16-byte block's LFs to byte counters and lowers the block's special low.
inline void ScanBlock(const unsigned char* p, __m128i* pCounts, __m128i* pLow) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  *pCounts = _mm_sub_epi8(*pCounts, _mm_cmpeq_epi8(v, _mm_set1_epi8(LF)));
  *pLow = _mm_min_epu8(*pLow, SpecialLow(v));
}

// The two 64-bit sums of a _mm_sad_epu8, each well below 2^16 here.
inline size_t AddSums(__m128i sums) { return static_cast<size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4)); }

inline size_t SumCounts(__m128i counts) { return AddSums(_mm_sad_epu8(counts, _mm_setzero_si128())); }
#endif

// Finds the first NUL or 0x1A in p[0, n) and counts the LFs before it. Returns its position, or n.
size_t ScanToSpecialBaseline(const unsigned char* p, size_t n, size_t* pLineFeeds) {
  size_t i = 0;
  size_t lineFeeds = 0;
#ifdef __SSE2__
  // Blocks of steps of 64 bytes, with one test for a special byte at the block's end. A block that
  // holds one is left to the plain loop below, so blocks start at one step and double: a special
  // byte soon after the start (a NUL every few bytes of UTF-16) costs no long block twice. A step
  // adds up to 4 to a byte counter, so a block is at most 63 steps and summed before they overflow.
  for (size_t nMost = 1; n - i >= 64; nMost = nMost < 32 ? 2 * nMost : 63) {
    size_t steps = (n - i) / 64;
    if (steps > nMost) steps = nMost;
    __m128i counts = _mm_setzero_si128();
    __m128i low = _mm_set1_epi8(-1);
    size_t j = i;
    for (; steps > 0; --steps, j += 64) {
      ScanBlock(p + j, &counts, &low);
      ScanBlock(p + j + 16, &counts, &low);
      ScanBlock(p + j + 32, &counts, &low);
      ScanBlock(p + j + 48, &counts, &low);
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(low, _mm_setzero_si128())) != 0) break;
    lineFeeds += SumCounts(counts);
    i = j;
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == NUL || p[i] == CTRL_Z) break;
    lineFeeds += p[i] == LF;
  }
  *pLineFeeds = lineFeeds;
  return i;
}

#ifdef __SSE2__
// A bit for each of v's bytes that is NUL or 0x1A.
__attribute__((target("avx2"))) inline unsigned SpecialBits(__m256i v) {
  __m256i special = _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()), _mm256_cmpeq_epi8(v, _mm256_set1_epi8(CTRL_Z)));
  return static_cast<unsigned>(_mm256_movemask_epi8(special));
}

// The same scan 128 bytes a step, on processors that have AVX2.
__attribute__((target("avx2,popcnt"))) size_t ScanToSpecialAvx2(const unsigned char* p, size_t n, size_t* pLineFeeds) {
  const __m256i lf = _mm256_set1_epi8(LF);
  const __m256i ctrlZ = _mm256_set1_epi8(CTRL_Z);
  const __m256i zero = _mm256_setzero_si256();
  size_t i = 0;
  size_t lineFeeds = 0;
  for (size_t nMost = 1; n - i >= 128; nMost = nMost < 32 ? 2 * nMost : 63) {  // as in the baseline
    size_t steps = (n - i) / 128;
    if (steps > nMost) steps = nMost;
    __m256i counts = zero;
    __m256i low = _mm256_set1_epi8(-1);
    size_t j = i;
    for (; steps > 0; --steps, j += 128) {
      // Written out: as a loop over an array, the compiler kept the lows in memory.
      __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + j));
      __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + j + 32));
      __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + j + 64));
      __m256i v3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + j + 96));
      counts = _mm256_sub_epi8(counts, _mm256_cmpeq_epi8(v0, lf));
      counts = _mm256_sub_epi8(counts, _mm256_cmpeq_epi8(v1, lf));
      counts = _mm256_sub_epi8(counts, _mm256_cmpeq_epi8(v2, lf));
      counts = _mm256_sub_epi8(counts, _mm256_cmpeq_epi8(v3, lf));
      // 0 where NUL or 0x1A
      __m256i low01 = _mm256_min_epu8(_mm256_min_epu8(v0, _mm256_xor_si256(v0, ctrlZ)), _mm256_min_epu8(v1, _mm256_xor_si256(v1, ctrlZ)));
      __m256i low23 = _mm256_min_epu8(_mm256_min_epu8(v2, _mm256_xor_si256(v2, ctrlZ)), _mm256_min_epu8(v3, _mm256_xor_si256(v3, ctrlZ)));
      low = _mm256_min_epu8(low, _mm256_min_epu8(low01, low23));
    }
    __m256i special = _mm256_cmpeq_epi8(low, zero);
    if (!_mm256_testz_si256(special, special)) break;
    __m256i sums = _mm256_sad_epu8(counts, zero);
    lineFeeds += AddSums(_mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1)));
    i = j;
  }
  // What is left, and the block that held a special byte, 32 bytes at a time up to the 32 that
  // hold one: a small file's tail is most of it.
  for (; n - i >= 32; i += 32) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    if (SpecialBits(v) != 0) break;
    lineFeeds += static_cast<size_t>(__builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lf)))));
  }
  // The last bytes, fewer than 32, in the 32 that end the data, those before them masked out.
  if (n - i > 0 && n - i < 32 && n >= 32) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + n - 32));
    unsigned nTail = ~0u << (32 - (n - i));
    if ((SpecialBits(v) & nTail) == 0) {
      *pLineFeeds = lineFeeds + static_cast<size_t>(__builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lf))) & nTail));
      return n;
    }
  }
  size_t rest = 0;
  size_t at = i + ScanToSpecialBaseline(p + i, n - i, &rest);
  *pLineFeeds = lineFeeds + rest;
  return at;
}

#endif

CLineCounter::SCAN_FN ChooseScan() {
#ifdef __SSE2__
  const CCpuFeatures& cpu = CpuFeatures();
  if (cpu.m_bAvx2 && cpu.m_bPopcnt) return ScanToSpecialAvx2;
#endif
  return ScanToSpecialBaseline;
}

}  // namespace

CLineCounter::SCAN_FN CLineCounter::s_pfnScan = ChooseScan();
const CLineCounter::SCAN_FN CLineCounter::s_pfnBaselineScan = ScanToSpecialBaseline;

size_t CLineCounter::Feed(const unsigned char* p, size_t n) {
  if (m_bDone || n == 0) return 0;
  BOOL bTextFound = m_bNulInPiece;
  size_t nText = m_bNulInPiece ? 0 : n;
  size_t i = 0;
  if (m_bPendingCR) {
    m_bPendingCR = FALSE;
    if (p[0] == LF) {
      TakeChar(LF);  // the pair straddled two reads
      i = 1;
    } else {
      TakeChar(CR);
    }
  }
  while (i < n && !m_bDone) {
    if (m_bNulInPiece) {
      i += TakeUntilCallEnds(p + i, n - i);
      continue;
    }
    size_t lineFeeds = 0;
    size_t special = i + s_pfnScan(p + i, n - i, &lineFeeds);
    if (!bTextFound) {
      bTextFound = TRUE;
      nText = special;
    }
    size_t plainEnd = special;
    if (special == n && p[n - 1] == CR) {
      --plainEnd;  // its meaning depends on the next read
      m_bPendingCR = TRUE;
    }
    ScanPlain(p + i, plainEnd - i, lineFeeds);
    i = special;
    if (i < n) i += TakeUntilCallEnds(p + i, n - i);
  }
  return nText;
}

// p[0, n) holds no NUL and no 0x1A, and nLineFeeds LFs. Without a NUL the piece size has no effect:
// every LF ends a line read, and the character after it starts the next. A CR before an LF only
// shortens a line, and a line's length matters only from its last LF on.
void CLineCounter::ScanPlain(const unsigned char* p, size_t n, size_t nLineFeeds) {
  if (n == 0) return;
  if (!m_bInCall) {
    ++m_nLines;
    m_bInCall = TRUE;
    m_nPieceLen = 0;
  }
  if (nLineFeeds == 0) {
    m_nPieceLen = static_cast<unsigned>((m_nPieceLen + n) % PIECE);
    return;
  }
  size_t last = n - 1;
  while (p[last] != LF) --last;
  size_t tail = n - 1 - last;
  m_nLines += static_cast<LONGLONG>(nLineFeeds) - (tail == 0 ? 1 : 0);
  m_bInCall = tail != 0;
  m_nPieceLen = static_cast<unsigned>(tail % PIECE);
}

// Takes characters one by one, joining CR LF, until the line read in progress ends. Returns the
// bytes consumed.
size_t CLineCounter::TakeUntilCallEnds(const unsigned char* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    unsigned char c = p[i++];
    if (c == CTRL_Z) {
      m_bDone = TRUE;
      break;
    }
    if (c == CR) {
      if (i == n) {
        m_bPendingCR = TRUE;
        break;
      }
      if (p[i] == LF) c = p[i++];
    }
    TakeChar(c);
    if (m_bDone || !m_bInCall) break;
  }
  return i;
}

// One character of the translated text, by the piece rules of the line reader.
void CLineCounter::TakeChar(unsigned char c) {
  if (!m_bInCall) {
    if (c == NUL) {
      m_bDone = TRUE;  // the read returns an empty line, which ends the count
      return;
    }
    ++m_nLines;
    m_bInCall = TRUE;
    m_nPieceLen = 0;
    m_bNulInPiece = FALSE;
  }
  ++m_nPieceLen;
  if (c == NUL) m_bNulInPiece = TRUE;
  if (c == LF || (m_nPieceLen == PIECE && m_bNulInPiece)) {
    m_bInCall = FALSE;
    m_bNulInPiece = FALSE;
    m_nPieceLen = 0;
  } else if (m_nPieceLen == PIECE) {
    m_nPieceLen = 0;
  }
}

void CLineCounter::TakePendingCR() {
  if (!m_bPendingCR) return;
  m_bPendingCR = FALSE;
  TakeChar(CR);  // no LF follows it
}

BOOL CLineCounter::EndPieceOnReadError() {
  TakePendingCR();
  if (!m_bInCall || m_nPieceLen == 0) return FALSE;
  m_bInCall = FALSE;
  m_bNulInPiece = FALSE;
  m_nPieceLen = 0;
  return TRUE;
}

LONGLONG CLineCounter::Amount() {
  TakePendingCR();
  return m_nLines + 1;
}
