// The rules of git's ignore files as a stack, a folder's own on top of its parents', and under them
// what holds from above where a repository's rules start.
#pragma once

#include "rules/PathPattern.h"
#include "afxgitindex.h"

#include <deque>
#include <memory>

class CRulesAbove;
class CIgnoreRules;

// A stretch of an entry's path, NUL-ended, as a pattern reads it: nNameAt is where its last part
// begins.
struct CPathSpan {
  const char* m_pszPath;
  size_t m_nLength;
  size_t m_nNameAt;
};

// An entry's path below the rules of its folder, handed to each pattern only as far as the pattern
// reads it: the name alone to a pattern of a name, as many parts as a pattern has to one that
// spans a fixed number, and the whole path only to one that "**" lets span any number. So what a
// deep folder's entry costs is its rules' work, not its depth.
class CEntryPath {
 public:
  // rest: the entry's path below folder's base (its name, for an entry of the folder's listing).
  CEntryPath(const CIgnoreRules& folder, const CGitBytes& rest, BOOL bFolder);

  const CIgnoreRules& Folder() const { return m_folder; }
  BOOL IsFolder() const { return m_bFolder; }
  CPathSpan Name() const;
  // How many parts its path has below the base of a folder on its folder's chain.
  size_t PartsBelow(const CIgnoreRules& level) const;
  // Its path below that folder's base. bWhole: for a pattern that reads the whole of it from the
  // chain's top, which is then built once for every folder of the chain.
  CPathSpan Below(const CIgnoreRules& level, BOOL bWhole);

 private:
  const CIgnoreRules& m_folder;
  CGitBytes m_rest;
  size_t m_nRestParts;
  BOOL m_bFolder;
  CGitBytes m_built;                        // the path below m_pBuiltFrom's base, as far as asked
  const CIgnoreRules* m_pBuiltFrom = nullptr;
};

// Which of the files that the rules look for a folder may hold, as its listing tells: FALSE where
// the listing read the whole folder and met no such name, so that no look is made for it.
struct CRuleFilesListed {
  BOOL m_bGit = TRUE;  // .git, a folder or a file
  BOOL m_bGitignore = TRUE;
  BOOL m_bDotIgnore = TRUE;
};

// The rules of the .gitignore files of one folder and the folders above it, as git reads them:
// the last pattern that matches decides, a folder's own file before its parents'. The patterns of
// .ignore files rank above all of those, as ripgrep ranks them: a match in any .ignore decides
// before a match in any .gitignore, each kind a folder's own first.
class CIgnoreRules {
 public:
  enum Verdict { NOT_MATCHED, IGNORED, KEPT };
  enum Rank { GIT_RANK, DOT_IGNORE_RANK };

  // pParent: the rules of the folder above, which must outlive these and be complete before these
  // are made (or null for the folder counted); strBelow: this folder's path below its parent's
  // ("" for the folder counted, else its name, "lib" or "lib/"). Each folder keeps only its own
  // part of the path, so that a deep chain of rules takes memory in the length of its names.
  CIgnoreRules(const CIgnoreRules* pParent, const CString& strBelow);
  ~CIgnoreRules();
  CIgnoreRules(const CIgnoreRules&) = delete;
  CIgnoreRules& operator=(const CIgnoreRules&) = delete;

  // Adds the pattern lines of an ignore file's bytes (a .gitignore, .git/info/exclude, or with
  // DOT_IGNORE_RANK a .ignore); strSource: its path, which the verdict's pattern names.
  void AddFileText(const char* pText, size_t nLength, const CString& strSource = CString(), Rank rank = GIT_RANK);
  // A repository's rules start here (the folder counted, or a repository inside it): the rules of
  // the folders above stop, and what holds in the whole repository comes under these. Before
  // AddFileText, whose patterns then match as the repository's configuration says.
  // bRepository FALSE: the folder counted lies in no work tree, and only its own files hold.
  void StartRepository(std::unique_ptr<CRulesAbove> pAbove, BOOL bRepository = TRUE);
  // Inside a work tree: the folder counted lies in one, or a repository inside it starts here or above.
  BOOL IsInRepository() const { return m_bInRepository; }
  // For a folder entered below the one counted, where no repository starts: whether its parent's
  // rules ignore it, entered as it was for the files the index tracks below it.
  void TakeParentVerdict();
  // In a folder that git ignores: only what the index tracks is kept, and no rule file is read.
  BOOL IsInsideIgnored() const { return m_bInsideIgnored; }

  // strRelativePath: relative to the folder counted, below the repository's start. ppDecider:
  // where to put the pattern that decided, when one did: null for a folder inside a folder git
  // ignores. What the repository's index tracks, a file or a folder that holds one, is never
  // IGNORED.
  Verdict Match(const CString& strRelativePath, BOOL bFolder, const CPathPattern** ppDecider = nullptr) const;
  // The same for an entry of this folder, by its name: what a walk asks of each entry it lists.
  Verdict MatchEntry(const CString& strName, BOOL bFolder, const CPathPattern** ppDecider = nullptr) const;

