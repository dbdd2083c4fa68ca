// The walk: counts the entries of one folder pattern, and of its subfolders when asked.
#pragma once

#include "NameFilter.h"
#include "ScanOptions.h"
#include "afxstr.h"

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
  virtual void OnEntryAccepted(FilterRow row, const CString& strPath) = 0;
};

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
