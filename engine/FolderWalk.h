// The walk: counts the entries of one folder pattern, and of its subfolders when asked.
#pragma once

#include "NameExclusion.h"
#include "NameFilter.h"
#include "ScanOptions.h"
#include "afxstr.h"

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

// The walk's step for an entry that the name filter accepted: entries come in walk order.
class CEntrySink {
 public:
  virtual ~CEntrySink() = default;
  // bFolder: the entry is listed as a folder, which the per-file step never opens.
  virtual void OnEntryAccepted(Kind kind, const CString& strPath, BOOL bFolder) = 0;
  // A failure is leaving the walk; called once, before it leaves. strWhere is the path of the
  // entry whose OnEntryAccepted raised it, or else the folder being listed.
  virtual void OnWalkStopped(const CString& strWhere) = 0;
};

// Walks as CountLinesInFolder does, but hands every accepted entry to pSink instead of measuring it.
void WalkFolder(const ScanOptions& options, CString strPattern, CEntrySink* pSink,
                const CNameExclusion* pExclusion = nullptr);

// Adds to *pTotal the amount of every entry of the pattern's folder that the name filter counts,
// and with m_bSubfolders of every folder below it. A folder already being walked higher up on the
// current path (a link cycle) is not entered again, nor is an entry that pExclusion excludes
// counted or entered. Raises what the listing and the per-file step raise; catches nothing for good.
void CountLinesInFolder(const ScanOptions& options, LONGLONG* pTotal, CString strPattern,
                        CWalkObserver* pObserver = nullptr, const CNameExclusion* pExclusion = nullptr);

// The pattern of a folder: the folder as given, the separator, "*.*".
CString MakeSearchPattern(const CString& strFolder);
