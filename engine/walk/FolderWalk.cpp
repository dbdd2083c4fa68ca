#include "public/QuarvelEngine.h"

#include "lines/FileLines.h"
#include "walk/FolderVisit.h"
#include "walk/PlainOpens.h"
#include "afxexcept.h"
#include "afxpath.h"

namespace {

// The one-thread walk, which measures each counted entry at once: the dialog's own.
class CFolderWalk {
 public:
  CFolderWalk(const CCountRequest& request, CCountResult& result, CWalkObserver* pObserver)
      : m_rules(request), m_result(result), m_pObserver(pObserver), m_fileCounter(request),
        m_nFilesMeasured(result.m_sums.All().m_nFiles), m_nBytesMeasured(result.m_sums.All().m_nBytes) {}

  // The files that may have other names count once the walk is done.
  void Settle() { m_result.m_names.Settle(m_result.m_sums, m_pObserver); }

  void WalkTop(const CString& strPattern) {
    CString strFolder = AfxFolderOfPattern(strPattern);
    m_rules.StartAt(strFolder);
    CFolderVisit top(nullptr, strFolder, strPattern, CString());
    Visit(top);
  }

  // A file named on its own: its kind by its name, as a listing's entry is chosen.
  void CountNamedFile(const CString& strPath) {
    int iName = strPath.GetLength();
    while (iName > 0 && !AfxIsPathSeparator(strPath[iName - 1])) --iName;
    Kind kind = m_rules.Request().m_kinds.Match(strPath.Mid(iName));
    if (kind != KIND_NONE) CountPath(kind, strPath, nullptr);
  }

 private:
  // Walks a folder unless EnterFolder keeps out of it. With keep-going, a failure of the folder's
  // own (its listing, its name) is told and its parent goes on. Short of handles, a listing up the
  // path lets its handle go and the folder is entered again: ignore rules read twice over give the
  // same verdicts.
  void Visit(CFolderVisit& visit) {
    CListingPath::CHold held(m_listings, visit.m_finder);
    try {
      const CFileFind* pFoundBy = visit.m_pParent != nullptr ? &visit.m_pParent->m_finder : nullptr;
      if (!m_listings.WithHandles([&] { return EnterFolder(m_rules, visit, pFoundBy, m_opens); })) return;
      WalkListing(visit);
    } catch (CException* e) {
      LONGLONG lListError = visit.m_lListError != 0 ? visit.m_lListError : visit.m_finder.GetReadError();
      if (!Fail(e, AfxWithoutClosingSeparator(visit.Folder()), lListError)) throw;
    }
  }

  // A listing that did not start still gets its one pass, with no entry.
  void WalkListing(CFolderVisit& visit) {
    CFileFind& finder = visit.m_finder;
    BOOL bMore;
    do {
      bMore = finder.FindNextFile();
      CPassedOver::Cause cause;
      if (m_rules.IsPassedOver(finder, visit.m_place, cause)) {
        PassOver(visit, cause);
        continue;
      }
      CountEntry(finder);
      if (m_rules.IsWalkedSubfolder(finder)) {
        CFolderVisit sub(&visit, finder.GetFilePath(), CString(), finder.GetFileName());
        Visit(sub);
      }
    } while (bMore);
  }

  void PassOver(const CFolderVisit& visit, CPassedOver::Cause cause) {
    ++m_result.m_passedOver.m_n[cause];
    if (m_pObserver == nullptr || !m_pObserver->WantsPassedOver() || cause == CPassedOver::selfOrParent) return;
    m_pObserver->OnPassedOver(m_rules.Explain(visit.m_finder, visit.m_place, cause));
  }

  void CountEntry(const CFileFind& finder) {
    Kind kind = m_rules.CountedKind(finder);
    if (kind == KIND_NONE) return;
    CountPath(kind, finder.GetFilePath(), &finder);
  }

  // pFinder: the listing that found the file, whose hint spares its open a look; nullptr for a file
  // named on its own. The hint is taken at each try: a listing that let its handle go opens by path.
  void CountPath(Kind kind, const CString& strPath, const CFileFind* pFinder) {
    CFileMeasure measure;
    try {
      measure = m_listings.WithHandles([&] {
        COpenHint hint = pFinder != nullptr ? pFinder->GetOpenHint() : COpenHint();
        hint.m_pVolumes = &m_volumes;
        return m_fileCounter.Measure(strPath, &hint);
      });
    } catch (CException* e) {
      if (Fail(e, strPath, 0)) return;
      throw;
    }
    if (measure.m_nAmount > 0) {
      ++m_nFilesMeasured;
      m_nBytesMeasured += measure.m_nBytes;
    }
    if (CFileNames::Holds(m_rules.Request(), measure)) {
      m_result.m_names.Meet(kind, strPath, measure);
    } else {
      m_result.m_sums.Add(kind, measure);
      if (m_pObserver != nullptr && m_pObserver->WantsEachFile() && m_pObserver->WantsFile(kind, measure)) {
        m_pObserver->OnFileCounted(kind, strPath, measure);
      }
    }
    if (m_pObserver != nullptr) m_pObserver->OnProgress(m_nFilesMeasured, m_nBytesMeasured);
  }

  // The innermost place a failure passes is where it is told; the levels above it keep quiet. With
  // keep-going, TRUE: it was told and let go, and the walk goes on. Running out of memory ends the
  // count whatever was asked: the walk could not keep its own books.
  BOOL Fail(CException* e, const CString& strWhere, LONGLONG lListError) {
    if (e == m_pTold) return FALSE;
    if (!TellFailure(m_rules.Request(), m_pObserver, m_result, *e, strWhere, lListError)) {
      m_pTold = e;
      return FALSE;
    }
    CExceptionPtr gone(e);
    return TRUE;
  }

  CEntryRules m_rules;
  CPlainOpens m_opens;             // the opens of the rules' files
  CCountResult& m_result;
  CWalkObserver* m_pObserver;
  CFileLineCounter m_fileCounter;  // one read buffer for the whole walk
  CVolumeAnswers m_volumes;        // each volume asked once per count
  CListingPath m_listings;         // the listings open down the path, whose handles a deep path may take back
  const CException* m_pTold = nullptr;  // the failure on its way out, told already
  // For the status line: those of the result's sums, and each file measured since, whether it
  // counts now or once the walk is done.
  LONGLONG m_nFilesMeasured;
  LONGLONG m_nBytesMeasured;
};

}  // namespace

void CountTree(const CCountRequest& request, const CString& strPattern, CCountResult& result, CWalkObserver* pObserver) {
  CFolderWalk walk(request, result, pObserver);
  walk.WalkTop(strPattern);
  walk.Settle();
}

void CountFile(const CCountRequest& request, const CString& strPath, CCountResult& result, CWalkObserver* pObserver) {
  CFolderWalk walk(request, result, pObserver);
  walk.CountNamedFile(strPath);
  walk.Settle();
}

void CountLinesInFolder(const ScanOptions& options, LONGLONG* pTotal, CString strPattern) {
  CCountRequest request(options);
  CCountResult result;
  CountTree(request, strPattern, result);
  *pTotal += result.m_sums.Total();
}

CString MakeSearchPattern(const CString& strFolder) { return strFolder + AFX_PATH_SEP + _T("*.*"); }
