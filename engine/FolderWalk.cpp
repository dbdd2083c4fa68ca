#include "FolderWalk.h"

#include "FileLines.h"
#include "FolderIdentity.h"
#include "afxexcept.h"
#include "afxfile.h"
#include "afxpath.h"

#include <algorithm>
#include <vector>

namespace {

// The folders being walked on the current path, by identity. Links may lead back to one of them;
// entering it again would walk the same tree until the pattern grows too long (and two such links
// make that exponential), so the walk passes over it.
class CFolderPath {
 public:
  BOOL Contains(const FolderIdentity& identity) const {
    return std::find(m_identities.begin(), m_identities.end(), identity) != m_identities.end();
  }
  void Push(const FolderIdentity& identity) { m_identities.push_back(identity); }
  void Pop() { m_identities.pop_back(); }

 private:
  std::vector<FolderIdentity, CAfxAllocator<FolderIdentity>> m_identities;
};

// Holds a folder on the path while it is walked; a folder whose identity is unknown is walked as
// usual and holds nothing.
class CFolderOnPath {
 public:
  CFolderOnPath(CFolderPath& path, BOOL bKnown, const FolderIdentity& identity) : m_path(path), m_bKnown(bKnown) {
    if (m_bKnown) m_path.Push(identity);
  }
  ~CFolderOnPath() {
    if (m_bKnown) m_path.Pop();
  }
  CFolderOnPath(const CFolderOnPath&) = delete;
  CFolderOnPath& operator=(const CFolderOnPath&) = delete;

 private:
  CFolderPath& m_path;
  BOOL m_bKnown;
};

// The top folder comes with its closing separator; a failure names it as the user would.
CString WithoutClosingSeparator(const CString& strFolder) {
  int n = strFolder.GetLength();
  BOOL bRoot = n <= AfxDriveLength(strFolder) + 1;
  return !bRoot && AfxIsPathSeparator(strFolder[n - 1]) ? strFolder.Left(n - 1) : strFolder;
}

class CFolderWalk {
 public:
  CFolderWalk(const ScanOptions& options, CEntrySink& sink, const CNameExclusion* pExclusion)
      : m_options(options), m_sink(sink), m_pExclusion(pExclusion) {}

  // Walks a folder's pattern unless the folder is already being walked higher up.
  void EnterFolder(const CString& strFolder, const CString& strPattern) {
    try {
      FolderIdentity identity;
      BOOL bKnown = GetFolderIdentity(strFolder, identity);
      if (bKnown && m_path.Contains(identity)) return;
      CFolderOnPath onPath(m_path, bKnown, identity);
      WalkPattern(strPattern);
    } catch (CException*) {
      TellStop(WithoutClosingSeparator(strFolder));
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
      if (IsExcluded(finder)) continue;
      CountEntry(finder);
      if (IsSubfolder(finder)) {
        CString strFolder = finder.GetFilePath();
        EnterFolder(strFolder, MakeSearchPattern(strFolder));
      }
    } while (bMore);
  }

  // Only a listed entry is excluded: the pass of a listing that did not start has no name.
  BOOL IsExcluded(const CFileFind& finder) const {
    if (m_pExclusion == nullptr || m_pExclusion->IsEmpty()) return FALSE;
    CString strName = finder.GetFileName();
    return !strName.IsEmpty() && m_pExclusion->Excludes(strName);
  }

  void CountEntry(const CFileFind& finder) {
    Kind kind = MatchNameFilter(m_options, finder.GetFileName());
    if (kind == KIND_NONE) return;
    CString strPath = finder.GetFilePath();
    try {
      m_sink.OnEntryAccepted(kind, strPath, finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY));
    } catch (CException*) {
      TellStop(strPath);
      throw;
    }
  }

  BOOL IsSubfolder(const CFileFind& finder) const {
    if (!m_options.m_bSubfolders || !finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    CString strName = finder.GetFileName();
    return strName != _T(".") && strName != _T("..");
  }

  // The innermost place a failure passes is where the count stopped; the levels above it keep quiet.
  void TellStop(const CString& strWhere) {
    if (m_bStopTold) return;
    m_bStopTold = TRUE;
    m_sink.OnWalkStopped(strWhere);
  }

  const ScanOptions& m_options;
  CEntrySink& m_sink;
  const CNameExclusion* m_pExclusion;
  CFolderPath m_path;
  BOOL m_bStopTold = FALSE;
};

// The one-thread walk's step: measures each entry at once and adds its amount.
class CMeasuringSink : public CEntrySink {
 public:
  CMeasuringSink(LONGLONG* pTotal, CWalkObserver* pObserver) : m_pTotal(pTotal), m_pObserver(pObserver) {}

  void OnEntryAccepted(Kind kind, const CString& strPath, BOOL) override {
    LONGLONG nBytes = 0;
    LONGLONG nAmount = m_fileCounter.CountFileLines(strPath, &nBytes);
    *m_pTotal += nAmount;
    if (m_pObserver != nullptr) m_pObserver->OnEntryCounted(kind, strPath, nAmount, nBytes);
  }

  void OnWalkStopped(const CString& strWhere) override {
    if (m_pObserver != nullptr) m_pObserver->OnCountStopped(strWhere);
  }

 private:
  LONGLONG* m_pTotal;
  CWalkObserver* m_pObserver;
  CFileLineCounter m_fileCounter;  // one read buffer for the whole walk
};

// The folder a pattern lists, from its absolute form, so that a pattern without a folder part
// names the current folder: everything up to and including the last separator.
CString FolderOfPattern(const CString& strPattern) {
  CString strFull;
  if (!AfxFullPath(strPattern, strFull)) return CString();
  int i = strFull.GetLength();
  while (i > 0 && !AfxIsPathSeparator(strFull[i - 1])) --i;
  return strFull.Left(i);
}

}  // namespace

void WalkFolder(const ScanOptions& options, CString strPattern, CEntrySink* pSink, const CNameExclusion* pExclusion) {
  CFolderWalk walk(options, *pSink, pExclusion);
  walk.EnterFolder(FolderOfPattern(strPattern), strPattern);
}

void CountLinesInFolder(const ScanOptions& options, LONGLONG* pTotal, CString strPattern, CWalkObserver* pObserver,
                        const CNameExclusion* pExclusion) {
  CMeasuringSink sink(pTotal, pObserver);
  WalkFolder(options, strPattern, &sink, pExclusion);
}

CString MakeSearchPattern(const CString& strFolder) { return strFolder + AFX_PATH_SEP + _T("*.*"); }
