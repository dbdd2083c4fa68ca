// The rules of git's ignore files as a stack, a folder's own on top of its parents'.
#pragma once

#include "rules/PathPattern.h"

#include <memory>

class CRulesAbove;

// The rules of the .gitignore files of one folder and the folders above it, as git reads them:
// the last pattern that matches decides, a folder's own file before its parents'.
class CIgnoreRules {
 public:
  enum Verdict { NOT_MATCHED, IGNORED, KEPT };

  // pParent: the rules of the folder above, which must outlive these (or null for the folder
  // counted); strBase: this folder's path
  // relative to the folder counted ("" for it, else "src/lib/").
  CIgnoreRules(const CIgnoreRules* pParent, const CString& strBase);
  ~CIgnoreRules();
  CIgnoreRules(const CIgnoreRules&) = delete;
  CIgnoreRules& operator=(const CIgnoreRules&) = delete;

  // Adds the pattern lines of an ignore file's bytes (a .gitignore, .git/info/exclude).
  void AddFileText(const char* pText, size_t nLength);
  // A repository's rules start here (the folder counted, or a repository inside it): the rules of
  // the folders above stop, and what holds in the whole repository comes under these. Before
  // AddFileText, whose patterns then match as the repository's configuration says.
  // bRepository FALSE: the folder counted lies in no work tree, and only its own files hold.
  void StartRepository(std::unique_ptr<CRulesAbove> pAbove, BOOL bRepository = TRUE);
  // Inside a work tree: the folder counted lies in one, or a repository inside it starts here or above.
  BOOL IsInRepository() const { return m_bInRepository; }

  // strRelativePath: relative to the folder counted, as strBase is.
  Verdict Match(const CString& strRelativePath, BOOL bFolder) const;

 private:
  const CIgnoreRules* m_pParent;
  CGitBytes m_base;
  BOOL m_bFoldCase;  // core.ignoreCase of the repository
  BOOL m_bInRepository;
  CPatternList m_patterns;
  std::unique_ptr<CRulesAbove> m_pAbove;
};

// The verdict of the last pattern of the list that matches the path below its folder's base; a
// folder's rules speak of what lies below it, never of the folder itself.
CIgnoreRules::Verdict MatchBelow(const CPatternList& patterns, const CGitBytes& base, const CGitBytes& path,
                                 size_t nNameAt, BOOL bFolder);
