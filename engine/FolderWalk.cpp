#include "FolderWalk.h"

#include "FileLines.h"
#include "afxfile.h"

#include <algorithm>
#include <vector>

namespace {

// The folders being walked on the current path, by identity. Links may lead back to one of them;
// entering it again would walk the same tree until the pattern grows too long (and two such links
// make that exponential), so the walk passes over it.
class CFolderPath {
 public:
  BOOL Contains(const CFileIdentity& identity) const {
    return std::find(m_identities.begin(), m_identities.end(), identity) != m_identities.end();
  }
  void Push(const CFileIdentity& identity) { m_identities.push_back(identity); }
  void Pop() { m_identities.pop_back(); }

 private:
  std::vector<CFileIdentity, CAfxAllocator<CFileIdentity>> m_identities;
};

// Holds a folder on the path while it is walked; a folder whose identity is unknown is walked as
// usual and holds nothing.
class CFolderOnPath {
 public:
  CFolderOnPath(CFolderPath& path, BOOL bKnown, const CFileIdentity& identity) : m_path(path), m_bKnown(bKnown) {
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

class CFolderWalk {
 public:
  CFolderWalk(const ScanOptions& options, CEntrySink& sink) : m_options(options), m_sink(sink) {}

  // Walks a folder's pattern unless the folder is already being walked higher up.
  void EnterFolder(const CString& strFolder, const CString& strPattern) {
    CFileIdentity identity;
    BOOL bKnown = AfxGetPathIdentity(strFolder, identity);
    if (bKnown && m_path.Contains(identity)) return;
    CFolderOnPath onPath(m_path, bKnown, identity);
    WalkPattern(strPattern);
  }

 private:
  // One listing; a listing that did not start still gets its one pass, with no entry.
  void WalkPattern(const CString& strPattern) {
    CFileFind finder;
    finder.FindFile(strPattern);
    BOOL bMore;
    do {
      bMore = finder.FindNextFile();
      CountEntry(finder);
      if (IsWalkedSubfolder(m_options, finder)) {
        CString strFolder = finder.GetFilePath();
        EnterFolder(strFolder, MakeSearchPattern(strFolder));
      }
    } while (bMore);
  }

  void CountEntry(const CFileFind& finder) {
    FilterRow row = CountedRow(m_options, finder);
    if (row != FILTER_NONE) m_sink.OnEntryAccepted(row, finder);
  }

  const ScanOptions& m_options;
  CEntrySink& m_sink;
  CFolderPath m_path;
};

// The one-thread walk's step: measures each entry at once and adds its amount.
class CMeasuringSink : public CEntrySink {
 public:
  CMeasuringSink(LONGLONG* pTotal, CWalkObserver* pObserver) : m_pTotal(pTotal), m_pObserver(pObserver) {}

  void OnEntryAccepted(FilterRow row, const CFileFind& finder) override {
    CString strPath = finder.GetFilePath();
    COpenHint hint = finder.GetOpenHint();
    hint.m_pVolumes = &m_volumes;
    LONGLONG nBytes = 0;
    LONGLONG nAmount = m_fileCounter.CountFileLines(strPath, &nBytes, &hint);
    *m_pTotal += nAmount;
    if (m_pObserver != nullptr) m_pObserver->OnEntryCounted(row, nAmount, nBytes);
  }

 private:
  LONGLONG* m_pTotal;
  CWalkObserver* m_pObserver;
  CFileLineCounter m_fileCounter;  // one read buffer for the whole walk
  CVolumeAnswers m_volumes;        // each volume asked once per count
};

}  // namespace

FilterRow CountedRow(const ScanOptions& options, const CFileFind& finder) {
  return MatchNameFilter(options, finder.GetFileName());
}

BOOL IsWalkedSubfolder(const ScanOptions& options, const CFileFind& finder) {
  if (!options.m_bSubfolders || !finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  CString strName = finder.GetFileName();
  return strName != _T(".") && strName != _T("..");
}

void WalkFolder(const ScanOptions& options, CString strPattern, CEntrySink* pSink) {
  CFolderWalk walk(options, *pSink);
  walk.EnterFolder(AfxFolderOfPattern(strPattern), strPattern);
}

void CountLinesInFolder(const ScanOptions& options, LONGLONG* pTotal, CString strPattern, CWalkObserver* pObserver) {
  CMeasuringSink sink(pTotal, pObserver);
  WalkFolder(options, strPattern, &sink);
}

CString MakeSearchPattern(const CString& strFolder) { return strFolder + AFX_PATH_SEP + _T("*.*"); }
