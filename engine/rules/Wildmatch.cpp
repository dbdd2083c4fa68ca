#include "rules/Wildmatch.h"

#include <cstring>

namespace {

// Its results are more than yes or no: "abort" tells a '*' further out that no later start can
// match either, and git's answers for some patterns (an unclosed '[') depend on it.
enum WildResult { WILD_MATCH, WILD_NO_MATCH, WILD_ABORT_ALL, WILD_ABORT_TO_DOUBLE_STAR };

typedef const unsigned char* PCBYTE;

unsigned char Folded(unsigned char c, BOOL bFold) { return bFold && c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// git's character classes, which know ASCII only. *pbKnown: FALSE for a name git does not know.
BOOL InNamedClass(PCBYTE pName, size_t nName, unsigned char c, BOOL* pbKnown) {
  auto is = [&](const char* psz) { return nName == std::strlen(psz) && std::memcmp(pName, psz, nName) == 0; };
  BOOL bUpper = c >= 'A' && c <= 'Z', bLower = c >= 'a' && c <= 'z', bDigit = c >= '0' && c <= '9';
  BOOL bAlnum = bUpper || bLower || bDigit, bGraph = c > 0x20 && c < 0x7f;
  *pbKnown = TRUE;
  if (is("alnum")) return bAlnum;
  if (is("alpha")) return bUpper || bLower;
  if (is("blank")) return c == ' ' || c == '\t';
  if (is("cntrl")) return c < 0x20 || c == 0x7f;
  if (is("digit")) return bDigit;
  if (is("graph")) return bGraph;
  if (is("lower")) return bLower;
  if (is("print")) return bGraph || c == ' ';
  if (is("punct")) return bGraph && !bAlnum;
  if (is("space")) return c == ' ' || c == '\t' || c == '\n' || c == '\r';  // git's own isspace
  if (is("upper")) return bUpper;
  if (is("xdigit")) return bDigit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  *pbKnown = FALSE;
  return FALSE;
}

// A bracket expression at *pp (its '['), against the text byte c (folded when bFold); *pp is left
// on its closing ']'. Folding, as in git, lets a range or [:upper:] take a lower-case byte.
WildResult MatchBracket(PCBYTE* pp, unsigned char c, BOOL bFold) {
  PCBYTE p = *pp;
  unsigned char pc = *++p;
  BOOL bNegated = pc == '!' || pc == '^';
  if (bNegated) pc = *++p;
  unsigned char prev = 0;
  BOOL bMatched = FALSE;
  // The first byte is a member even when it is ']'.
  do {
    if (pc == '\0') return WILD_ABORT_ALL;
    if (pc == '\\') {
      pc = *++p;
      if (pc == '\0') return WILD_ABORT_ALL;
      if (c == pc) bMatched = TRUE;
    } else if (pc == '-' && prev != 0 && p[1] != '\0' && p[1] != ']') {
      pc = *++p;
      if (pc == '\\') {
        pc = *++p;
        if (pc == '\0') return WILD_ABORT_ALL;
      }
      unsigned char upper = bFold && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
      if ((c >= prev && c <= pc) || (upper >= prev && upper <= pc)) bMatched = TRUE;
      pc = 0;  // a range ends: no range may start at its last byte
    } else if (pc == '[' && p[1] == ':') {
      PCBYTE pName = p + 2;
      PCBYTE pEnd = pName;
      while (*pEnd != '\0' && *pEnd != ']') ++pEnd;
      if (*pEnd == '\0') return WILD_ABORT_ALL;
      if (pEnd - pName < 1 || pEnd[-1] != ':') {
        // No ":]": the '[' is a plain member.
        if (c == '[') bMatched = TRUE;
      } else {
        BOOL bKnown;
        size_t nName = static_cast<size_t>(pEnd - pName - 1);
        if (InNamedClass(pName, nName, c, &bKnown)) bMatched = TRUE;
        // Folded, a lower-case letter stands for its upper case too.
        BOOL bUpperClass = nName == 5 && std::memcmp(pName, "upper", 5) == 0;
        if (bUpperClass && bFold && c >= 'a' && c <= 'z') bMatched = TRUE;
        if (!bKnown) return WILD_ABORT_ALL;
        p = pEnd;
        pc = 0;
      }
    } else if (c == pc) {
      bMatched = TRUE;
    }
    prev = pc;
    pc = *++p;
  } while (pc != ']');
  *pp = p;
  return bMatched == bNegated || c == '/' ? WILD_NO_MATCH : WILD_MATCH;
}

WildResult MatchWild(PCBYTE p, PCBYTE t, BOOL bFold);

// A run of '*' at p, inside a pattern that begins at pStart, against the text from t.
WildResult MatchStars(PCBYTE pStart, PCBYTE p, PCBYTE t, BOOL bFold) {
  PCBYTE pFirst = p;
  while (*p == '*') ++p;
  BOOL bCrossesSlash = FALSE;
  // "**" is special only as a whole part: at the start or after '/', and at the end or before '/'.
  if (p - pFirst >= 2 && (pFirst == pStart || pFirst[-1] == '/') &&
      (*p == '\0' || *p == '/' || (p[0] == '\\' && p[1] == '/'))) {
    // "**/" may match no folder at all: "a/**/b" matches "a/b".
    if (*p == '/' && MatchWild(p + 1, t, bFold) == WILD_MATCH) return WILD_MATCH;
    bCrossesSlash = TRUE;
  }
  if (*p == '\0') return bCrossesSlash || std::strchr(reinterpret_cast<const char*>(t), '/') == nullptr
                             ? WILD_MATCH : WILD_NO_MATCH;
  if (!bCrossesSlash && *p == '/') {
    // "*/": the rest of this part, then the rest of the pattern after the slash.
    const char* pSlash = std::strchr(reinterpret_cast<const char*>(t), '/');
    if (pSlash == nullptr) return WILD_NO_MATCH;
    return MatchWild(p + 1, reinterpret_cast<PCBYTE>(pSlash) + 1, bFold);
  }
  for (unsigned char c = *t; c != '\0'; c = *++t) {
    if (!IsWildcardByte(*p)) {
      // A literal follows: skip to where the text has it, within this part unless "**".
      unsigned char literal = Folded(*p, bFold);
      while ((c = Folded(*t, bFold)) != '\0' && (bCrossesSlash || c != '/') && c != literal) ++t;
      if (c != literal) return WILD_NO_MATCH;
    }
    WildResult result = MatchWild(p, t, bFold);
    if (result != WILD_NO_MATCH) {
      if (!bCrossesSlash || result != WILD_ABORT_TO_DOUBLE_STAR) return result;
    } else if (!bCrossesSlash && c == '/') {
      return WILD_ABORT_TO_DOUBLE_STAR;
    }
  }
  return WILD_ABORT_ALL;
}

// The pattern from p against the text from t; "**" counts as a whole part at p itself.
WildResult MatchWild(PCBYTE p, PCBYTE t, BOOL bFold) {
  PCBYTE pStart = p;
  for (; *p != '\0'; ++p, ++t) {
    unsigned char c = Folded(*t, bFold);
    if (c == '\0' && *p != '*') return WILD_ABORT_ALL;
    switch (*p) {
      case '*':
        return MatchStars(pStart, p, t, bFold);
      case '?':
        if (c == '/') return WILD_NO_MATCH;
        break;
      case '[': {
        WildResult result = MatchBracket(&p, c, bFold);
        if (result != WILD_MATCH) return result;
        break;
      }
      case '\\':
        ++p;  // a closing '\\' meets '\0', which no byte of the text equals
        if (c != *p) return WILD_NO_MATCH;
        break;
      default:
        if (c != Folded(*p, bFold)) return WILD_NO_MATCH;
    }
  }
  return *t == '\0' ? WILD_MATCH : WILD_NO_MATCH;
}

}  // namespace

BOOL IsWildcardByte(unsigned char c) { return c == '*' || c == '?' || c == '[' || c == '\\'; }

BOOL Wildmatch(const char* pszPattern, const char* pszText, BOOL bFoldCase) {
  return MatchWild(reinterpret_cast<PCBYTE>(pszPattern), reinterpret_cast<PCBYTE>(pszText), bFoldCase) == WILD_MATCH;
}
