#include "PathPattern.h"

#include "PathPattern_platform.h"

#include "afxfile.h"
#include "afxpath.h"

#include <cstring>
#include <deque>
#include <new>

namespace {

// ---- The wildcard match: git's wildmatch with WM_PATHNAME, case-sensitive, over bytes. ----
// Its results are more than yes or no: "abort" tells a '*' further out that no later start can
// match either, and git's answers for some patterns (an unclosed '[') depend on it.
enum WildResult { WILD_MATCH, WILD_NO_MATCH, WILD_ABORT_ALL, WILD_ABORT_TO_DOUBLE_STAR };

typedef const unsigned char* PCBYTE;

BOOL IsWildcardByte(unsigned char c) { return c == '*' || c == '?' || c == '[' || c == '\\'; }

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

// A bracket expression at *pp (its '['), against the text byte c; *pp is left on its closing ']'.
WildResult MatchBracket(PCBYTE* pp, unsigned char c) {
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
      if (c >= prev && c <= pc) bMatched = TRUE;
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
        if (InNamedClass(pName, static_cast<size_t>(pEnd - pName - 1), c, &bKnown)) bMatched = TRUE;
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

WildResult MatchWild(PCBYTE p, PCBYTE t);

// A run of '*' at p, inside a pattern that begins at pStart, against the text from t.
WildResult MatchStars(PCBYTE pStart, PCBYTE p, PCBYTE t) {
  PCBYTE pFirst = p;
  while (*p == '*') ++p;
  BOOL bCrossesSlash = FALSE;
  // "**" is special only as a whole part: at the start or after '/', and at the end or before '/'.
  if (p - pFirst >= 2 && (pFirst == pStart || pFirst[-1] == '/') &&
      (*p == '\0' || *p == '/' || (p[0] == '\\' && p[1] == '/'))) {
    // "**/" may match no folder at all: "a/**/b" matches "a/b".
    if (*p == '/' && MatchWild(p + 1, t) == WILD_MATCH) return WILD_MATCH;
    bCrossesSlash = TRUE;
  }
  if (*p == '\0') return bCrossesSlash || std::strchr(reinterpret_cast<const char*>(t), '/') == nullptr
                             ? WILD_MATCH : WILD_NO_MATCH;
  if (!bCrossesSlash && *p == '/') {
    // "*/": the rest of this part, then the rest of the pattern after the slash.
    const char* pSlash = std::strchr(reinterpret_cast<const char*>(t), '/');
    if (pSlash == nullptr) return WILD_NO_MATCH;
    return MatchWild(p + 1, reinterpret_cast<PCBYTE>(pSlash) + 1);
  }
  for (unsigned char c = *t; c != '\0'; c = *++t) {
    if (!IsWildcardByte(*p)) {
      // A literal follows: skip to where the text has it, within this part unless "**".
      while ((c = *t) != '\0' && (bCrossesSlash || c != '/') && c != *p) ++t;
      if (c != *p) return WILD_NO_MATCH;
    }
    WildResult result = MatchWild(p, t);
    if (result != WILD_NO_MATCH) {
      if (!bCrossesSlash || result != WILD_ABORT_TO_DOUBLE_STAR) return result;
    } else if (!bCrossesSlash && c == '/') {
      return WILD_ABORT_TO_DOUBLE_STAR;
    }
  }
  return WILD_ABORT_ALL;
}

// The pattern from p against the text from t; "**" counts as a whole part at p itself.
WildResult MatchWild(PCBYTE p, PCBYTE t) {
  PCBYTE pStart = p;
  for (; *p != '\0'; ++p, ++t) {
    unsigned char c = *t;
    if (c == '\0' && *p != '*') return WILD_ABORT_ALL;
    switch (*p) {
      case '*':
        return MatchStars(pStart, p, t);
      case '?':
        if (c == '/') return WILD_NO_MATCH;
        break;
      case '[': {
        WildResult result = MatchBracket(&p, c);
        if (result != WILD_MATCH) return result;
        break;
      }
      case '\\':
        ++p;  // a closing '\\' meets '\0', which no byte of the text equals
        if (c != *p) return WILD_NO_MATCH;
        break;
      default:
        if (c != *p) return WILD_NO_MATCH;
    }
  }
  return *t == '\0' ? WILD_MATCH : WILD_NO_MATCH;
}

BOOL WildMatches(const char* pPattern, const char* pText) {
  return MatchWild(reinterpret_cast<PCBYTE>(pPattern), reinterpret_cast<PCBYTE>(pText)) == WILD_MATCH;
}

// ---- Lines of an ignore file. ----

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

size_t NameStart(const CGitBytes& path) {
  size_t nSlash = path.rfind('/');
  return nSlash == CGitBytes::npos ? 0 : nSlash + 1;
}

CGitBytes SlashEnded(const CString& strBase) {
  CGitBytes base = GitBytesOf(strBase);
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

BOOL StartsWith(const CGitBytes& text, const CGitBytes& start) {
  return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

// ---- Reading ignore files. ----

const UINT READ_CHUNK = 64 * 1024;

BOOL PathExists(const CString& strPath) {
  CFileIdentity identity;
  return AfxGetPathIdentity(strPath, identity);
}

// Makes an absolute folder (no closing separator unless a root) its parent; FALSE for a root.
BOOL GoUp(CString& strFolder) {
  int nRoot = AfxDriveLength(strFolder) + 1;  // "/" or "C:\\"
  int n = strFolder.GetLength();
  if (n <= nRoot) return FALSE;
  int i = n - 1;
  while (i >= nRoot && !AfxIsPathSeparator(strFolder[i])) --i;
  strFolder = strFolder.Left(i >= nRoot ? i : nRoot);
  return TRUE;
}


// A path as a pattern written by a user may spell it: '/' between parts, and on Windows in any case.
CString ComparableForm(const CString& strPath) {
  CString strForm;
  for (int i = 0; i < strPath.GetLength(); ++i) {
    XCHAR ch = FoldCaseForUser(strPath[i]);
    strForm += IsSeparatorForUser(ch) || AfxIsPathSeparator(ch) ? _T('/') : ch;
  }
  return strForm;
}

typedef std::vector<CPathPattern, CAfxAllocator<CPathPattern>> CPatternList;
typedef std::vector<char, CAfxAllocator<char>> CFileText;

// The patterns of an ignore file's lines, as git reads them.
void AppendPatterns(const char* pText, size_t nLength, CPatternList& patterns) {
  static const char UTF8_BOM[] = "\xEF\xBB\xBF";
  if (nLength >= 3 && std::memcmp(pText, UTF8_BOM, 3) == 0) pText += 3, nLength -= 3;
  const char* pEnd = pText + nLength;
  while (pText < pEnd) {
    const char* pFeed = static_cast<const char*>(std::memchr(pText, '\n', static_cast<size_t>(pEnd - pText)));
    const char* pLineEnd = pFeed != nullptr ? pFeed : pEnd;
    size_t nLine = static_cast<size_t>(pLineEnd - pText);
    // One CR before the LF goes; a blank line is blank before that, so a lone CR is a pattern
    // that holds nothing.
    if (nLine > 0 && pText[0] != '#' && pText[nLine - 1] == '\r') --nLine;
    CPathPattern pattern;
    if (pattern.ParseBytes(pText, nLine)) patterns.push_back(pattern);
    pText = pLineEnd + 1;
  }
}

void ReadOpenFile(CStdioFile& file, CFileText& text) {
  for (;;) {
    size_t nHave = text.size();
    text.resize(nHave + READ_CHUNK);
    LONGLONG lOsError = 0;
    long nRead = file.ReadChunk(text.data() + nHave, READ_CHUNK, &lOsError);
    if (nRead < 0) AfxThrowFileException(CFileException::genericException, lOsError, file.GetFilePath());
    text.resize(nHave + static_cast<size_t>(nRead));
    if (nRead == 0) break;
  }
  file.Close();
}

}  // namespace

namespace {

// The bytes of a file; FALSE when it cannot be opened. A file held open by someone else (Windows
// opens without sharing) raises: leaving its rules out would count what git ignores.
BOOL ReadWholeFile(const CString& strPath, CFileText& text) {
  CStdioFile file;
  if (!file.OpenToRead(strPath, heldRaises)) return FALSE;
  ReadOpenFile(file, text);
  return TRUE;
}

}  // namespace


BOOL CPathPattern::Parse(const CString& strLine) {
  CGitBytes line = GitBytesOf(strLine);
  return ParseBytes(line.data(), line.size());
}

BOOL CPathPattern::ParseBytes(const char* pLine, size_t nLength) {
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
  return !m_pattern.empty();
}

BOOL CPathPattern::Matches(const CString& strRelativePath, BOOL bFolder) const {
  CGitBytes path = GitBytesOf(strRelativePath);
  return MatchesBytes(path.c_str(), path.size(), NameStart(path), bFolder);
}

BOOL CPathPattern::MatchesBytes(const char* pszPath, size_t nLength, size_t nNameAt, BOOL bFolder) const {
  if (m_bFolderOnly && !bFolder) return FALSE;
  if (m_bNameOnly) return WildMatches(m_pattern.c_str(), pszPath + nNameAt);
  // As git does it: the literal start is compared, and the wildcards meet the rest on their own, so
  // that a "**" right after the literal start counts as a whole part.
  size_t nSkip = m_pattern[0] == '/' ? 1 : 0;
  size_t nLiteral = m_nLiteral - nSkip;
  if (nLength < nLiteral || std::memcmp(pszPath, m_pattern.data() + nSkip, nLiteral) != 0) return FALSE;
  if (nSkip + nLiteral == m_pattern.size()) return nLength == nLiteral;
  return WildMatches(m_pattern.c_str() + nSkip + nLiteral, pszPath + nLiteral);
}

// One ignore file of a folder at or above the folder counted, in a work tree whose top is higher up.
struct CAboveFile {
  CGitBytes m_baseFromTop;  // "" for the top, else "src/"
  CPatternList m_patterns;
};

struct CRulesAbove {
  CGitBytes m_countedFromTop;  // the folder counted, from the top: "src/lib/"
  std::deque<CAboveFile, CAfxAllocator<CAboveFile>> m_files;  // the deepest first; the exclude last
  BOOL m_bEverythingIgnored = FALSE;
};

namespace {

// The verdict of the last pattern of the list that matches the path below its folder's base; a
// folder's rules speak of what lies below it, never of the folder itself.
template <class Patterns>
CIgnoreRules::Verdict MatchBelow(const Patterns& patterns, const CGitBytes& base, const CGitBytes& path,
                                 size_t nNameAt, BOOL bFolder) {
  size_t nBase = base.size();
  if (path.size() <= nBase || !StartsWith(path, base)) return CIgnoreRules::NOT_MATCHED;
  for (auto it = patterns.rbegin(); it != patterns.rend(); ++it) {
    if (it->MatchesBytes(path.c_str() + nBase, path.size() - nBase, nNameAt - nBase, bFolder)) {
      return it->IsNegated() ? CIgnoreRules::KEPT : CIgnoreRules::IGNORED;
    }
  }
  return CIgnoreRules::NOT_MATCHED;
}

// The files above, the deepest first, on a path from the work tree's top.
template <class Files>
CIgnoreRules::Verdict MatchFiles(const Files& files, const CGitBytes& pathFromTop, BOOL bFolder) {
  size_t nNameAt = NameStart(pathFromTop);
  for (const CAboveFile& file : files) {
    CIgnoreRules::Verdict verdict = MatchBelow(file.m_patterns, file.m_baseFromTop, pathFromTop, nNameAt, bFolder);
    if (verdict != CIgnoreRules::NOT_MATCHED) return verdict;
  }
  return CIgnoreRules::NOT_MATCHED;
}

}  // namespace

CIgnoreRules::CIgnoreRules(const CIgnoreRules* pParent, const CString& strBase)
    : m_pParent(pParent), m_base(SlashEnded(strBase)) {}

CIgnoreRules::~CIgnoreRules() = default;

void CIgnoreRules::AddFileText(const char* pText, size_t nLength) { AppendPatterns(pText, nLength, m_patterns); }

BOOL CIgnoreRules::IsEmpty() const {
  if (!m_patterns.empty()) return FALSE;
  if (m_pParent != nullptr) return m_pParent->IsEmpty();
  return m_pAbove == nullptr || (!m_pAbove->m_bEverythingIgnored && m_pAbove->m_files.empty());
}

CIgnoreRules::Verdict CIgnoreRules::Match(const CString& strRelativePath, BOOL bFolder) const {
  const CIgnoreRules* pTop = this;
  while (pTop->m_pParent != nullptr) pTop = pTop->m_pParent;
  if (pTop->m_pAbove != nullptr && pTop->m_pAbove->m_bEverythingIgnored) return IGNORED;
  CGitBytes path = GitBytesOf(strRelativePath);
  size_t nNameAt = NameStart(path);
  for (const CIgnoreRules* pRules = this; pRules != nullptr; pRules = pRules->m_pParent) {
    Verdict verdict = MatchBelow(pRules->m_patterns, pRules->m_base, path, nNameAt, bFolder);
    if (verdict != NOT_MATCHED) return verdict;
  }
  if (pTop->m_pAbove == nullptr) return NOT_MATCHED;
  return MatchFiles(pTop->m_pAbove->m_files, pTop->m_pAbove->m_countedFromTop + path, bFolder);
}

void AddOpenIgnoreFile(CIgnoreRules& rules, CStdioFile& file) {
  CFileText text;
  ReadOpenFile(file, text);
  rules.AddFileText(text.data(), text.size());
}

BOOL LoadIgnoreFile(CIgnoreRules& rules, const CString& strPath) {
  CFileText text;
  if (!ReadWholeFile(strPath, text)) return FALSE;
  rules.AddFileText(text.data(), text.size());
  return TRUE;
}

namespace {

// The nearest folder at or above the folder that holds a .git, folder or file; FALSE in none.
BOOL FindWorkTreeTop(const CString& strFolder, CString& strTop) {
  strTop = strFolder;
  while (!PathExists(AfxJoinPath(strTop, _T(".git")))) {
    if (!GoUp(strTop)) return FALSE;
  }
  return TRUE;
}

// The parts of strFolder below strTop, each closed by '/': "src/lib/".
CString PartsBelow(const CString& strTop, const CString& strFolder) {
  CString strParts;
  for (int i = strTop.GetLength(); i < strFolder.GetLength(); ++i) {
    if (!AfxIsPathSeparator(strFolder[i])) strParts += strFolder[i];
    else if (!strParts.IsEmpty() && strParts[strParts.GetLength() - 1] != '/') strParts += _T('/');
  }
  if (!strParts.IsEmpty() && strParts[strParts.GetLength() - 1] != '/') strParts += _T('/');
  return strParts;
}

// Loaded from the top down, matched the deepest first.
void LoadAboveFile(CRulesAbove& above, const CString& strPath, const CGitBytes& baseFromTop) {
  CFileText text;
  if (!ReadWholeFile(strPath, text)) return;
  above.m_files.emplace_front();
  above.m_files.front().m_baseFromTop = baseFromTop;
  AppendPatterns(text.data(), text.size(), above.m_files.front().m_patterns);
}

}  // namespace

void LoadTopIgnoreRules(CIgnoreRules& rules, const CString& strTopFolder) {
  CString strCounted = AfxWithoutClosingSeparator(strTopFolder);
  CString strTop;
  if (!FindWorkTreeTop(strCounted, strTop)) strTop = strCounted;  // in no work tree: only its own files
  std::unique_ptr<CRulesAbove> pAbove(new (std::nothrow) CRulesAbove);
  if (!pAbove) AfxThrowMemoryException();
  CString strFromTop = PartsBelow(strTop, strCounted);
  pAbove->m_countedFromTop = GitBytesOf(strFromTop);
  LoadAboveFile(*pAbove, AfxJoinPath(AfxJoinPath(AfxJoinPath(strTop, _T(".git")), _T("info")), _T("exclude")), CGitBytes());
  // Down from the top to the counted folder's parent; the counted folder's own file is the caller's.
  CString strFolder = strTop;
  for (int iPart = 0; iPart < strFromTop.GetLength();) {
    LoadAboveFile(*pAbove, AfxJoinPath(strFolder, _T(".gitignore")), GitBytesOf(strFromTop.Left(iPart)));
    int iSlash = strFromTop.Find(_T('/'), iPart);
    strFolder = AfxJoinPath(strFolder, strFromTop.Mid(iPart, iSlash - iPart));
    // git reads no rules below a folder it ignores: all of it is ignored.
    CGitBytes next = GitBytesOf(strFromTop.Left(iSlash));
    if (MatchFiles(pAbove->m_files, next, TRUE) == CIgnoreRules::IGNORED) {
      pAbove->m_bEverythingIgnored = TRUE;
      break;
    }
    iPart = iSlash + 1;
  }
  rules.m_pAbove = std::move(pAbove);
}


BOOL IsPathPattern(const CString& strPattern) {
  for (int i = 0; i < strPattern.GetLength(); ++i) {
    if (IsSeparatorForUser(strPattern[i])) return TRUE;
  }
  return FALSE;
}

BOOL ParseExcludePattern(const CString& strPattern, CPathPattern& pattern, CString& strMistake) {
  CString strLine;
  for (int i = 0; i < strPattern.GetLength(); ++i) {
    strLine += IsSeparatorForUser(strPattern[i]) ? _T('/') : strPattern[i];
  }
  if (IsAbsoluteForUser(strLine)) {
    strMistake = _T("an absolute path never matches: give the path from the folder counted");
    return FALSE;
  }
  for (int iPart = 0; iPart <= strLine.GetLength();) {
    int iSlash = strLine.Find(_T('/'), iPart);
    if (iSlash < 0) iSlash = strLine.GetLength();
    CString strPart = strLine.Mid(iPart, iSlash - iPart);
    if (strPart == _T(".") || strPart == _T("..")) {
      strMistake = _T("a . or .. part never matches: give the path from the folder counted");
      return FALSE;
    }
    iPart = iSlash + 1;
  }
  if (!pattern.Parse(strLine)) {
    strMistake = _T("a blank or a # comment holds no pattern");
    return FALSE;
  }
  return TRUE;
}

BOOL ExcludeNamesFolderPath(const CString& strExclude, const CString& strFolder) {
  CString strRaw = AfxWithoutClosingSeparator(strFolder);
  // At a root both readings name the same path.
  if (strRaw.GetLength() <= AfxDriveLength(strRaw) + 1) return FALSE;
  CString strPath = ComparableForm(strRaw);
  CString strPattern = ComparableForm(strExclude);
  auto beginsWith = [&](const CString& strStart) -> BOOL {
    int n = strStart.GetLength();
    if (n == 0 || strPattern.Left(n) != strStart) return FALSE;
    return strPattern.GetLength() == n || strPattern[n] == '/';
  };
  // On Windows the folder may be written without its drive, as "\\src\\build" for C:\\src.
  return beginsWith(strPath) || beginsWith(strPath.Mid(AfxDriveLength(strPath)));
}
