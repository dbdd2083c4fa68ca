// Patterns of git's ignore rules, matched against paths relative to the folder counted.
#pragma once

#include "afxstr.h"

#include <deque>
#include <string>
#include <vector>

// A pattern or a path as git matches it: its UTF-8 bytes (POSIX: the name's own bytes), so that
// "?" and "[...]" take one byte, as they do in git.
typedef std::basic_string<char, std::char_traits<char>, CAfxAllocator<char>> CGitBytes;

CGitBytes GitBytesOf(const CString& str);

// One pattern line: "build/", "/docs/*.md", "**/gen", "!keep.c". Paths are relative, with '/'
// between their parts on every platform.
class CPathPattern {
 public:
  // FALSE for a line that holds no pattern (blank, a comment).
  BOOL Parse(const CString& strLine);
  // The same for a line of an ignore file as bytes, without its line feed.
  BOOL ParseBytes(const char* pLine, size_t nLength);

  // Whether the pattern matches the path; bFolder: the path names a folder.
  BOOL Matches(const CString& strRelativePath, BOOL bFolder) const;
  // The same for a path as bytes, ended by a NUL; nNameAt: where its last part begins.
  BOOL MatchesBytes(const char* pszPath, size_t nLength, size_t nNameAt, BOOL bFolder) const;
  BOOL IsNegated() const { return m_bNegated; }

 private:
  CGitBytes m_pattern;       // without the '!' and the closing '/'
  size_t m_nLiteral = 0;     // how many bytes it begins with that hold no wildcard
  BOOL m_bNegated = FALSE;
  BOOL m_bFolderOnly = FALSE;
  BOOL m_bNameOnly = FALSE;  // no '/' inside: matched against the last part of the path, at any depth
};

// The rules of the .gitignore files of one folder and the folders above it, as git reads them:
// the last pattern that matches decides, a folder's own file before its parents'.
class CIgnoreRules {
 public:
  enum Verdict { NOT_MATCHED, IGNORED, KEPT };

  // pParent: the rules of the folder above, which must outlive these; strBase: this folder's path
  // relative to the folder counted ("" for it, else "src/lib/").
  CIgnoreRules(const CIgnoreRules* pParent, const CString& strBase);
  // The rules of a folder at or above the folder counted, in a work tree whose top is higher up:
  // strBaseFromTop is this folder's path from the top ("" for the top, else "src/"), and
  // strCountedFromTop the counted folder's ("src/lib/"). Paths given to Match stay relative to the
  // folder counted.
  CIgnoreRules(const CIgnoreRules* pParent, const CString& strBaseFromTop, const CString& strCountedFromTop);

  // Adds the pattern lines of an ignore file's bytes (a .gitignore, .git/info/exclude).
  void AddFileText(const char* pText, size_t nLength);
  // Adds one pattern, after those already there (a pattern of the command line).
  void AddPattern(const CPathPattern& pattern) { m_patterns.push_back(pattern); }
  BOOL IsEmpty() const;

  // Everything below is ignored, whatever any pattern says: the folder itself lies inside a folder
  // that git ignores, and git reads no rules below such a folder.
  void IgnoreEverything() { m_bEverythingIgnored = TRUE; }

  // strRelativePath: relative to the folder counted, as strBase is.
  Verdict Match(const CString& strRelativePath, BOOL bFolder) const;

 private:
  friend class CCountedFolderRules;  // which asks about the folders between the top and the folder counted

  // pathFromTop: the path from the work tree's top (the folder counted, outside a work tree).
  Verdict MatchFromTop(const CGitBytes& pathFromTop, size_t nNameAt, BOOL bFolder) const;

  const CIgnoreRules* m_pParent;
  CGitBytes m_baseFromTop;     // "" or "src/lib/"
  CGitBytes m_countedFromTop;  // the folder counted, from the top: "" or "src/"
  BOOL m_bEverythingIgnored;
  std::vector<CPathPattern, CAfxAllocator<CPathPattern>> m_patterns;
};

// Adds the lines of the ignore file at strPath. FALSE, adding nothing, when it cannot be opened (no
// such file, or one that the class layer refuses to open, as the count passes over such files too);
// raises CFileException when a read fails.
BOOL LoadIgnoreFile(CIgnoreRules& rules, const CString& strPath);

// The rules that hold at the folder counted before the walk enters any subfolder: its .gitignore and
// .git/info/exclude; and when it lies inside a git work tree, the .gitignore files from the work
// tree's top down to it and the top's .git/info/exclude, matched as git matches them there.
class CCountedFolderRules {
 public:
  // strFolder: the folder counted, absolute, with the platform's separators.
  void Load(const CString& strFolder);
  // The counted folder's own rules, on top of all above it; the parent of its subfolders' rules.
  const CIgnoreRules& Rules() const { return m_chain.back(); }

 private:
  std::deque<CIgnoreRules, CAfxAllocator<CIgnoreRules>> m_chain;  // stable addresses: each points to the one before
};

// The walk never enters or counts this entry under .gitignore rules: git's own folder (or the file
// that leads to it).
BOOL IsGitFolderName(const CString& strName);

// Whether an --exclude pattern names a path (has a separator) rather than a name wildcard.
BOOL IsPathExclude(const CString& strExclude);

// Why an --exclude path pattern could never match anything.
enum ExcludeProblem {
  EXCLUDE_OK,
  EXCLUDE_DOT_PART,    // a "." or ".." part: paths below the folder counted have none
  EXCLUDE_ABSOLUTE,    // a drive, or a server's share (Windows)
  EXCLUDE_NO_PATTERN,  // blank, or a "#" comment
};

// Makes the pattern of an --exclude path, anchored to the folder counted by a leading '/'; on
// Windows '\\' separates parts too, as users type it there.
ExcludeProblem MakeExcludePattern(const CString& strExclude, CPathPattern& pattern);

// Whether the pattern begins with the absolute path of the folder counted (strFolder, absolute):
// "/home/me/src/build" while counting /home/me/src, which as a pattern would name
// home/me/src/build below it.
BOOL ExcludeNamesFolderPath(const CString& strExclude, const CString& strFolder);
