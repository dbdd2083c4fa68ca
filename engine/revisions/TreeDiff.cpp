#include "public/RevisionChanges.h"

#include "lines/FileLines.h"
#include "public/RevisionCounter.h"
#include "revisions/ChangeLines.h"

#include "afxthread.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace {

// The paths of every file below a tree, each read once.
void AddEveryPath(CGitRepository& repository, const CGitId& tree, const CString& strPath, CStringVector& paths) {
  CAfxVector<CGitEntry> entries;
  repository.ListTree(tree, strPath.IsEmpty() ? CString(_T(".")) : strPath, entries);
  for (const CGitEntry& entry : entries) {
    CString strEntryPath = Joined(strPath, entry.m_strName);
    if (entry.m_type == CGitEntry::FOLDER_TREE) AddEveryPath(repository, entry.m_id, strEntryPath, paths);
    else paths.push_back(strEntryPath);
  }
}

// The paths whose entries differ between two trees at strPath: a subtree of the same id on both
// sides is the same in all it holds, and is not read. A mode alone that changed (a file made
// executable) changes no line, and the file is the same.
void AddChangedPaths(CGitRepository& repository, const CGitId& oldTree, const CGitId& newTree, const CString& strPath,
                     CStringVector& paths) {
  CAfxVector<CGitEntry> oldEntries, newEntries;
  CString strWhere = strPath.IsEmpty() ? CString(_T(".")) : strPath;
  repository.ListTree(oldTree, strWhere, oldEntries);
  repository.ListTree(newTree, strWhere, newEntries);
  std::unordered_map<CString, const CGitEntry*, CPathHash, std::equal_to<CString>,
                     CAfxAllocator<std::pair<const CString, const CGitEntry*>>>
      oldByName;
  for (const CGitEntry& entry : oldEntries) oldByName.emplace(entry.m_strName, &entry);
  auto addSide = [&](const CGitEntry& entry, const CString& strEntryPath) {
    if (entry.m_type == CGitEntry::FOLDER_TREE) AddEveryPath(repository, entry.m_id, strEntryPath, paths);
    else paths.push_back(strEntryPath);
  };
  for (const CGitEntry& entry : newEntries) {
    CString strEntryPath = Joined(strPath, entry.m_strName);
    auto old = oldByName.find(entry.m_strName);
    if (old == oldByName.end()) {
      addSide(entry, strEntryPath);
      continue;
    }
    const CGitEntry& before = *old->second;
    oldByName.erase(old);
    if (before.m_id == entry.m_id && before.m_type == entry.m_type) continue;
    if (before.m_type == CGitEntry::FOLDER_TREE && entry.m_type == CGitEntry::FOLDER_TREE) {
      AddChangedPaths(repository, before.m_id, entry.m_id, strEntryPath, paths);
      continue;
    }
    addSide(before, strEntryPath);
    if (before.m_type == CGitEntry::FOLDER_TREE || entry.m_type == CGitEntry::FOLDER_TREE) addSide(entry, strEntryPath);
  }
  for (const auto& gone : oldByName) addSide(*gone.second, Joined(strPath, gone.first));
}

// One side of a path: what the count makes of it.
struct CSide {
  BOOL m_bCounted = FALSE;
  CFileMeasure m_measure;
  BOOL m_bMeasuredHere = FALSE;  // a measure the counter did not hold
  CGitBlob m_blob;
  BOOL m_bRead = FALSE;
};

// A delta compared: the change, the measures made for it, or why it could not be.
struct CCompared {
  CGitDelta m_delta;
  CFileChange m_change;
  CSide m_old;
  CSide m_new;
  CExceptionPtr m_pFailure;
};

class CTreeDiff {
 public:
  CTreeDiff(const CCountRequest& request, CGitRepository& repository, const CRevisionCounter& counter)
      : m_request(request), m_repository(repository), m_counter(counter), m_fileCounter(request) {}

  // The change at a delta, and its sides' measures; the blobs are let go after.
  void Compare(CCompared& compared) {
    const CGitDelta& delta = compared.m_delta;
    CFileChange& change = compared.m_change;
    change = CFileChange{nullptr, nullptr, CLineSplit(), CLineSplit(), delta.m_old.m_strPath, delta.m_new.m_strPath};
    CSide& newSide = compared.m_new;
    CSide& oldSide = compared.m_old;
    Measure(delta.m_new, newSide);
    Measure(delta.m_old, oldSide);
    if (oldSide.m_bCounted) change.m_pOld = oldSide.m_measure.CountedLanguage();
    if (newSide.m_bCounted) change.m_pNew = newSide.m_measure.CountedLanguage();
    CGitLineDiff lines;
    BOOL bLines = change.m_pOld != nullptr && change.m_pOld == change.m_pNew;
    if (bLines) {
      Read(delta.m_old, oldSide);
      Read(delta.m_new, newSide);
      m_repository.DiffLines(oldSide.m_blob, delta.m_old.m_strPath, newSide.m_blob, delta.m_new.m_strPath, lines);
    }
    TakeLines(bLines ? &lines : nullptr, CFileBytes{oldSide.m_measure, oldSide.m_blob.Data(), oldSide.m_blob.Size()},
              CFileBytes{newSide.m_measure, newSide.m_blob.Data(), newSide.m_blob.Size()}, change);
    oldSide.m_blob = CGitBlob();
    newSide.m_blob = CGitBlob();
  }

