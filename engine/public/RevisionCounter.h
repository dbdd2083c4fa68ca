// A revision counted from the repository's object store, as a folder count of its checkout would
// count it: the same entries chosen, the same measure of each file, the same sums and files told.
#pragma once

#include "CountRequest.h"
#include "CountResult.h"
#include "MeasureCache.h"
#include "afxgit.h"

#include <memory>

class CRevisionCounter {
 public:
  // The request's rules choose the entries; repository reads the objects. Both outlive the counter.
  // nJobs > 1: the blobs are read and measured on that many threads, the result unchanged.
  CRevisionCounter(const CCountRequest& request, CGitRepository& repository, int nJobs = 1);
  ~CRevisionCounter();
  CRevisionCounter(const CRevisionCounter&) = delete;
  CRevisionCounter& operator=(const CRevisionCounter&) = delete;

  // A path as the user gives it, as the tree's paths are written: its parts between single '/',
  // without "." parts or a '/' at either end; "" for the root.
  static CString TreePath(const CString& strGiven);

  // Whether a walk of a checkout passes over the file or folder of that name (not a link) at that
  // path: a version control folder, a hidden name, --exclude.
  static BOOL IsPassedOver(const CCountRequest& request, const CString& strName, const CString& strRelative, BOOL bFolder);

  // Where a path lies in a tree: a subtree, a blob, or nothing.
  enum PathKind { PATH_MISSING, PATH_FOLDER, PATH_FILE };
  // strPath: from the tree's root, as TreePath writes it. Reads only the
  // trees on its way.
  PathKind Find(const CGitId& tree, const CString& strPath);

  // Adds to the result what lies at strPath (which Find found) as CountTree adds a folder's
  // entries, or CountFile one file, telling the observer each file by its path in the tree; with
  // m_bEachFileOnce, a path that an earlier Count reached too counts once. The
  // same blob at two paths counts twice, as two files of a checkout; it is read and measured once
  // for each language its names give, however many paths and counts it comes back in. Links and
  // submodules are passed over, told as no regular file. Raises a CGitException naming the object
  // and its path when one is missing or damaged; with keep-going the observer is told and the count
  // goes on. bSumsOnly: the observer hears of failures alone, and a folder met before under the same
  // id (in any earlier Count, or kept from an earlier run) adds the sums it added then, unread; no
  // reuse changes a result.
  void Count(const CGitId& tree, const CString& strPath, CCountResult& result, CWalkObserver* pObserver,
             BOOL bSumsOnly = FALSE);

  // The measures this counter holds, each by its blob, to keep between runs; and measures kept
  // before (under this request's MeasureCacheKey), taken as if this counter had made them.
  void KeptMeasures(CAfxVector<CKeptMeasure>& into) const;
  void TakeKeptMeasures(const CAfxVector<CKeptMeasure>& kept);
  // The blobs read and measured so far: those no measure held.
  LONGLONG BlobsRead() const;
  // The folders' sums this counter holds, each by its tree (and path, where a rule reads paths),
  // to keep between runs; and sums kept before (under this request's FolderCacheKey), taken as if
  // this counter had counted them; and the folders counted so far, those no sums held.
  void KeptFolders(CAfxVector<CKeptFolder>& into) const;
  void TakeKeptFolders(const CAfxVector<CKeptFolder>& kept);
  LONGLONG FoldersCounted() const;
  // Whether a Count of the whole tree, counting sums alone, would take its sums as held.
  BOOL HoldsSums(const CGitId& tree) const;

  // The measure held for the blob under a file name, for threads that only read while no Count
  // runs; and a measure made elsewhere, held as if this counter had read the blob.
  BOOL FindMeasure(const CGitId& blob, const CString& strName, CFileMeasure& measure) const;
  void TakeMeasure(const CGitId& blob, const CString& strName, const CFileMeasure& measure);

 private:
  struct CState;
  std::unique_ptr<CState> m_pState;
};