 private:
  friend class CEntryPath;
  friend class CRulesAbove;

  // A folder of the chain with its patterns, of either rank, as the entries below it meet them.
  struct CReach {
    BOOL m_bLoose = FALSE;    // it holds a pattern that may match at any depth below it: a name's, or one with "**"
    size_t m_nParts = 0;      // the most parts that its other patterns match
    size_t m_nPartsAbove = 0;  // the same for it and every folder above it on the chain
  };
  Verdict MatchAt(CEntryPath& entry, const CPathPattern** ppDecider) const;
  // The verdict of the patterns alone, whatever the index tracks.
  static Verdict MatchPatterns(CEntryPath& entry, const CPathPattern** ppDecider);

  const CIgnoreRules* m_pParent;
  const CIgnoreRules* m_pTop;          // where the chain of parents ends: the repository's start
  // The nearest folders up the chain with patterns of each sort: an entry meets the loose ones of
  // every depth, but those of fixed parts only as far up as they reach.
  const CIgnoreRules* m_pLooseAbove;
  const CIgnoreRules* m_pFixedAbove;
  CReach m_reach;
  CGitBytes m_below;                   // its base beyond its parent's: "lib/"; "" for the top
  size_t m_nBaseLength;                // of its whole base from the folder counted: "src/lib/"
  size_t m_nDepth;                     // the parts of that base
  BOOL m_bFoldCase;  // core.ignoreCase of the repository
  BOOL m_bInRepository;
  BOOL m_bInsideIgnored;
  CPatternList m_patterns;
  CPatternList m_dotPatterns;  // of the folder's .ignore
  std::unique_ptr<CRulesAbove> m_pAbove;
};

// What holds at a repository's start beyond the rules of the folders below it: its git folder's
// exclude file, the excludes file that git's configuration names, and when the work tree's top
// lies higher up, the .gitignore files from the top down. WorkTree.cpp's loader fills it.
class CRulesAbove {
 public:
  // The entry's path goes on from the folder the repository's rules start at (its chain's top).
  CIgnoreRules::Verdict Match(CEntryPath& entry, CIgnoreRules::Rank rank, const CPathPattern** ppDecider) const;
  // A folder inside a folder that git ignores has everything ignored, as git reads no rules there.
  BOOL IgnoresEverything() const { return m_bEverythingIgnored; }
  // core.ignoreCase: every pattern of the repository matches letters in either case.
  BOOL FoldsCase() const { return m_bFoldCase; }
  // Whether the index tracks anything at all.
  BOOL TracksAny() const { return !m_tracked.empty(); }
  // A file the index tracks, or a folder that holds one (pathFromStart as Match takes it).
  BOOL Tracks(const CGitBytes& pathFromStart, BOOL bFolder) const;

 private:
  friend class CRepositoryLoader;

  // Reads the work tree's index (strIndexFile) once, for Tracks.
  void TakeTracked(AFX_READ_GIT_INDEX pfnReadIndex, const CString& strIndexFile);

  // One ignore file of a folder at or above the folder counted.
  struct CAboveFile {
    CGitBytes m_baseFromTop;  // "" for the top, else "src/"
    CIgnoreRules::Rank m_rank;
    CPatternList m_patterns;
    size_t m_nBaseParts;      // of m_baseFromTop
  };

  // Every rank, the highest first.
  CIgnoreRules::Verdict MatchFromTop(const CGitBytes& pathFromTop, BOOL bFolder, const CPathPattern** ppDecider) const;
  CIgnoreRules::Verdict MatchRank(const CGitBytes& pathFromTop, BOOL bFolder, CIgnoreRules::Rank rank,
                                  const CPathPattern** ppDecider) const;
  // A file of patterns stronger than those of its rank already held, at a base from the top:
  // files are loaded from the weakest up. The list stays where it is as more are added.
  CPatternList& AddStrongest(const CGitBytes& baseFromTop, CIgnoreRules::Rank rank = CIgnoreRules::GIT_RANK);

  // Where the rules start (the folder counted), from the top: "src/lib/".
  void StartAt(const CGitBytes& startFromTop);
  // The entry's path below a file's base: the way down to the start, then the entry's own.
  CPathSpan PathBelow(const CAboveFile& file, CEntryPath& entry, BOOL bWhole, CGitBytes& path) const;

  CGitBytes m_startFromTop;
  size_t m_nStartParts = 0;
  std::deque<CAboveFile, CAfxAllocator<CAboveFile>> m_files;  // the strongest first: the deepest .gitignore, ..., the
                                                              // exclude file, the excludes file
  BOOL m_bEverythingIgnored = FALSE;
  BOOL m_bFoldCase = FALSE;
  CAfxVector<CGitBytes> m_tracked;  // the index's paths from the top, sorted
};