 private:
  // The side's measure when it counts: the counter's, or its blob read and measured.
  void Measure(const CGitDelta::Side& side, CSide& into) {
    if (!side.m_bExists || side.m_type != CGitEntry::FILE_BLOB || !IsCountedPath(m_request, side.m_strPath)) return;
    CString strName = NameOf(side.m_strPath);
    if (!m_counter.FindMeasure(side.m_id, strName, into.m_measure)) {
      Read(side, into);
      into.m_measure = m_fileCounter.MeasureBytes(into.m_blob.Data(), into.m_blob.Size(), strName);
      into.m_bMeasuredHere = TRUE;
    }
    into.m_bCounted = into.m_measure.CountedLanguage() != nullptr;
  }

  void Read(const CGitDelta::Side& side, CSide& into) {
    if (into.m_bRead) return;
    into.m_blob = m_repository.ReadBlob(side.m_id, side.m_strPath);
    into.m_bRead = TRUE;
  }

  const CCountRequest& m_request;
  CGitRepository& m_repository;
  const CRevisionCounter& m_counter;
  CFileLineCounter m_fileCounter;
};

// The fewest deltas to compare that are worth one more worker, which opens a repository of its own
// and maps the packs anew: about 55 ms of processor time on the kernel's, against 0.18 ms a delta.
const size_t DELTAS_A_WORKER = 256;

// Every delta compared, on up to nJobs threads: the calling one with the repository, each other
// with one of its own. The counter is only read meanwhile.
void CompareAll(const CCountRequest& request, CGitRepository& repository, const CRevisionCounter& counter, int nJobs,
                CAfxVector<CCompared>& all) {
  std::atomic<size_t> next{0};
  auto compareSome = [&](CTreeDiff& diff) {
    for (size_t i; (i = next++) < all.size();) {
      try {
        diff.Compare(all[i]);
      } catch (CException* e) {
        all[i].m_pFailure.reset(e);
        all[i].m_old.m_blob = CGitBlob();  // a worker's blobs go before its repository does
        all[i].m_new.m_blob = CGitBlob();
      }
    }
  };
  CString strGitFolder = repository.GitFolder();
  CWorkerThreads::KeepFreedMemory();
  // libgit2 opens a pack's file once for the process, on the thread that reads it first, and every
  // other maps it through that handle: the workers open theirs in the process's one table.
  CWorkerThreads workers(
      [&] {
        try {
          CGitRepository own(strGitFolder);
          CTreeDiff diff(request, own, counter);
          compareSome(diff);
        } catch (CException* e) {
          CExceptionPtr gone(e);  // this worker could not start; the others and the calling thread go on
        }
      },
      CWorkerThreads::SHARED_HANDLE_TABLE);
  size_t nWorkers = std::min(static_cast<size_t>(std::max(nJobs, 1) - 1), all.size() / DELTAS_A_WORKER);
  for (size_t i = 0; i < nWorkers && workers.StartOne(); ++i) {
  }
  CTreeDiff diff(request, repository, counter);
  compareSome(diff);
  workers.JoinAll();
}

}  // namespace

void DiffRevisions(const CCountRequest& request, CGitRepository& repository, CRevisionCounter& counter, int nJobs,
                   const CGitId& oldTree, const CGitId& newTree, const std::function<void(const CFileChange&)>& take) {
  CStringVector paths;
  if (oldTree != newTree) AddChangedPaths(repository, oldTree, newTree, CString(), paths);
  CAfxVector<CCompared> all;
  repository.DiffTrees(oldTree, newTree, paths, [&](const CGitDelta& delta) {
    all.emplace_back();
    all.back().m_delta = delta;
  });
  CompareAll(request, repository, counter, nJobs, all);
  for (CCompared& compared : all) {
    if (compared.m_pFailure) throw compared.m_pFailure.release();
    for (const CSide* pSide : {&compared.m_old, &compared.m_new}) {
      const CGitDelta::Side& side = pSide == &compared.m_old ? compared.m_delta.m_old : compared.m_delta.m_new;
      if (pSide->m_bMeasuredHere) counter.TakeMeasure(side.m_id, NameOf(side.m_strPath), pSide->m_measure);
    }
    const CFileChange& change = compared.m_change;
    if (change.m_pOld != nullptr || change.m_pNew != nullptr) take(change);
  }
}
