// What the walk passes over at the user's word (--exclude): entries whose name matches one of the
// wildcards, and entries whose path from the top folder matches one of the path patterns. Neither
// is counted nor, for a folder, entered. The wildcards are the platform's own (fnmatch on POSIX,
// case matters; PathMatchSpecW on Windows, case does not); the path patterns follow git's ignore
// rules on both. As in git, the last pattern that matches decides, and one given with a leading
// '!' takes back what an earlier one (or the ignore rules) passed over.
#pragma once

#include "afxstr.h"

#include <memory>

class CExclusion {
 public:
  enum Verdict { NOT_MATCHED, EXCLUDED, TAKEN_BACK };

  CExclusion();
  ~CExclusion();
  CExclusion(const CExclusion&) = delete;
  CExclusion& operator=(const CExclusion&) = delete;

  // A pattern as the user gives it: with a separator anywhere, a path from the top folder by git's
  // rules; without, a name wildcard; either after a '!' that takes back. FALSE, with strMistake
  // saying why, for a pattern that could never match.
  BOOL Add(const CString& strPattern, CString& strMistake);
  // The first path pattern that begins with the absolute path of strFolder, the folder counted
  // ("/home/me/src/build" while counting /home/me/src, which would name home/me/src/build below
  // it); empty when none does.
  CString PatternNamingFolder(const CString& strFolder) const;
  // The first '!' pattern given before any pattern it could take back from; empty when none was.
  // Only the ignore rules give it something to take back.
  CString TakeBackBeforeAnyExclusion() const;

  // Every pattern in the order given, as one text: two exclusions of the same text judge alike.
  CString Key() const;
  // Whether Judge needs the entry's path; building it for every entry costs.
  BOOL HasPathPatterns() const;
  // strRelativePath: from the top folder, '/' between its parts; only read when HasPathPatterns.
  Verdict Judge(const CString& strName, const CString& strRelativePath, BOOL bFolder) const;

 private:
  struct CPatterns;
  std::unique_ptr<CPatterns> m_pPatterns;
};
