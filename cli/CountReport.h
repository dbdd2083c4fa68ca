// What the counter tells of a finished count: the total lines, the table by kind, the file list,
// the JSON object; with --code, the code, comment and blank lines in each.
#pragma once

#include "QuarvelEngine.h"
#include "TextFormat.h"

#include <vector>

// What one folder's count met beyond its sums: with m_bListFiles every file that added to the
// total, in walk order.
class CFileList : public CWalkObserver {
 public:
  struct CountedFile {
    CString m_strPath;
    CFileMeasure m_measure;
  };

  BOOL WantsEachFile() const override { return m_bListFiles; }
  void OnFileCounted(Kind kind, const CString& strPath, const CFileMeasure& measure) override;

  BOOL m_bListFiles = FALSE;
  CAfxVector<CountedFile> m_files;  // in walk order
};

// One FOLDER's finished count.
struct FolderCount {
  CString m_strFolder;  // as given on the command line
  CCountResult m_result;
  CFileList m_list;
};

typedef CAfxVector<FolderCount> FolderCounts;  // in the order given

struct ReportForm {
  BOOL m_bByKind = FALSE;
  BOOL m_bFiles = FALSE;
  BOOL m_bJson = FALSE;
  BOOL m_bCode = FALSE;
};

// The whole result. Text: the file lines with --files; with several folders a line
// "FOLDER: Total Line Count : N" each; the kind table of them all with --by-kind; and the total
// line, with --code followed by the split line. JSON: one folder's object, or with several
// {"folders":[...],"total":N}.
CString FormatReport(const CKindSet& kinds, const FolderCounts& counts, const ReportForm& form);

// "Total Line Count : N" and a line break: the line scripts rely on.
CString FormatTotalLine(LONGLONG nTotal);
