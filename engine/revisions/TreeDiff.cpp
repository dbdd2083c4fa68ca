#include "public/RevisionChanges.h"

#include "lines/FileLines.h"
#include "public/RevisionCounter.h"
#include "revisions/LineClasses.h"

#include <algorithm>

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

CString NameOf(const CString& strPath) { return strPath.Mid(strPath.ReverseFind(_T('/')) + 1); }

// One side of a path: what the count makes of it.
struct CSide {
  BOOL m_bCounted = FALSE;
  CFileMeasure m_measure;
  CGitBlob m_blob;
};

class CTreeDiff {
 public:
  CTreeDiff(const CCountRequest& request, CGitRepository& repository)
      : m_request(request), m_repository(repository), m_fileCounter(request) {}

  CFileChange Compare(const CGitDelta& delta) {
    CFileChange change{nullptr, nullptr, CLineSplit(), CLineSplit(), delta.m_old.m_strPath, delta.m_new.m_strPath};
    CSide newSide = Read(delta.m_new);
    CSide oldSide = Read(delta.m_old);
    if (oldSide.m_bCounted) change.m_pOld = oldSide.m_measure.CountedLanguage();
    if (newSide.m_bCounted) change.m_pNew = newSide.m_measure.CountedLanguage();
    if (change.m_pOld == nullptr || change.m_pOld != change.m_pNew || delta.m_bBinary ||
        !LinesChanged(delta, oldSide, newSide, change)) {
      change.m_added = change.m_pNew != nullptr ? newSide.m_measure.m_split : CLineSplit();
      change.m_removed = change.m_pOld != nullptr ? oldSide.m_measure.m_split : CLineSplit();
    }
    return change;
  }

 private:
  // Whether a folder count of the revision counts this path: no folder on its way nor the file
  // passed over (CRevisionCounter's rules), a kind that takes its name, a file's blob.
  BOOL IsCounted(const CGitDelta::Side& side) const {
    if (!side.m_bExists || side.m_type != CGitEntry::FILE_BLOB) return FALSE;
    int nStart = 0;
    for (;;) {
      int nEnd = side.m_strPath.Find(_T('/'), nStart);
      BOOL bFolder = nEnd >= 0;
      CString strName = side.m_strPath.Mid(nStart, (bFolder ? nEnd : side.m_strPath.GetLength()) - nStart);
      CString strRelative = bFolder ? side.m_strPath.Left(nEnd) : side.m_strPath;
      if (CRevisionCounter::IsPassedOver(m_request, strName, strRelative, bFolder)) return FALSE;
      if (!bFolder) break;
      nStart = nEnd + 1;
    }
    return m_request.m_kinds.Match(NameOf(side.m_strPath)) != KIND_NONE;
  }

  // The side, its blob read and measured when it counts.
  CSide Read(const CGitDelta::Side& side) {
    CSide read;
    read.m_bCounted = IsCounted(side);
    if (!read.m_bCounted) return read;
    read.m_blob = m_repository.ReadBlob(side.m_id, side.m_strPath);
    read.m_measure = m_fileCounter.MeasureBytes(read.m_blob.Data(), read.m_blob.Size(), NameOf(side.m_strPath));
    read.m_bCounted = read.m_measure.CountedLanguage() != nullptr;
    return read;
  }

  // The changed lines by class, walking the hunks over both files' lines; FALSE where git and the
  // count divide the lines otherwise, which the classes would not add up across.
  BOOL LinesChanged(const CGitDelta& delta, const CSide& oldSide, const CSide& newSide, CFileChange& change) {
    CAfxVector<LineClass> oldLines, newLines;
    ClassifyEachLine(change.m_pOld, oldSide.m_blob.Data(), oldSide.m_blob.Size(), oldLines);
    ClassifyEachLine(change.m_pNew, newSide.m_blob.Data(), newSide.m_blob.Size(), newLines);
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
    for (const CGitHunk& hunk : delta.m_hunks) {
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
    if (!SameSplit(oldSum, oldSide.m_measure.m_split) || !SameSplit(newSum, newSide.m_measure.m_split)) return FALSE;
    change.m_added = added;
    change.m_removed = removed;
    return TRUE;
  }

  const CCountRequest& m_request;
  CGitRepository& m_repository;
  CFileLineCounter m_fileCounter;
};

}  // namespace

void DiffRevisions(const CCountRequest& request, CGitRepository& repository, const CGitId& oldTree,
                   const CGitId& newTree, const std::function<void(const CFileChange&)>& take) {
  CTreeDiff diff(request, repository);
  repository.DiffTrees(oldTree, newTree, [&](const CGitDelta& delta) {
    CFileChange change = diff.Compare(delta);
    if (change.m_pOld != nullptr || change.m_pNew != nullptr) take(change);
  });
}
