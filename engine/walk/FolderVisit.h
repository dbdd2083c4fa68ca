// A folder as both walks visit it, and what they share: whether to enter it, and how a failure
// is acted on.
#pragma once

#include "public/CountResult.h"
#include "rules/EntryRules.h"
#include "rules/CycleGuard.h"
#include "rules/IgnoreRules.h"
#include "afxfile.h"

struct CFolderVisit {
  // The top folder keeps the pattern as the caller wrote it; those below may be given none, and
  // are then listed by a pattern made of their path. strName: its own name ("" for the top). Made when the listing that found it takes it, while that listing is open: the cycle guard
  // looks at the folder then, so that a folder that stands for a handle of the walk's own (as
  // /proc/self/fd/N does) is the folder that handle lists, in the parallel walk as in the other.
  CFolderVisit(const CFolderVisit* pParent, const CString& strFolder, const CString& strPattern,
               const CString& strName);
  CFolderVisit(const CFolderVisit&) = delete;
  CFolderVisit& operator=(const CFolderVisit&) = delete;

  // Its path: the one given, or below the top once its listing has started, its listing's root
  // without the closing separator.
  CString Folder() const;

  const CFolderVisit* const m_pParent;  // nullptr for the top folder
  // Both let go once the listing has started (its path, below the top), so that the visits open
  // down a deep path hold each of its parts once, in the listings' roots.
  CString m_strFolder;
  CString m_strPattern;

  CCycleGuardFolder m_look;  // for the cycle guard: set when made, only read after

  // Set when the folder is entered, and only read after, by the folders below it and by the
  // decisions on its entries.
  CIgnoreRules m_ignore;
  CFolderPlace m_place;

  CFileFind m_finder;
  LONGLONG m_lListError = 0;  // why the listing did not start: the platform's reason, or 0
};

// Enters a folder: FALSE, listing nothing, when it is already being walked higher up on its own
// path (a link cycle: entering it again would walk the same tree until the path grows too long,
// and two such links make that exponential), or lies on another file system than the top folder
// when the walk keeps to one. Otherwise starts its listing, and reads its ignore rules when they
// are asked for: only the rule files that the listing may hold. Raises what starting the listing
// or reading the rules raises; m_lListError says why the listing did not start (0 when the rules
// raised). pFoundBy: the listing that found the folder, when it still stands at the folder's
// entry, through which the folder's listing starts; nullptr: by the folder's path. opener: how
// the walk opens the files of the rules.
BOOL EnterFolder(const CEntryRules& rules, CFolderVisit& visit, const CFileFind* pFoundBy, CRuleFileOpener& opener);

// Tells the observer of a failure, where the walk met it, and counts it in the result when the
// count goes on past it: TRUE then, FALSE when it ends the count. It goes on only with keep-going,
// and never when memory ran out: the walk could not keep its own books.
BOOL TellFailure(const CCountRequest& request, CWalkObserver* pObserver, CCountResult& result, const CException& e,
                 const CString& strWhere, LONGLONG lListError);
