// The rules of git's ignore files as a stack, a folder's own on top of its parents'.
#pragma once

#include "PathPattern.h"

#include <memory>

class CRulesAbove;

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
  // The top's only: what holds there from higher up in its work tree.
  void SetRulesAbove(std::unique_ptr<CRulesAbove> pAbove);

  // strRelativePath: relative to the folder counted, as strBase is.
  Verdict Match(const CString& strRelativePath, BOOL bFolder) const;

 private:
  const CIgnoreRules* m_pParent;
  CGitBytes m_base;
  CPatternList m_patterns;
  std::unique_ptr<CRulesAbove> m_pAbove;
};

// The verdict of the last pattern of the list that matches the path below its folder's base; a
// folder's rules speak of what lies below it, never of the folder itself.
CIgnoreRules::Verdict MatchBelow(const CPatternList& patterns, const CGitBytes& base, const CGitBytes& path,
                                 size_t nNameAt, BOOL bFolder);
