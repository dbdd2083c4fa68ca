// What the counter tells of a finished count: the total line, the table by kind, the JSON object.
#pragma once

#include "FolderWalk.h"

// Files measured and amount added under each kind.
class CKindTally : public CWalkObserver {
 public:
  struct KindTotals {
    LONGLONG m_nFiles = 0;  // entries that opened as files
    LONGLONG m_nAmount = 0;
  };

  void OnEntryCounted(Kind kind, const CString& strPath, LONGLONG nAmount, LONGLONG nBytes) override;

  KindTotals m_kinds[KIND_COUNT];
  LONGLONG m_nFiles = 0;
  LONGLONG m_nBytes = 0;
};

// The digits of a count.
CString FormatCount(LONGLONG nCount);

// "Total Line Count : N" and a line break: the line scripts rely on.
CString FormatTotalLine(LONGLONG nTotal);

// One line per kind with its files and amount, a total line, then the total line above.
CString FormatKindTable(const CKindTally& tally, LONGLONG nTotal);

// The same as one JSON object on one line.
CString FormatKindJson(const CKindTally& tally, LONGLONG nTotal, const CString& strFolder);

// A JSON string literal. A unit that is no valid UTF-16 (a name byte that was not UTF-8 becomes a
// lone surrogate) is written as its \u escape, so that the text stays valid and loses nothing.
CString JsonString(const CString& strText);
