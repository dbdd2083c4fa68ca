// Finding the work tree that holds the folder counted, and the rules that hold there from higher up.
#pragma once

#include "IgnoreRules.h"

#include <deque>

// The rules at the folder counted that come from its work tree beyond the folder's own files: the
// work tree's exclude file, and when its top lies higher up, the .gitignore files from the top
// down to the folder's parent.
class CRulesAbove {
 public:
  // pathFromCounted: relative to the folder counted.
  CIgnoreRules::Verdict Match(const CGitBytes& pathFromCounted, BOOL bFolder) const;
  // A folder inside a folder that git ignores has everything ignored, as git reads no rules there.
  BOOL IgnoresEverything() const { return m_bEverythingIgnored; }

 private:
  friend void LoadTopIgnoreRules(CIgnoreRules& rules, const CString& strTopFolder);

  // One ignore file of a folder at or above the folder counted.
  struct CAboveFile {
    CGitBytes m_baseFromTop;  // "" for the top, else "src/"
    CPatternList m_patterns;
  };

  CIgnoreRules::Verdict MatchFromTop(const CGitBytes& pathFromTop, BOOL bFolder) const;
  // Loaded from the top down, matched the deepest first.
  void Load(const CString& strPath, const CGitBytes& baseFromTop);

  CGitBytes m_countedFromTop;  // the folder counted, from the top: "src/lib/"
  std::deque<CAboveFile, CAfxAllocator<CAboveFile>> m_files;  // the deepest first; the exclude last
  BOOL m_bEverythingIgnored = FALSE;
};

// Gives the rules of the folder counted (strTopFolder, absolute) what holds there from higher up;
// the caller loads the folder's own .gitignore after.
void LoadTopIgnoreRules(CIgnoreRules& rules, const CString& strTopFolder);
