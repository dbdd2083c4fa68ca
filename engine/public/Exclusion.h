// What the walk passes over at the user's word (--exclude): entries whose name matches one of the
// wildcards, and entries whose path from the top folder matches one of the path patterns. Neither
// is counted nor, for a folder, entered. The wildcards are the platform's own (fnmatch on POSIX,
// case matters; PathMatchSpecW on Windows, case does not); the path patterns follow git's ignore
// rules on both.
#pragma once

#include "afxstr.h"

#include <memory>
#include <vector>

class CExclusion {
 public:
  CExclusion();
  ~CExclusion();
  CExclusion(const CExclusion&) = delete;
  CExclusion& operator=(const CExclusion&) = delete;

  // A pattern as the user gives it: with a separator anywhere, a path from the top folder by git's
  // rules; without, a name wildcard. FALSE, with strMistake saying why, for a path pattern that
  // could never match.
  BOOL Add(const CString& strPattern, CString& strMistake);
  // The first path pattern that begins with the absolute path of strFolder, the folder counted
  // ("/home/me/src/build" while counting /home/me/src, which would name home/me/src/build below
  // it); empty when none does.
  CString PatternNamingFolder(const CString& strFolder) const;

  // Whether Excludes needs the entry's path; building it for every entry costs.
  BOOL HasPathPatterns() const;
  // strRelativePath: from the top folder, '/' between its parts; only read when HasPathPatterns.
  BOOL Excludes(const CString& strName, const CString& strRelativePath, BOOL bFolder) const;

 private:
  struct CPathPatterns;
  std::vector<CString, CAfxAllocator<CString>> m_wildcards;
  std::unique_ptr<CPathPatterns> m_pPaths;
};
