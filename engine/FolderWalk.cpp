#include "FolderWalk.h"

#include "FileLines.h"
#include "PathFolder.h"
#include "afxexcept.h"
#include "afxpath.h"

#include <algorithm>
#include <vector>

namespace {

// The folders being walked on the current path. Links may lead back to one of them; entering it
// again would walk the same tree until the pattern grows too long (and two such links make that
// exponential), so the walk passes over it.
class CFolderPath {
 public:
  BOOL Contains(const CPathFolder& folder) const {
    return std::any_of(m_folders.begin(), m_folders.end(), [&](const CPathFolder* p) { return p->IsSameAs(folder); });
  }
  void Push(const CPathFolder& folder) { m_folders.push_back(&folder); }
  void Pop() { m_folders.pop_back(); }

 private:
  std::vector<const CPathFolder*, CAfxAllocator<const CPathFolder*>> m_folders;
};

// Holds a folder on the path while it is walked.
class CFolderOnPath {
 public:
  CFolderOnPath(CFolderPath& path, const CPathFolder& folder) : m_path(path) { m_path.Push(folder); }
  ~CFolderOnPath() { m_path.Pop(); }
  CFolderOnPath(const CFolderOnPath&) = delete;
  CFolderOnPath& operator=(const CFolderOnPath&) = delete;

 private:
  CFolderPath& m_path;
};

// The one-thread walk, which measures each counted entry at once: the dialog's own.
class CFolderWalk {
 public:
  CFolderWalk(const ScanOptions& options, LONGLONG* pTotal, CWalkObserver* pObserver,
              const CNameExclusion* pExclusion)
      : m_rules(options, pExclusion), m_pTotal(pTotal), m_pObserver(pObserver) {}

  // Walks a folder's pattern unless the folder is already being walked higher up.
  void EnterFolder(const CString& strFolder, const CString& strPattern) {
    try {
      CPathFolder folder;
      folder.Look(strFolder);
      if (m_path.Contains(folder)) return;
      CFolderOnPath onPath(m_path, folder);
      WalkPattern(strPattern);
    } catch (CException*) {
      TellStop(FolderForReport(strFolder));
      throw;
    }
  }

 private:
  // One listing; a listing that did not start still gets its one pass, with no entry.
  void WalkPattern(const CString& strPattern) {
    CFileFind finder;
    finder.FindFile(strPattern);
    BOOL bMore;
    do {
      bMore = finder.FindNextFile();
      if (m_rules.IsExcluded(finder)) continue;
      CountEntry(finder);
      if (m_rules.IsWalkedSubfolder(finder)) {
        CString strFolder = finder.GetFilePath();
        EnterFolder(strFolder, MakeSearchPattern(strFolder));
      }
    } while (bMore);
  }

  void CountEntry(const CFileFind& finder) {
    Kind kind = m_rules.CountedKind(finder);
    if (kind == KIND_NONE) return;
    CString strPath = finder.GetFilePath();
    COpenHint hint = finder.GetOpenHint();
    hint.m_pVolumes = &m_volumes;
    LONGLONG nBytes = 0;
    LONGLONG nAmount;
    try {
      nAmount = m_fileCounter.CountFileLines(strPath, &nBytes, &hint);
    } catch (CException*) {
      TellStop(strPath);
      throw;
    }
    *m_pTotal += nAmount;
    if (m_pObserver != nullptr) m_pObserver->OnEntryCounted(kind, strPath, nAmount, nBytes);
  }

  // The innermost place a failure passes is where the count stopped; the levels above it keep quiet.
  void TellStop(const CString& strWhere) {
    if (m_bStopTold) return;
    m_bStopTold = TRUE;
    if (m_pObserver != nullptr) m_pObserver->OnCountStopped(strWhere);
  }

  CEntryRules m_rules;
  LONGLONG* m_pTotal;
  CWalkObserver* m_pObserver;
  CFileLineCounter m_fileCounter;  // one read buffer for the whole walk
  CVolumeAnswers m_volumes;        // each volume asked once per count
  CFolderPath m_path;
  BOOL m_bStopTold = FALSE;
};

}  // namespace

BOOL CEntryRules::IsExcluded(const CFileFind& finder) const {
  if (m_pExclusion == nullptr || m_pExclusion->IsEmpty()) return FALSE;
  const CString& strName = finder.GetFileName();
  return !strName.IsEmpty() && m_pExclusion->Excludes(strName);
}

Kind CEntryRules::CountedKind(const CFileFind& finder) const { return MatchNameFilter(m_options, finder.GetFileName()); }

BOOL CEntryRules::IsWalkedSubfolder(const CFileFind& finder) const {
  if (!m_options.m_bSubfolders || !finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  const CString& strName = finder.GetFileName();
  return strName != _T(".") && strName != _T("..");
}

void CountLinesInFolder(const ScanOptions& options, LONGLONG* pTotal, CString strPattern, CWalkObserver* pObserver,
                        const CNameExclusion* pExclusion) {
  CFolderWalk walk(options, pTotal, pObserver, pExclusion);
  walk.EnterFolder(AfxFolderOfPattern(strPattern), strPattern);
}

CString MakeSearchPattern(const CString& strFolder) { return strFolder + AFX_PATH_SEP + _T("*.*"); }

CString FolderForReport(const CString& strFolder) {
  int n = strFolder.GetLength();
  BOOL bRoot = n <= AfxDriveLength(strFolder) + 1;
  return !bRoot && AfxIsPathSeparator(strFolder[n - 1]) ? strFolder.Left(n - 1) : strFolder;
}
