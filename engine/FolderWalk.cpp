#include "FolderWalk.h"

#include "FileLines.h"
#include "FolderIdentity.h"
#include "afxfile.h"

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

class CFolderWalk {
 public:
  CFolderWalk(const ScanOptions& options, CEntrySink& sink) : m_options(options), m_sink(sink) {}

  // Walks a folder's pattern unless the folder is already being walked higher up.
  void EnterFolder(const CString& strFolder, const CString& strPattern) {
    FolderIdentity identity;
    BOOL bKnown = GetFolderIdentity(strFolder, identity);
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
      if (IsSubfolder(finder)) {
        CString strFolder = finder.GetFilePath();
        EnterFolder(strFolder, MakeSearchPattern(strFolder));
      }
    } while (bMore);
  }

  void CountEntry(const CFileFind& finder) {
    FilterRow row = MatchNameFilter(m_options, finder.GetFileName());
    if (row != FILTER_NONE) m_sink.OnEntryAccepted(row, finder.GetFilePath());
  }

  BOOL IsSubfolder(const CFileFind& finder) const {
    if (!m_options.m_bSubfolders || !finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    CString strName = finder.GetFileName();
    return strName != _T(".") && strName != _T("..");
  }

  const ScanOptions& m_options;
  CEntrySink& m_sink;
  CFolderPath m_path;
};

// The one-thread walk's step: measures each entry at once and adds its amount.
class CMeasuringSink : public CEntrySink {
 public:
  CMeasuringSink(LONGLONG* pTotal, CWalkObserver* pObserver) : m_pTotal(pTotal), m_pObserver(pObserver) {}

  void OnEntryAccepted(FilterRow row, const CString& strPath) override {
    LONGLONG nBytes = 0;
    LONGLONG nAmount = m_fileCounter.CountFileLines(strPath, &nBytes);
    *m_pTotal += nAmount;
    if (m_pObserver != nullptr) m_pObserver->OnEntryCounted(row, nAmount, nBytes);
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

void WalkFolder(const ScanOptions& options, CString strPattern, CEntrySink* pSink) {
  CFolderWalk walk(options, *pSink);
  walk.EnterFolder(FolderOfPattern(strPattern), strPattern);
}

void CountLinesInFolder(const ScanOptions& options, LONGLONG* pTotal, CString strPattern, CWalkObserver* pObserver) {
  CMeasuringSink sink(pTotal, pObserver);
  WalkFolder(options, strPattern, &sink);
}

CString MakeSearchPattern(const CString& strFolder) { return strFolder + AFX_PATH_SEP + _T("*.*"); }
