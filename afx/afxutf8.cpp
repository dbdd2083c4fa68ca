/*
 * Converts between UTF-8 bytes and UTF-16 units so that bytes that are not valid UTF-8 survive the
 * trip there and back. On the way in, each valid sequence becomes its code point, and a byte that
 * starts none becomes a lone low surrogate. On the way out, such a surrogate becomes its byte
 * again. The two cannot be confused, because SequenceLength refuses encoded surrogates.
 */
#include "afxstr.h"

#include <algorithm>

namespace {

const XCHAR ESCAPE_BASE = 0xDC00;  // a byte b that is not UTF-8 becomes U+DC00 + b, b >= 0x80

BOOL IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at p[0, n), or 0 when none starts there. Overlong forms,
// encoded surrogates and code points past U+10FFFF are not valid.
size_t SequenceLength(const unsigned char* p, size_t n) {
  unsigned char b = p[0];
  if (b < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // C0 and C1 could only lead overlong forms of ASCII, so they fall through to 0.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    // E0 80 to E0 9F would fit in two bytes; ED A0 and up would encode surrogates.
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    // Below F0 90 three bytes suffice; above F4 8F the code point passes U+10FFFF.
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length is tested first, so a sequence cut off at the end is not read past.
  if (n < length || p[1] < low || p[1] > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!IsContinuation(p[i])) return 0;
  }
  return length;
}

// Needs a length that SequenceLength accepted: E2 82 AC gives 2, then 0x82, then 0x20AC.
char32_t DecodeSequence(const unsigned char* p, size_t length) {
  static const unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t code = p[0] & leadMask[length];
  for (size_t i = 1; i < length; ++i) code = (code << 6) | (p[i] & 0x3F);
  return code;
}

void AppendCodePoint(CString& str, char32_t code) {
  if (code < 0x10000) {
    str += static_cast<XCHAR>(code);
    return;
  }
  // U+1F480 leaves 0xF480, which splits into D83D and DC80.
  code -= 0x10000;
  str += static_cast<XCHAR>(0xD800 + (code >> 10));
  str += static_cast<XCHAR>(0xDC00 + (code & 0x3FF));
}

void AppendUtf8(CUtf8& bytes, char32_t code) {
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += static_cast<char>(0xC0 | (code >> 6));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes += static_cast<char>(0xE0 | (code >> 12));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (code >> 18));
    bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
}

BOOL IsHighSurrogate(XCHAR ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
BOOL IsLowSurrogate(XCHAR ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

}  // namespace

BOOL AfxIsByteKept(XCHAR ch) { return ch >= ESCAPE_BASE + 0x80 && ch <= ESCAPE_BASE + 0xFF; }

CString AfxFromUtf8KeepingBytes(const char* pBytes, size_t nLength) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pBytes);
  // Most names are ASCII: one unit a byte, made in one go.
  if (std::all_of(p, p + nLength, [](unsigned char b) { return b < 0x80; })) return CString(p, p + nLength);
  CString str;
  for (size_t i = 0; i < nLength;) {
    size_t length = SequenceLength(p + i, nLength - i);
    if (length == 0) {
      str += static_cast<XCHAR>(ESCAPE_BASE + p[i]);
      // Only one byte is passed, so the next is judged afresh: E2 82 41 gives DCE2, DC82 and "A".
      ++i;
      continue;
    }
    AppendCodePoint(str, DecodeSequence(p + i, length));
    i += length;
  }
  return str;
}

CUtf8 AfxToUtf8KeepingBytes(const CString& str) {
  CUtf8 bytes;
  int nLength = str.GetLength();
  for (int i = 0; i < nLength; ++i) {
    XCHAR ch = str[i];
    // Pairs go first, since a low half such as the DC80 of U+1F480 also looks like a kept byte.
    if (IsHighSurrogate(ch) && i + 1 < nLength && IsLowSurrogate(str[i + 1])) {
      AppendUtf8(bytes, 0x10000 + ((char32_t(ch) - 0xD800) << 10) + (char32_t(str[i + 1]) - 0xDC00));
      ++i;
    } else if (AfxIsByteKept(ch)) {
      bytes += static_cast<char>(ch - ESCAPE_BASE);
    } else {
      AppendUtf8(bytes, ch);
    }
  }
  return bytes;
}
