// One pattern line of git's ignore rules, matched against paths relative to its folder.
#pragma once

#include "afxgitpath.h"
#include "afxstr.h"

#include <memory>
#include <vector>

class CPathPattern;
typedef std::vector<CPathPattern, CAfxAllocator<CPathPattern>> CPatternList;

// "build/", "/docs/*.md", "**/gen", "!keep.c". Paths are relative, with '/' between their parts on
// every platform.
class CPathPattern {
 public:
  // FALSE for a line that holds no pattern (blank, a comment).
  BOOL Parse(const CString& strLine);
  // The same for a line of an ignore file as bytes, without its line feed. bFoldCase: it matches
  // ASCII letters in either case, as git does under core.ignoreCase.
  BOOL ParseBytes(const char* pLine, size_t nLength, BOOL bFoldCase = FALSE);

  // Whether the pattern matches the path; bFolder: the path names a folder.
  BOOL Matches(const CString& strRelativePath, BOOL bFolder) const;
  // The same for a path as bytes, ended by a NUL; nNameAt: where its last part begins.
  BOOL MatchesBytes(const char* pszPath, size_t nLength, size_t nNameAt, BOOL bFolder) const;
  BOOL IsNegated() const { return m_bNegated; }
  // A pattern without '/' matches the last part of a path alone, at any depth.
  BOOL IsNameOnly() const { return m_bNameOnly; }
  // How many parts every path it matches has, as neither '*' nor '?' takes a '/'; 0 for any
  // number, where "**" spans parts (or a '[' set hides a '/').
  size_t PartCount() const { return m_nParts; }

  // Where it was read, as `git check-ignore -v` names a pattern: the file, the line, the line's
  // pattern. The file is empty for a pattern that was parsed on its own.
  const CString& Source() const;
  int Line() const { return m_nLine; }
  CString Text() const;

 private:
  CGitBytes m_pattern;       // without the '!' and the closing '/'
  size_t m_nLiteral = 0;     // how many bytes it begins with that hold no wildcard
  BOOL m_bNegated = FALSE;
  BOOL m_bFolderOnly = FALSE;
  BOOL m_bNameOnly = FALSE;  // no '/' inside: matched against the last part of the path, at any depth
  BOOL m_bFoldCase = FALSE;
  size_t m_nParts = 0;
  std::shared_ptr<const CString> m_pSource;  // shared by the patterns of one file
  int m_nLine = 0;

  friend void AppendPatternLines(const char*, size_t, CPatternList&, BOOL, const CString&);
};

// The patterns of an ignore file's lines, as git reads them: a byte-order mark and CR LF line ends
// allowed. strSource: the file they were read from.
void AppendPatternLines(const char* pText, size_t nLength, CPatternList& patterns, BOOL bFoldCase,
                        const CString& strSource);

// Where the last part of a path begins.
size_t NameStart(const CGitBytes& path);
