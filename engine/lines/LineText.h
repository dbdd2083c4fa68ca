// What the line classifier's core and its language hooks ask of a line's bytes. Every text they
// read ends with an LF, so a look ahead that stops at the first difference stays inside its line.
#pragma once

#include "afxtypes.h"
#include "lines/TextBytes.h"

#include <cstddef>
#include <cstring>

namespace line_text {

using namespace text_bytes;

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

// p starts with the lower-case psz, in any case.
inline BOOL StartsWithFolded(const unsigned char* p, const char* psz) {
  for (; *psz != '\0'; ++p, ++psz) {
    unsigned char c = *p >= 'A' && *p <= 'Z' ? static_cast<unsigned char>(*p - 'A' + 'a') : *p;
    if (c != static_cast<unsigned char>(*psz)) return FALSE;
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
inline BOOL IsOneOf(const unsigned char* pFirst, const unsigned char* pLast, const char* const* apsz, BOOL bFold) {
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

inline unsigned char ClosingBracket(unsigned char c) {
  switch (c) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return 0;
  }
}

}  // namespace line_text
