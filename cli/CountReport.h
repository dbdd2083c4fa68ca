// What the counter tells of a finished count: the total lines, the table by kind, the file list,
// the JSON object.
#pragma once

#include "FolderWalk.h"

#include <vector>

// What one folder's count met: files measured and amount added under each kind, with
// m_bListFiles every file that added to the total, and where a failure stopped the count.
class CKindTally : public CWalkObserver {
 public:
  struct KindTotals {
    LONGLONG m_nFiles = 0;  // entries that opened as files
    LONGLONG m_nAmount = 0;
  };
  struct CountedFile {
    CString m_strPath;
    LONGLONG m_nAmount;
  };

  void OnEntryCounted(Kind kind, const CString& strPath, LONGLONG nAmount, LONGLONG nBytes) override;
  void OnCountStopped(const CString& strWhere) override { m_strStoppedAt = strWhere; }

  // Adds another tally's totals to this one's (not its files).
  void AddTotals(const CKindTally& other);

  BOOL m_bListFiles = FALSE;
  KindTotals m_kinds[KIND_COUNT];
  LONGLONG m_nFiles = 0;
  LONGLONG m_nBytes = 0;
  std::vector<CountedFile> m_files;  // in walk order
  CString m_strStoppedAt;
};

// One FOLDER's finished count.
struct FolderCount {
  CString m_strFolder;  // as given on the command line
  LONGLONG m_nTotal = 0;
  CKindTally m_tally;
};

struct ReportForm {
  BOOL m_bByKind = FALSE;
  BOOL m_bFiles = FALSE;
  BOOL m_bJson = FALSE;
};

// The whole result. Text: the file lines with --files; with several folders a line
// "FOLDER: Total Line Count : N" each; the kind table of them all with --by-kind; and the total
// line. JSON: one folder's object, or with several {"folders":[...],"total":N}.
CString FormatReport(const std::vector<FolderCount>& counts, const ReportForm& form);

// The digits of a count.
CString FormatCount(LONGLONG nCount);

// "Total Line Count : N" and a line break: the line scripts rely on.
CString FormatTotalLine(LONGLONG nTotal);

// One line per kind with its files and amount, a total line, then the total line above.
CString FormatKindTable(const CKindTally& tally, LONGLONG nTotal);

// One folder's count as one JSON object, without a line break.
CString FormatKindJson(const CKindTally& tally, LONGLONG nTotal, const CString& strFolder);

// A JSON string literal. A unit that is no valid UTF-16 (a name byte that was not UTF-8 becomes a
// lone surrogate) is written as its \u escape, so that the text stays valid and loses nothing.
CString JsonString(const CString& strText);
