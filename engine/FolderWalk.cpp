#include "FolderWalk.h"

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
  CFolderWalk(const CCountRequest& request, CCountResult& result, CWalkObserver* pObserver)
      : m_rules(request), m_result(result), m_pObserver(pObserver), m_fileCounter(request.m_bSplitLines) {}

  void WalkTop(const CString& strPattern) {
    CString strFolder = AfxFolderOfPattern(strPattern);
    m_rules.StartAt(strFolder);
    EnterFolder(strFolder, strPattern, CFolderPlace(), nullptr);
  }

 private:
  // Walks a folder's pattern unless the folder is already being walked higher up, or lies on
  // another file system than the top one when the walk keeps to one. With keep-going, a failure
  // of the folder's own (its listing, its name) is told and its parent goes on.
  void EnterFolder(const CString& strFolder, const CString& strPattern, const CFolderPlace& place,
                   const CFolderPlace* pParent) {
    LONGLONG lListError = 0;
    try {
      CPathFolder folder;
      folder.Look(strFolder);
      if (m_path.Contains(folder) || !m_rules.MayEnter(strFolder)) return;
      CFolderOnPath onPath(m_path, folder);
      CIgnoreRules ignore(pParent != nullptr ? pParent->m_pIgnore : nullptr, place.m_strRelative);
      CFolderPlace here = place;
      if (m_rules.Request().m_bGitignore) {
        m_listings.WithHandles([&] { m_rules.LoadIgnoreRules(ignore, strFolder, pParent == nullptr); });
        here.m_pIgnore = &ignore;
      }
      WalkPattern(strPattern, here, lListError);
    } catch (CException* e) {
      if (!Fail(e, AfxWithoutClosingSeparator(strFolder), lListError)) throw;
    }
  }

  // One listing; a listing that did not start still gets its one pass, with no entry.
  void WalkPattern(const CString& strPattern, const CFolderPlace& place, LONGLONG& lListError) {
    CFileFind finder;
    CListingPath::CHold held(m_listings, finder);
    try {
      m_listings.WithHandles([&] { return finder.FindFile(strPattern); });
    } catch (CException*) {
      lListError = finder.GetStartError();
      throw;
    }
    lListError = finder.GetStartError();
    BOOL bMore;
    do {
      bMore = finder.FindNextFile();
      if (m_rules.IsPassedOver(finder, place)) continue;
      CountEntry(finder);
      if (m_rules.IsWalkedSubfolder(finder)) {
        CString strFolder = finder.GetFilePath();
        CFolderPlace sub;
        sub.m_strRelative = m_rules.RelativeOf(place, finder.GetFileName());
        EnterFolder(strFolder, MakeSearchPattern(strFolder), sub, &place);
      }
    } while (bMore);
  }

  void CountEntry(const CFileFind& finder) {
    Kind kind = m_rules.CountedKind(finder);
    if (kind == KIND_NONE) return;
    CString strPath = finder.GetFilePath();
    CFileMeasure measure;
    try {
      measure = m_listings.WithHandles([&] {
        COpenHint hint = finder.GetOpenHint();
        hint.m_pVolumes = &m_volumes;
        return m_fileCounter.Measure(strPath, &hint);
      });
    } catch (CException* e) {
      if (Fail(e, strPath, 0)) return;
      throw;
    }
    m_result.m_sums.Add(kind, measure);
    if (m_pObserver == nullptr) return;
    if (m_pObserver->WantsEachFile()) m_pObserver->OnFileCounted(kind, strPath, measure);
    m_pObserver->OnProgress(m_result.m_sums.All().m_nFiles, m_result.m_sums.All().m_nBytes);
  }

  // The innermost place a failure passes is where it is told; the levels above it keep quiet. With
  // keep-going, TRUE: it was told and let go, and the walk goes on. Running out of memory ends the
  // count whatever was asked: the walk could not keep its own books.
  BOOL Fail(CException* e, const CString& strWhere, LONGLONG lListError) {
    if (e == m_pTold) return FALSE;
    BOOL bGoOn = m_rules.Request().m_bKeepGoing && dynamic_cast<CMemoryException*>(e) == nullptr;
    if (m_pObserver != nullptr) m_pObserver->OnFailure(CWalkFailure{e, strWhere, lListError, bGoOn});
    if (!bGoOn) {
      m_pTold = e;
      return FALSE;
    }
    ++m_result.m_nFailures;
    e->Delete();
    return TRUE;
  }

  CEntryRules m_rules;
  CCountResult& m_result;
  CWalkObserver* m_pObserver;
  CFileLineCounter m_fileCounter;  // one read buffer for the whole walk
  CVolumeAnswers m_volumes;        // each volume asked once per count
  CFolderPath m_path;
  CListingPath m_listings;  // the listings open down the path, whose handles a deep path may take back
  const CException* m_pTold = nullptr;  // the failure on its way out, told already
};

}  // namespace

void CountTree(const CCountRequest& request, const CString& strPattern, CCountResult& result, CWalkObserver* pObserver) {
  CFolderWalk walk(request, result, pObserver);
  walk.WalkTop(strPattern);
}

void CountLinesInFolder(const ScanOptions& options, LONGLONG* pTotal, CString strPattern) {
  CCountRequest request(options);
  CCountResult result;
  CountTree(request, strPattern, result);
  *pTotal += result.m_sums.Total();
}

CString MakeSearchPattern(const CString& strFolder) { return strFolder + AFX_PATH_SEP + _T("*.*"); }
