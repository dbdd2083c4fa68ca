#include "revisions/ChangeLines.h"

#include "public/RevisionCounter.h"
#include "revisions/LineClasses.h"

namespace {

void AddClass(CLineSplit& split, LineClass lineClass) {
  switch (lineClass) {
    case LINE_CODE: ++split.m_nCode; break;
    case LINE_COMMENT: ++split.m_nComment; break;
    case LINE_BLANK: ++split.m_nBlank; break;
  }
}

BOOL SameSplit(const CLineSplit& a, const CLineSplit& b) {
  return a.m_nCode == b.m_nCode && a.m_nComment == b.m_nComment && a.m_nBlank == b.m_nBlank;
}

// The changed lines by class, walking the hunks over both files' lines; FALSE where git and the
// count divide the lines otherwise, which the classes would not add up across.
BOOL LinesChanged(const CGitLineDiff& lines, const CFileBytes& oldFile, const CFileBytes& newFile, CFileChange& change) {
  CAfxVector<LineClass> oldLines, newLines;
  ClassifyEachLine(change.m_pOld, oldFile.m_pData, oldFile.m_nSize, oldLines);
  ClassifyEachLine(change.m_pNew, newFile.m_pData, newFile.m_nSize, newLines);
  CLineSplit added, removed;
  size_t nOld = 0, nNew = 0;  // the next line of each, from 0
  auto keep = [&](size_t nCount) {
    if (nOld + nCount > oldLines.size() || nNew + nCount > newLines.size()) return FALSE;
    for (size_t k = 0; k < nCount; ++k, ++nOld, ++nNew) {
      if (oldLines[nOld] == newLines[nNew]) continue;
      AddClass(removed, oldLines[nOld]);
      AddClass(added, newLines[nNew]);
    }
    return TRUE;
  };
  for (const CGitHunk& hunk : lines.m_hunks) {
    size_t nOldAt = static_cast<size_t>(hunk.m_nOldLines > 0 ? hunk.m_nOldStart - 1 : hunk.m_nOldStart);
    size_t nNewAt = static_cast<size_t>(hunk.m_nNewLines > 0 ? hunk.m_nNewStart - 1 : hunk.m_nNewStart);
    if (nOldAt < nOld || nOldAt - nOld != nNewAt - nNew || !keep(nOldAt - nOld)) return FALSE;
    if (nOld + hunk.m_nOldLines > oldLines.size() || nNew + hunk.m_nNewLines > newLines.size()) return FALSE;
    for (int k = 0; k < hunk.m_nOldLines; ++k) AddClass(removed, oldLines[nOld++]);
    for (int k = 0; k < hunk.m_nNewLines; ++k) AddClass(added, newLines[nNew++]);
  }
  if (oldLines.size() - nOld != newLines.size() - nNew || !keep(oldLines.size() - nOld)) return FALSE;
  // The classes line by line must be the measure's split, or the sums would not meet the counts.
  CLineSplit oldSum, newSum;
  for (LineClass c : oldLines) AddClass(oldSum, c);
  for (LineClass c : newLines) AddClass(newSum, c);
  if (!SameSplit(oldSum, oldFile.m_measure.m_split) || !SameSplit(newSum, newFile.m_measure.m_split)) return FALSE;
  change.m_added = added;
  change.m_removed = removed;
  return TRUE;
}

// Whether the hunks hold every line of both files, as the count divides them: the split of each is
// then what changed, and no line need be classed again (a file rewritten whole).
BOOL EveryLineChanged(const CGitLineDiff& lines, const CFileBytes& oldFile, const CFileBytes& newFile) {
  LONGLONG nOld = 0, nNew = 0;
  for (const CGitHunk& hunk : lines.m_hunks) nOld += hunk.m_nOldLines, nNew += hunk.m_nNewLines;
  return nOld == oldFile.m_measure.m_nAmount - 1 && nNew == newFile.m_measure.m_nAmount - 1;
}

}  // namespace

CString NameOf(const CString& strPath) { return strPath.Mid(strPath.ReverseFind(_T('/')) + 1); }

CString Joined(const CString& strFolder, const CString& strName) {
  return strFolder.IsEmpty() ? strName : strFolder + _T("/") + strName;
}

BOOL IsCountedPath(const CCountRequest& request, const CString& strPath) {
  int nStart = 0;
  for (;;) {
    int nEnd = strPath.Find(_T('/'), nStart);
    BOOL bFolder = nEnd >= 0;
    CString strName = strPath.Mid(nStart, (bFolder ? nEnd : strPath.GetLength()) - nStart);
    CString strRelative = bFolder ? strPath.Left(nEnd) : strPath;
    if (CRevisionCounter::IsPassedOver(request, strName, strRelative, bFolder)) return FALSE;
    if (!bFolder) break;
    nStart = nEnd + 1;
  }
  return request.m_kinds.Match(NameOf(strPath)) != KIND_NONE;
}

void TakeLines(const CGitLineDiff* pLines, const CFileBytes& oldFile, const CFileBytes& newFile, CFileChange& change) {
  if (pLines != nullptr && !pLines->m_bBinary && !EveryLineChanged(*pLines, oldFile, newFile) &&
      LinesChanged(*pLines, oldFile, newFile, change)) {
    return;
  }
  change.m_added = change.m_pNew != nullptr ? newFile.m_measure.m_split : CLineSplit();
  change.m_removed = change.m_pOld != nullptr ? oldFile.m_measure.m_split : CLineSplit();
}
