#include "CountReport.h"

#include <vector>

namespace {

const int COLUMN_WIDTH = 14;

// A table row: the kind, its files and amount, and with --code its split.
CString TableLine(const CString& strKind, const CKindSums& sums, BOOL bCode) {
  CString strLine = PadRight(strKind, 8) + PadLeft(FormatCount(sums.m_nFiles), COLUMN_WIDTH) +
                    PadLeft(FormatCount(sums.m_nAmount), COLUMN_WIDTH);
  if (bCode) {
    strLine += PadLeft(FormatCount(sums.m_split.m_nCode), COLUMN_WIDTH) +
               PadLeft(FormatCount(sums.m_split.m_nComment), COLUMN_WIDTH) +
               PadLeft(FormatCount(sums.m_split.m_nBlank), COLUMN_WIDTH);
  }
  return strLine + _T("\n");
}

// The widths here must stay equal to those in TableLine, or the headings no longer stand over
// their columns.
CString TableHeading(BOOL bCode) {
  CString strLine = PadRight(_T("Kind"), 8) + PadLeft(_T("Files"), COLUMN_WIDTH) + PadLeft(_T("Amount"), COLUMN_WIDTH);
  if (bCode) strLine += PadLeft(_T("Code"), COLUMN_WIDTH) + PadLeft(_T("Comment"), COLUMN_WIDTH) + PadLeft(_T("Blank"), COLUMN_WIDTH);
  return strLine + _T("\n");
}

// The rows in the dialog's order, the further extensions before "every entry".
CAfxVector<Kind> KindsInOrder(const CKindSet& kinds) {
  CAfxVector<Kind> order;
  for (Kind kind = 0; kind < KIND_ALL; ++kind) order.push_back(kind);
  for (Kind kind = KIND_COUNT; kind < kinds.Count(); ++kind) order.push_back(kind);
  order.push_back(KIND_ALL);
  return order;
}

// With --code, the split of the total, under the total line that scripts rely on.
CString SplitLine(const CKindSums& sums) {
  return _T("Code : ") + FormatCount(sums.m_split.m_nCode) + _T("  Comment : ") + FormatCount(sums.m_split.m_nComment) +
         _T("  Blank : ") + FormatCount(sums.m_split.m_nBlank) + _T("\n");
}

CString FormatKindTable(const CKindSet& kinds, const CCountSums& sums, BOOL bCode) {
  CString strTable = TableHeading(bCode);
  for (Kind kind : KindsInOrder(kinds)) strTable += TableLine(kinds.Label(kind), sums.Of(kind), bCode);
  return strTable + TableLine(_T("Total"), sums.All(), bCode);
}

// The value goes in unquoted and unescaped, so it must already be JSON: digits from FormatCount, a
// literal from JsonString, or a finished array.
CString JsonField(PCXSTR pszName, const CString& strValue) { return JsonString(pszName) + _T(":") + strValue; }

// The split's fields, after a comma, with --code.
CString JsonSplit(const CLineSplit& split, BOOL bCode) {
  // Empty without --code, and otherwise starting with its own comma, so callers append it straight
  // after a field and add no comma themselves.
  if (!bCode) return CString();
  return _T(",") + JsonField(_T("code"), FormatCount(split.m_nCode)) + _T(",") +
         JsonField(_T("comment"), FormatCount(split.m_nComment)) + _T(",") + JsonField(_T("blank"), FormatCount(split.m_nBlank));
}

CString JsonFileList(const CFileList& list, BOOL bCode) {
  CString strList(_T("["));
  for (const CFileList::CountedFile& file : list.m_files) {
    if (strList.GetLength() > 1) strList += _T(",");
    strList += _T("{") + JsonPathField(_T("path"), file.m_strPath) + _T(",") +
               JsonField(_T("amount"), FormatCount(file.m_measure.m_nAmount)) + JsonSplit(file.m_measure.m_split, bCode) + _T("}");
  }
  return strList + _T("]");
}

// One folder's count as one JSON object.
CString FolderJson(const CKindSet& kinds, const FolderCount& count, const ReportForm& form) {
  const CCountSums& sums = count.m_result.m_sums;
  CString strKinds;
  for (Kind kind : KindsInOrder(kinds)) {
    if (!strKinds.IsEmpty()) strKinds += _T(",");
    CKindSums of = sums.Of(kind);
    strKinds += _T("{") + JsonField(_T("kind"), JsonString(kinds.Label(kind))) + _T(",") +
                JsonField(_T("files"), FormatCount(of.m_nFiles)) + _T(",") +
                JsonField(_T("amount"), FormatCount(of.m_nAmount)) + JsonSplit(of.m_split, form.m_bCode) + _T("}");
  }
  // The folder as given keeps its lone surrogates escaped, which a caller's own decoding of a
  // name (Python's os.fsdecode) gives back; a file's path is strict, with its bytes beside.
  CString strJson = _T("{") + JsonField(_T("folder"), JsonString(count.m_strFolder)) + _T(",") +
                    JsonField(_T("total"), FormatCount(sums.Total())) + _T(",") +
                    JsonField(_T("files"), FormatCount(sums.All().m_nFiles)) + _T(",") +
                    JsonField(_T("bytes"), FormatCount(sums.All().m_nBytes)) + JsonSplit(sums.All().m_split, form.m_bCode) +
                    _T(",") + JsonField(_T("kinds"), _T("[") + strKinds + _T("]"));
  // The field depends on the option and not on the list: with --files and nothing counted it is
  // still there, as an empty array.
  if (form.m_bFiles) strJson += _T(",") + JsonField(_T("counted"), JsonFileList(count.m_list, form.m_bCode));
  return strJson + _T("}");
}

// One folder: its own object; several: their objects in a "folders" array, and the sum.
CString JsonReport(const CKindSet& kinds, const FolderCounts& counts, const ReportForm& form) {
  if (counts.size() == 1) return FolderJson(kinds, counts[0], form);
  CString strFolders;
  LONGLONG nTotal = 0;
  for (const FolderCount& count : counts) {
    if (!strFolders.IsEmpty()) strFolders += _T(",");
    strFolders += FolderJson(kinds, count, form);
    nTotal += count.m_result.m_sums.Total();
  }
  return _T("{") + JsonField(_T("folders"), _T("[") + strFolders + _T("]")) + _T(",") +
         JsonField(_T("total"), FormatCount(nTotal)) + _T("}");
}

// A --files line: the amount, with --code its split, a tab between each, then the path as a text
// report shows a name, so that every name is one line.
CString FileLine(const CFileList::CountedFile& file, BOOL bCode) {
  CString strLine = FormatCount(file.m_measure.m_nAmount) + _T("\t");
  if (bCode) {
    const CLineSplit& split = file.m_measure.m_split;
    strLine += FormatCount(split.m_nCode) + _T("\t") + FormatCount(split.m_nComment) + _T("\t") + FormatCount(split.m_nBlank) + _T("\t");
  }
  return strLine + ShownName(file.m_strPath) + _T("\n");
}

}  // namespace

