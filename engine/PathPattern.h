// Patterns of git's ignore rules, matched against paths relative to the folder counted.
#pragma once

#include "afxstr.h"

#include <vector>

// One pattern line: "build/", "/docs/*.md", "**/gen", "!keep.c". Paths are relative, with '/'
// between their parts on every platform.
class CPathPattern {
 public:
  // FALSE for a line that holds no pattern (blank, a comment).
  BOOL Parse(const CString& strLine);
  // Whether the pattern matches the path; bFolder: the path names a folder.
  BOOL Matches(const CString& strRelativePath, BOOL bFolder) const;
  BOOL IsNegated() const { return m_bNegated; }

 private:
  CString m_strPattern;
  BOOL m_bNegated = FALSE;
};

// The rules of the .gitignore files of one folder and the folders above it, as git reads them:
// the last pattern that matches decides, a folder's own file before its parents'.
class CIgnoreRules {
 public:
  enum Verdict { NOT_MATCHED, IGNORED, KEPT };

  // pParent: the rules of the folder above, which must outlive these; strBase: this folder's path
  // relative to the folder counted ("" for it, else "src/lib/").
  CIgnoreRules(const CIgnoreRules* pParent, const CString& strBase);

  // Adds the pattern lines of an ignore file's bytes (a .gitignore, .git/info/exclude).
  void AddFileText(const char* pText, size_t nLength);
  BOOL IsEmpty() const;

  // strRelativePath: relative to the folder counted, as strBase is.
  Verdict Match(const CString& strRelativePath, BOOL bFolder) const;

 private:
  const CIgnoreRules* m_pParent;
  CString m_strBase;
  std::vector<CPathPattern, CAfxAllocator<CPathPattern>> m_patterns;
};

// The name of git's own folder, which a walk under --gitignore never enters.
BOOL IsGitFolderName(const CString& strName);

// Adds the patterns of the ignore file at strPath, when there is one. Raises what a read raises.
BOOL LoadIgnoreFile(CIgnoreRules& rules, const CString& strPath);

// What applies to the top folder beyond its own .gitignore: its work tree's .git/info/exclude, and
// when it lies inside a work tree, the .gitignore files of the folders above it up to the tree's top.
void LoadTopIgnoreRules(CIgnoreRules& rules, const CString& strTopFolder);

// An --exclude pattern that holds a separator: a path from the top folder, matched by git's rules;
// one without is a name, matched by the platform's wildcards.
BOOL IsPathPattern(const CString& strPattern);
// Makes a path pattern of --exclude's argument, or says in strMistake why it could never match.
BOOL ParseExcludePattern(const CString& strPattern, CPathPattern& pattern, CString& strMistake);
