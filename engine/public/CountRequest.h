// What one count is asked to do. The dialog asks for its kinds and its subfolder box alone; the
// command line may ask for more, and with nothing more asked both count alike.
#pragma once

#include "Exclusion.h"
#include "Kinds.h"
#include "afxgitindex.h"

struct CLanguage;

// The languages whose files a count takes, as a front end chose them.
class CLanguageFilter {
 public:
  virtual BOOL Takes(const CLanguage* pLanguage) const = 0;

 protected:
  ~CLanguageFilter() = default;
};

struct CCountRequest {
  explicit CCountRequest(const ScanOptions& options) : m_kinds(options), m_bSubfolders(options.m_bSubfolders) {}

  CKindSet m_kinds;
  BOOL m_bSubfolders;
  const CExclusion* m_pExclusion = nullptr;  // names and paths passed over: neither counted nor entered
  BOOL m_bGitignore = FALSE;      // also pass over what git would ignore, and never enter .git
  BOOL m_bDotIgnore = FALSE;      // with m_bGitignore: .ignore files too, as ripgrep reads them
  // With m_bGitignore: .gitignore files only inside a work tree, where git reads them (.ignore
  // files everywhere), as ripgrep reads them; FALSE: in every folder of the tree.
  BOOL m_bGitignoreInWorkTreeOnly = FALSE;
  // With m_bGitignore: how a work tree's index is read, once per work tree. A file it tracks is
  // passed over by no ignore file, and an ignored folder that holds one is entered for it alone.
  // nullptr: the index is not read, and the ignore files rule alone.
  AFX_READ_GIT_INDEX m_pfnReadIndex = nullptr;
  BOOL m_bFollowLinks = TRUE;     // FALSE: a link, to a file or a folder, is passed over
  BOOL m_bHiddenToo = TRUE;       // FALSE: an entry whose name starts with a dot is passed over
  // Pass over the folders of version control (.git, .hg, .svn, .bzr) whatever else is asked.
  BOOL m_bVersionControlPassedOver = FALSE;
  // A file whose name no kind chosen matches is passed over as notChosen, so that an observer can
  // name it; FALSE: it is left without a word, as a listing's other entries are.
  BOOL m_bUnchosenPassedOver = FALSE;
  BOOL m_bOneFileSystem = FALSE;  // enter no folder on another device than the top folder's
  BOOL m_bKeepGoing = FALSE;      // a failure is told, and the count goes on with the next entry
  BOOL m_bSplitLines = FALSE;     // measure code, comment and blank lines too
  // With m_bSplitLines: a file whose language neither its name nor its first line tells is read no
  // further: its measure holds no language, and it adds what an empty file adds.
  BOOL m_bKnownLanguagesOnly = FALSE;
  // With m_bKnownLanguagesOnly: the languages counted; a file of another is read no further either.
  // nullptr: every language.
  const CLanguageFilter* m_pLanguages = nullptr;
  // With m_bKnownLanguagesOnly: binary files (a NUL byte in the first block, as git and grep take
  // it) are measured too; otherwise they are read no further. A compiled message catalogue never is.
  BOOL m_bBinaryToo = FALSE;
  BOOL m_bIdentifyFiles = FALSE;  // tell each measured file's device and inode (volume and index)
  // A file counts once, however many names reach it (hard links, links followed, paths that
  // overlap): under the first of its names in path order, so that which one counts depends on no
  // listing's order; the others are told to OnFileCountedAlready. The names of a file that may
  // have others are counted and told once the call's walk is done (see CFileNames).
  BOOL m_bEachFileOnce = FALSE;
  // With m_bEachFileOnce: more calls count into the same result, and their paths may reach the
  // same files: every file may be met again, not only one of several hard links.
  BOOL m_bPathsMayOverlap = FALSE;
};
