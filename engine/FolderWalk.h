// The walk: counts the entries of one folder pattern, and of its subfolders when asked.
#pragma once

#include "NameFilter.h"
#include "ScanOptions.h"
#include "afxfile.h"

// What the walk tells as it goes, for front ends that show more than the total.
class CWalkObserver {
 public:
  virtual ~CWalkObserver() = default;
  // An entry that the filter accepted under row was measured: it added nAmount, from nBytes read.
  virtual void OnEntryCounted(FilterRow row, LONGLONG nAmount, LONGLONG nBytes) = 0;
};

// The walk's step for an entry that the name filter accepted: entries come in walk order.
class CEntrySink {
 public:
  virtual ~CEntrySink() = default;
  // The finder's current entry; its path is asked for here, where a listing that did not start
  // raises.
  virtual void OnEntryAccepted(FilterRow row, const CFileFind& finder) = 0;
};

// How the walk takes the current entry of a listing: the row that counts it (FILTER_NONE: not
// counted), and whether it is a subfolder to walk.
FilterRow CountedRow(const ScanOptions& options, const CFileFind& finder);
BOOL IsWalkedSubfolder(const ScanOptions& options, const CFileFind& finder);

// Walks as CountLinesInFolder does, but hands every accepted entry to pSink instead of measuring it.
void WalkFolder(const ScanOptions& options, CString strPattern, CEntrySink* pSink);

// Adds to *pTotal the amount of every entry of the pattern's folder that the name filter counts,
// and with m_bSubfolders of every folder below it. A folder already being walked higher up on the
// current path (a link cycle) is not entered again. Raises what the listing and the per-file step
// raise; catches nothing.
void CountLinesInFolder(const ScanOptions& options, LONGLONG* pTotal, CString strPattern,
                        CWalkObserver* pObserver = nullptr);

// The pattern of a folder: the folder as given, the separator, "*.*".
CString MakeSearchPattern(const CString& strFolder);
