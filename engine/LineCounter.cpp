#include "LineCounter.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

const unsigned char LF = 0x0A;
const unsigned char CR = 0x0D;
const unsigned char NUL = 0x00;
const unsigned char CTRL_Z = 0x1A;  // text mode ends the data at the first one
const unsigned PIECE = 128;         // the reader gathers a line in pieces of this many characters

// Finds the first NUL or 0x1A in p[0, n) and counts the LFs before it. Returns its position, or n.
size_t ScanToSpecial(const unsigned char* p, size_t n, size_t* pLineFeeds) {
  size_t i = 0;
  size_t lineFeeds = 0;
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8(LF);
  const __m128i ctrlZ = _mm_set1_epi8(CTRL_Z);
  const __m128i zero = _mm_setzero_si128();
  while (n - i >= 16) {
    // Byte counters hold up to 255 before they are summed.
    size_t blocks = (n - i) / 16;
    if (blocks > 255) blocks = 255;
    __m128i counts = zero;
    for (; blocks > 0; --blocks, i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      __m128i isLf = _mm_cmpeq_epi8(v, lf);
      int special = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, ctrlZ)));
      if (special != 0) {
        unsigned at = static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(special)));
        unsigned before = static_cast<unsigned>(_mm_movemask_epi8(isLf)) & ((1u << at) - 1u);
        __m128i sums = _mm_sad_epu8(counts, zero);
        lineFeeds += static_cast<size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
        *pLineFeeds = lineFeeds + static_cast<size_t>(__builtin_popcount(before));
        return i + at;
      }
      counts = _mm_sub_epi8(counts, isLf);
    }
    __m128i sums = _mm_sad_epu8(counts, zero);
    lineFeeds += static_cast<size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == NUL || p[i] == CTRL_Z) break;
    lineFeeds += p[i] == LF;
  }
  *pLineFeeds = lineFeeds;
  return i;
}

}  // namespace

void CLineCounter::Feed(const unsigned char* p, size_t n) {
  if (m_bDone || n == 0) return;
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
    size_t special = i + ScanToSpecial(p + i, n - i, &lineFeeds);
    size_t plainEnd = special;
    if (special == n && p[n - 1] == CR) {
      --plainEnd;  // its meaning depends on the next read
      m_bPendingCR = TRUE;
    }
    ScanPlain(p + i, plainEnd - i, lineFeeds);
    i = special;
    if (i < n) i += TakeUntilCallEnds(p + i, n - i);
  }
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
