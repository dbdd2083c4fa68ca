// The walk: counts the entries of one folder pattern, and of its subfolders when asked.
#pragma once

#include "NameExclusion.h"
#include "NameFilter.h"
#include "ScanOptions.h"
#include "afxfile.h"

// What the walk tells as it goes, for front ends that show more than the total.
class CWalkObserver {
 public:
  virtual ~CWalkObserver() = default;
  // An entry that the filter accepted as kind was measured: it added nAmount, from nBytes read.
  virtual void OnEntryCounted(Kind kind, const CString& strPath, LONGLONG nAmount, LONGLONG nBytes) = 0;
  // A failure is about to end the count; called once, before it leaves the walk, with where the
  // count stopped: the folder whose listing failed or whose name is too long, or the file whose
  // read failed.
  virtual void OnCountStopped(const CString& strWhere) { (void)strWhere; }
};

// How a walk takes the current entry of a listing; the one-thread walk and the parallel one share it.
class CEntryRules {
 public:
  CEntryRules(const ScanOptions& options, const CNameExclusion* pExclusion)
      : m_options(options), m_pExclusion(pExclusion) {}

  // Passed over altogether: neither counted nor entered. Only a listed entry is excluded: the pass
  // of a listing that did not start has no name.
  BOOL IsExcluded(const CFileFind& finder) const;
  // The kind that counts it; KIND_NONE when it is not counted.
  Kind CountedKind(const CFileFind& finder) const;
  // A subfolder to walk: with subfolders chosen, a folder other than "." and "..".
  BOOL IsWalkedSubfolder(const CFileFind& finder) const;

 private:
  const ScanOptions& m_options;
  const CNameExclusion* m_pExclusion;
};

// Adds to *pTotal the amount of every entry of the pattern's folder that the name filter counts,
// and with m_bSubfolders of every folder below it. A folder already being walked higher up on the
// current path (a link cycle) is not entered again, nor is an entry that pExclusion excludes
// counted or entered. Raises what the listing and the per-file step raise; catches nothing for good.
void CountLinesInFolder(const ScanOptions& options, LONGLONG* pTotal, CString strPattern,
                        CWalkObserver* pObserver = nullptr, const CNameExclusion* pExclusion = nullptr);

// The pattern of a folder: the folder as given, the separator, "*.*".
CString MakeSearchPattern(const CString& strFolder);

// A folder as a failure report names it, as the user would: without its closing separator,
// unless it is a root.
CString FolderForReport(const CString& strFolder);
