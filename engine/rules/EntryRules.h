// How a walk decides on the entries of a listing; the one-thread walk and the parallel one share it.
#pragma once

#include "public/CountRequest.h"
#include "public/CountResult.h"
#include "rules/IgnoreRules.h"
#include "afxfile.h"

class CRuleFileOpener;

// A folder being walked, as the decisions on its entries need it.
struct CFolderPlace {
  const CFolderPlace* m_pParent = nullptr;  // where it lies; nullptr for the top folder
  CString m_strName;                        // its own name, "" for the top folder: no folder keeps its whole path
  const CIgnoreRules* m_pIgnore = nullptr;  // with --gitignore: its own rules and its parents'
};

class CEntryRules {
 public:
  explicit CEntryRules(const CCountRequest& request)
      : m_request(request),
        m_bPaths(request.m_pExclusion != nullptr && request.m_pExclusion->HasPathPatterns()) {}

  const CCountRequest& Request() const { return m_request; }

  // Once, before the walk: the top folder, whose device a walk on one file system keeps to.
  void StartAt(const CString& strTopFolder);

  // Passed over altogether: neither counted nor entered; FALSE, or TRUE with why. Only a listed
  // entry is passed over: the pass of a listing that did not start has no name, and "." and ".."
  // are never counted.
  BOOL IsPassedOver(const CFileFind& finder, const CFolderPlace& place, CPassedOver::Cause& cause) const;
  // Passed over by its name alone, whatever lists it (a folder on disk, a tree of a repository): a
  // version control folder, a hidden name. FALSE, or TRUE with why.
  static BOOL IsPassedOverByName(const CCountRequest& request, const CString& strName, CPassedOver::Cause& cause);
  // The whole account of an entry that IsPassedOver passed over for that cause, for an observer.
  CPassedOver Explain(const CFileFind& finder, const CFolderPlace& place, CPassedOver::Cause cause) const;
  // The kind that counts it; KIND_NONE when it is not counted.
  Kind CountedKind(const CFileFind& finder) const { return m_request.m_kinds.Match(finder.GetFileName()); }
  // A subfolder to walk: with subfolders chosen, a folder other than "." and "..".
  BOOL IsWalkedSubfolder(const CFileFind& finder) const;

  // FALSE for a folder that a walk on one file system stays out of.
  BOOL MayEnter(const CString& strFolder) const;
  // With --gitignore: the rules of a folder entered, on top of its parent's unless it holds a
  // repository of its own; listed: which rule files its listing may hold; opener: how the walk
  // opens their files.
  void LoadIgnoreRules(CIgnoreRules& rules, const CString& strFolder, BOOL bTop, const CRuleFilesListed& listed,
                       CRuleFileOpener& opener) const;

 private:
  BOOL Judge(const CFileFind& finder, const CFolderPlace& place, CPassedOver::Cause& cause) const;
  // An entry's path from the top folder, made only for an --exclude that reads one.
  CString PathOf(const CFolderPlace& place, const CFileFind& finder) const;
  // Git takes a link for a file, whatever it leads to.
  static BOOL IsFolder(const CFileFind& finder) {
    return !finder.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT) && finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY);
  }

  const CCountRequest& m_request;
  const BOOL m_bPaths;  // a rule reads entries' paths from the top folder: --exclude with a '/'
  CFileIdentity m_top;
  BOOL m_bTopKnown = FALSE;
};
