// Patterns of git's ignore rules, matched against paths relative to the folder counted.
#pragma once

#include "afxstr.h"

#include <memory>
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

struct CRulesAbove;

// The rules of the .gitignore files of one folder and the folders above it, as git reads them:
// the last pattern that matches decides, a folder's own file before its parents'.
class CIgnoreRules {
 public:
  enum Verdict { NOT_MATCHED, IGNORED, KEPT };

  // pParent: the rules of the folder above, which must outlive these; strBase: this folder's path
  // relative to the folder counted ("" for it, else "src/lib/").
  CIgnoreRules(const CIgnoreRules* pParent, const CString& strBase);
  ~CIgnoreRules();
  CIgnoreRules(const CIgnoreRules&) = delete;
  CIgnoreRules& operator=(const CIgnoreRules&) = delete;

  // Adds the pattern lines of an ignore file's bytes (a .gitignore, .git/info/exclude).
  void AddFileText(const char* pText, size_t nLength);
  BOOL IsEmpty() const;

  // strRelativePath: relative to the folder counted, as strBase is.
  Verdict Match(const CString& strRelativePath, BOOL bFolder) const;

 private:
  friend void LoadTopIgnoreRules(CIgnoreRules& rules, const CString& strTopFolder);

  const CIgnoreRules* m_pParent;
  CGitBytes m_base;
  std::vector<CPathPattern, CAfxAllocator<CPathPattern>> m_patterns;
  std::unique_ptr<CRulesAbove> m_pAbove;  // the top's only: what holds there from higher up
};

// Adds the lines of the ignore file at strPath. FALSE, adding nothing, when it cannot be opened (no
// such file, or one that the class layer refuses to open, as the count passes over such files too);
// raises CFileException when a read fails, or when someone else holds the file open (Windows).
BOOL LoadIgnoreFile(CIgnoreRules& rules, const CString& strPath);
// The same for a file the caller opened, as a parallel walk opens what its workers may hold too;
// closes it.
class CStdioFile;
void AddOpenIgnoreFile(CIgnoreRules& rules, CStdioFile& file);

// What holds at the folder counted (strTopFolder, absolute) beyond its own .gitignore, which the
// caller loads after: the .git/info/exclude of its work tree's top, and when that top lies higher
// up, the .gitignore files from it down to the folder's parent, matched as git matches them there.
// A folder inside a folder that git ignores has everything ignored, as git reads no rules there.
void LoadTopIgnoreRules(CIgnoreRules& rules, const CString& strTopFolder);

// The walk never enters or counts this entry under .gitignore rules: git's own folder (or the file
// that leads to it).
BOOL IsGitFolderName(const CString& strName);

// Whether an --exclude pattern names a path, matched by git's rules: it holds a separator anywhere,
// a closing one too ("docs/": folders named docs, at any depth). One without is a name wildcard.
BOOL IsPathPattern(const CString& strPattern);

// Makes the pattern of an --exclude path, anchored to the folder counted by a leading '/'; on
// Windows '\\' separates parts too, as users type it there. FALSE, with strMistake saying why, for a
// pattern that could never match: a "." or ".." part, a drive or a server (Windows), a blank or
// a "#" comment.
BOOL ParseExcludePattern(const CString& strPattern, CPathPattern& pattern, CString& strMistake);

// Whether the pattern begins with the absolute path of the folder counted (strFolder, absolute):
// "/home/me/src/build" while counting /home/me/src, which as a pattern would name
// home/me/src/build below it. The caller knows the folders, and tells the user.
BOOL ExcludeNamesFolderPath(const CString& strExclude, const CString& strFolder);
