#include "rules/PathPattern.h"

#include "rules/Wildmatch.h"

#include <cstring>

namespace {

// Spaces at the end go unless a '\\' escapes them; a line ending in a lone '\\' keeps them all.
size_t TrimmedLength(const char* pLine, size_t nLength) {
  size_t nKeep = 0;
  for (size_t i = 0; i < nLength; ++i) {
    if (pLine[i] == ' ') continue;
    if (pLine[i] == '\\' && ++i == nLength) return nLength;
    nKeep = i + 1;
  }
  return nKeep;
}

size_t LengthOfLiteralStart(const CGitBytes& pattern) {
  size_t n = 0;
  while (n < pattern.size() && !IsWildcardByte(static_cast<unsigned char>(pattern[n]))) ++n;
  return n;
}

BOOL SameBytes(const char* pA, const char* pB, size_t n, BOOL bFoldCase) {
  if (!bFoldCase) return std::memcmp(pA, pB, n) == 0;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < n; ++i) {
    if (lower(pA[i]) != lower(pB[i])) return FALSE;
  }
  return TRUE;
}

// The parts of the paths an anchored pattern matches: one more than its separators, each of which
// only a '/' of the path meets; 0 where "**" or a set may take any number of them.
size_t PartsOf(const CGitBytes& pattern) {
  if (pattern.find("**") != CGitBytes::npos || pattern.find('[') != CGitBytes::npos) return 0;
  size_t nSkip = !pattern.empty() && pattern[0] == '/' ? 1 : 0;
  size_t nParts = 1;
  for (size_t i = nSkip; i < pattern.size(); ++i) nParts += pattern[i] == '/' ? 1 : 0;
  return nParts;
}

}  // namespace

size_t NameStart(const CGitBytes& path) {
  size_t nSlash = path.rfind('/');
  return nSlash == CGitBytes::npos ? 0 : nSlash + 1;
}

void AppendPatternLines(const char* pText, size_t nLength, CPatternList& patterns, BOOL bFoldCase,
                        const CString& strSource) {
  static const char UTF8_BOM[] = "\xEF\xBB\xBF";
  if (nLength >= 3 && std::memcmp(pText, UTF8_BOM, 3) == 0) pText += 3, nLength -= 3;
  const char* pEnd = pText + nLength;
  std::shared_ptr<const CString> pSource = std::allocate_shared<const CString>(CAfxAllocator<CString>(), strSource);
  int nLineNumber = 0;
  while (pText < pEnd) {
    ++nLineNumber;
    const char* pFeed = static_cast<const char*>(std::memchr(pText, '\n', static_cast<size_t>(pEnd - pText)));
    const char* pLineEnd = pFeed != nullptr ? pFeed : pEnd;
    size_t nLine = static_cast<size_t>(pLineEnd - pText);
    // One CR before the LF goes; a blank line is blank before that, so a lone CR is a pattern
    // that holds nothing.
    if (nLine > 0 && pText[0] != '#' && pText[nLine - 1] == '\r') --nLine;
    CPathPattern pattern;
    if (pattern.ParseBytes(pText, nLine, bFoldCase)) {
      pattern.m_pSource = pSource;
      pattern.m_nLine = nLineNumber;
      patterns.push_back(pattern);
    }
    pText = pLineEnd + 1;
  }
}

BOOL CPathPattern::Parse(const CString& strLine) {
  CGitBytes line = AfxGitBytesOf(strLine);
  return ParseBytes(line.data(), line.size());
}

BOOL CPathPattern::ParseBytes(const char* pLine, size_t nLength, BOOL bFoldCase) {
  m_bFoldCase = bFoldCase;
  // git reads a line as a C string: it ends at a NUL byte.
  const void* pNul = std::memchr(pLine, '\0', nLength);
  if (pNul != nullptr) nLength = static_cast<size_t>(static_cast<const char*>(pNul) - pLine);
  if (nLength == 0 || pLine[0] == '#') return FALSE;
  nLength = TrimmedLength(pLine, nLength);
  m_bNegated = nLength > 0 && pLine[0] == '!';
  if (m_bNegated) ++pLine, --nLength;
  m_bFolderOnly = nLength > 0 && pLine[nLength - 1] == '/';
  if (m_bFolderOnly) --nLength;
  m_pattern.assign(pLine, nLength);
  m_bNameOnly = m_pattern.find('/') == CGitBytes::npos;
  m_nLiteral = LengthOfLiteralStart(m_pattern);
  m_nParts = m_bNameOnly ? 0 : PartsOf(m_pattern);
  return !m_pattern.empty();
}

const CString& CPathPattern::Source() const {
  static const CString NONE;
  return m_pSource != nullptr ? *m_pSource : NONE;
}

CString CPathPattern::Text() const {
  CGitBytes text = (m_bNegated ? "!" : "") + m_pattern + (m_bFolderOnly ? "/" : "");
  return AfxPathFromGitBytes(text.data(), text.size());
}

BOOL CPathPattern::Matches(const CString& strRelativePath, BOOL bFolder) const {
  CGitBytes path = AfxGitBytesOf(strRelativePath);
  return MatchesBytes(path.c_str(), path.size(), NameStart(path), bFolder);
}

BOOL CPathPattern::MatchesBytes(const char* pszPath, size_t nLength, size_t nNameAt, BOOL bFolder) const {
  if (m_bFolderOnly && !bFolder) return FALSE;
  if (m_bNameOnly) return Wildmatch(m_pattern.c_str(), pszPath + nNameAt, m_bFoldCase);
  // As git does it: the literal start is compared, and the wildcards meet the rest on their own, so
  // that a "**" right after the literal start counts as a whole part.
  size_t nSkip = m_pattern[0] == '/' ? 1 : 0;
  size_t nLiteral = m_nLiteral - nSkip;
  if (nLength < nLiteral || !SameBytes(pszPath, m_pattern.data() + nSkip, nLiteral, m_bFoldCase)) return FALSE;
  if (nSkip + nLiteral == m_pattern.size()) return nLength == nLiteral;
  return Wildmatch(m_pattern.c_str() + nSkip + nLiteral, pszPath + nLiteral, m_bFoldCase);
}

