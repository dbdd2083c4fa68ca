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