// The zero test matches the one in CCountSums::Add. Change both together, or the list and the
// files total disagree.
void CFileList::OnFileCounted(Kind, const CString& strPath, const CFileMeasure& measure) {
  if (measure.m_nAmount == 0) return;  // not a file that opened: a folder, a link to nowhere, a locked file
  m_files.push_back(CountedFile{strPath, measure});
}

CString FormatTotalLine(LONGLONG nTotal) { return _T("Total Line Count : ") + FormatCount(nTotal) + _T("\n"); }

CString FormatReport(const CKindSet& kinds, const FolderCounts& counts, const ReportForm& form) {
  if (form.m_bJson) return JsonReport(kinds, counts, form) + _T("\n");
  CString strReport;
  CCountSums all;
  for (const FolderCount& count : counts) {
    for (const CFileList::CountedFile& file : count.m_list.m_files) strReport += FileLine(file, form.m_bCode);
    all.Add(count.m_result.m_sums);
  }
  if (counts.size() > 1) {
    for (const FolderCount& count : counts) strReport += ShownName(count.m_strFolder) + _T(": ") + FormatTotalLine(count.m_result.m_sums.Total());
  }
  if (form.m_bByKind) strReport += FormatKindTable(kinds, all, form.m_bCode);
  strReport += FormatTotalLine(all.Total());
  return form.m_bCode ? strReport + SplitLine(all.All()) : strReport;
}
