// Finding the repository a folder belongs to, and the rules that hold there beyond the folder's own
// files: its git folder's exclude file, the excludes file that git's configuration names, and when
// the work tree's top lies higher up, the .gitignore files from the top down.
#pragma once

#include "rules/IgnoreRules.h"

#include <deque>

// pOpens, below: the opens of a parallel walk's workers, which may hold the same file under another
// name; null for the one-thread walk.
class CWorkerOpens;

class CRulesAbove {
 public:
  // pathFromStart: relative to the folder the repository's rules start at.
  CIgnoreRules::Verdict Match(const CGitBytes& pathFromStart, BOOL bFolder) const;
  // A folder inside a folder that git ignores has everything ignored, as git reads no rules there.
  BOOL IgnoresEverything() const { return m_bEverythingIgnored; }
  // core.ignoreCase: every pattern of the repository matches letters in either case.
  BOOL FoldsCase() const { return m_bFoldCase; }

 private:
  friend class CRepositoryLoader;

  // One ignore file of a folder at or above the folder counted.
  struct CAboveFile {
    CGitBytes m_baseFromTop;  // "" for the top, else "src/"
    CPatternList m_patterns;
  };

  CIgnoreRules::Verdict MatchFromTop(const CGitBytes& pathFromTop, BOOL bFolder) const;
  // A file of patterns stronger than those already held, at a base from the top: files are loaded
  // from the weakest up.
  CPatternList& AddStrongest(const CGitBytes& baseFromTop);

  CGitBytes m_startFromTop;  // where the rules start (the folder counted), from the top: "src/lib/"
  std::deque<CAboveFile, CAfxAllocator<CAboveFile>> m_files;  // the strongest first: the deepest .gitignore, ..., the
                                                              // exclude file, the excludes file
  BOOL m_bEverythingIgnored = FALSE;
  BOOL m_bFoldCase = FALSE;
};

// Gives the rules of the folder counted (strTopFolder, absolute) what holds there from higher up;
// the caller loads the folder's own .gitignore after. bDotIgnore: .ignore files are read too.
void LoadTopIgnoreRules(CIgnoreRules& rules, const CString& strTopFolder, BOOL bDotIgnore = FALSE,
                        CWorkerOpens* pOpens = nullptr);
// A folder below the folder counted that holds its own .git starts its repository's rules: the
// rules of the folders above stop there. FALSE, changing nothing, for any other folder.
BOOL StartNestedRepository(CIgnoreRules& rules, const CString& strFolder, CWorkerOpens* pOpens = nullptr);
