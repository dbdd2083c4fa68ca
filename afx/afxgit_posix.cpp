#include "afxgit.h"

#include "afxpath.h"

#include <git2.h>
#include <malloc.h>

namespace {

git_repository* Repo(void* p) { return static_cast<git_repository*>(p); }

// libgit2's own words for its last failure.
CString LastGitError() {
  const git_error* pError = git_error_last();
  if (pError == nullptr || pError->message == nullptr) return _T("unknown failure");
  return AfxPathFromNative(pError->message, std::strlen(pError->message));
}

git_oid OidOf(const CGitId& id) {
  git_oid oid;
  std::memcpy(oid.id, id.m_ab, sizeof id.m_ab);
  return oid;
}

CGitId IdOf(const git_oid* pOid) {
  CGitId id;
  std::memcpy(id.m_ab, pOid->id, sizeof id.m_ab);
  return id;
}

CGitEntry::Type TypeOf(git_filemode_t mode) {
  switch (mode) {
    case GIT_FILEMODE_TREE: return CGitEntry::FOLDER_TREE;
    case GIT_FILEMODE_LINK: return CGitEntry::LINK;
    case GIT_FILEMODE_COMMIT: return CGitEntry::SUBMODULE;
    default: return CGitEntry::FILE_BLOB;
  }
}

}  // namespace

CGitBlob::~CGitBlob() { git_blob_free(static_cast<git_blob*>(m_pBlob)); }

const unsigned char* CGitBlob::Data() const {
  return static_cast<const unsigned char*>(git_blob_rawcontent(static_cast<git_blob*>(m_pBlob)));
}

size_t CGitBlob::Size() const { return static_cast<size_t>(git_blob_rawsize(static_cast<git_blob*>(m_pBlob))); }

CGitRepository::CGitRepository(const CString& strFolder) {
  git_libgit2_init();
  // As git reads objects: zlib's own check finds a damaged one; hashing every blob again with
  // collision detection took a third of a count's time.
  git_libgit2_opts(GIT_OPT_ENABLE_STRICT_HASH_VERIFICATION, 0);
  // A pack is mapped a window of 4 MiB at a time, 16 MiB in all, not whole: the kernel's 240 MiB
  // pack otherwise stood in the count's memory (313 MiB at its peak on one job; 135 MiB at 64 MiB
  // in all, 91 MiB so). The workers read one stretch of it together, in the same windows.
  git_libgit2_opts(GIT_OPT_SET_MWINDOW_SIZE, static_cast<size_t>(4) << 20);
  git_libgit2_opts(GIT_OPT_SET_MWINDOW_MAPPED_LIMIT, static_cast<size_t>(16) << 20);
  // libgit2 keeps the trees it parsed (blobs it never keeps) up to 256 MiB: over a history of the
  // kernel, most of them never read again, they held 122 MiB.
  git_libgit2_opts(GIT_OPT_SET_CACHE_MAX_SIZE, static_cast<ssize_t>(16) << 20);
  git_repository* pRepository = nullptr;
  int nOpened = git_repository_open_ext(&pRepository, AfxPathToNative(strFolder).c_str(), 0, nullptr);
  if (nOpened != 0) {
    CString strError = nOpened == GIT_ENOTFOUND ? CString(_T("not in a git repository")) : LastGitError();
    git_libgit2_shutdown();
    AfxThrowGitException(strFolder + _T(": ") + strError, TRUE);
  }
  m_pRepository = pRepository;
  const char* pszPath = git_repository_path(pRepository);
  m_strGitFolder = AfxPathFromNative(pszPath, std::strlen(pszPath));
}

void CGitRepository::BeforeReadsOnThreads() {
  // libgit2 reads a blob into one block of its size. glibc maps a large block apart, but once one
  // is freed it raises its bar to that size, so that the blocks of later blobs below it stayed in
  // each thread's heap after use (125 MiB of the kernel's count on all processors): a bar that
  // stays put gives them back to the system as they are freed, for a tenth more time in mapping
  // each anew (docs/performance.md, "Revisions"). On one thread the one heap holds them for the
  // next, which is both small and quick.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

CGitRepository::~CGitRepository() {
  git_repository_free(Repo(m_pRepository));
  git_libgit2_shutdown();
}

CGitId CGitRepository::TreeOf(const CString& strRevision) {
  git_object* pNamed = nullptr;
  if (git_revparse_single(&pNamed, Repo(m_pRepository), AfxPathToNative(strRevision).c_str()) != 0) {
    AfxThrowGitException(strRevision + _T(": names no revision: ") + LastGitError(), TRUE);
  }
  git_object* pTree = nullptr;
  int nPeeled = git_object_peel(&pTree, pNamed, GIT_OBJECT_TREE);
  git_object_free(pNamed);
  if (nPeeled != 0) AfxThrowGitException(strRevision + _T(": names no tree: ") + LastGitError(), TRUE);
  CGitId tree = IdOf(git_object_id(pTree));
  git_object_free(pTree);
  return tree;
}

BOOL CGitRepository::NamesRevision(const CString& strName) {
  git_object* pNamed = nullptr;
  if (git_revparse_single(&pNamed, Repo(m_pRepository), AfxPathToNative(strName).c_str()) != 0) return FALSE;
  git_object_free(pNamed);
  return TRUE;
}

void CGitRepository::ListTree(const CGitId& tree, const CString& strWhere, CAfxVector<CGitEntry>& entries) {
  git_oid oid = OidOf(tree);
  git_tree* pTree = nullptr;
  if (git_tree_lookup(&pTree, Repo(m_pRepository), &oid) != 0) ThrowMissing(tree, strWhere);
  size_t nCount = git_tree_entrycount(pTree);
  entries.clear();
  entries.reserve(nCount);
  for (size_t i = 0; i < nCount; ++i) {
    const git_tree_entry* pEntry = git_tree_entry_byindex(pTree, i);
    const char* pszName = git_tree_entry_name(pEntry);
    entries.push_back(CGitEntry{AfxPathFromNative(pszName, std::strlen(pszName)), IdOf(git_tree_entry_id(pEntry)),
                                TypeOf(git_tree_entry_filemode(pEntry))});
  }
  git_tree_free(pTree);
}

CGitBlob CGitRepository::ReadBlob(const CGitId& blob, const CString& strWhere) {
  git_oid oid = OidOf(blob);
  CGitBlob read;
  git_blob* pBlob = nullptr;
  if (git_blob_lookup(&pBlob, Repo(m_pRepository), &oid) != 0) ThrowMissing(blob, strWhere);
  read.m_pBlob = pBlob;
  return read;
}

namespace {

struct CWalkHold {
  git_revwalk* m_pWalk = nullptr;
  ~CWalkHold() { git_revwalk_free(m_pWalk); }
};

}  // namespace

void CGitRepository::ListCommits(const CString& strRange, BOOL bFirstParent, CAfxVector<CGitCommit>& commits) {
  CWalkHold hold;
  if (git_revwalk_new(&hold.m_pWalk, Repo(m_pRepository)) != 0) AfxThrowGitException(_T("cannot walk: ") + LastGitError(), FALSE);
  git_revwalk_sorting(hold.m_pWalk, GIT_SORT_TOPOLOGICAL | GIT_SORT_REVERSE);
  if (bFirstParent) git_revwalk_simplify_first_parent(hold.m_pWalk);
  CNativePath range = AfxPathToNative(strRange.IsEmpty() ? CString(_T("HEAD")) : strRange);
  int nPushed = 0;
  if (range.find("..") != CNativePath::npos) {
    nPushed = git_revwalk_push_range(hold.m_pWalk, range.c_str());
  } else {
    git_object* pNamed = nullptr;
    nPushed = git_revparse_single(&pNamed, Repo(m_pRepository), range.c_str());
    if (nPushed == 0) nPushed = git_revwalk_push(hold.m_pWalk, git_object_id(pNamed));
    git_object_free(pNamed);
  }
  if (nPushed != 0) {
    CString strShown = strRange.IsEmpty() ? CString(_T("HEAD")) : strRange;
    AfxThrowGitException(strShown + _T(": names no history: ") + LastGitError(), TRUE);
  }
  git_oid oid;
  int nNext;
  while ((nNext = git_revwalk_next(&oid, hold.m_pWalk)) == 0) {
    git_commit* pCommit = nullptr;
    if (git_commit_lookup(&pCommit, Repo(m_pRepository), &oid) != 0) ThrowMissing(IdOf(&oid), _T("the history"));
    commits.push_back(CGitCommit{IdOf(&oid), IdOf(git_commit_tree_id(pCommit)), static_cast<LONGLONG>(git_commit_time(pCommit)),
                                 git_commit_time_offset(pCommit)});
    git_commit_free(pCommit);
  }
  if (nNext != GIT_ITEROVER) AfxThrowGitException(_T("cannot walk the history: ") + LastGitError(), FALSE);
}

namespace {

CGitDelta::Side SideOf(const git_diff_file& file) {
  return CGitDelta::Side{(file.flags & GIT_DIFF_FLAG_EXISTS) != 0, AfxPathFromNative(file.path, std::strlen(file.path)),
                         IdOf(&file.id), TypeOf(static_cast<git_filemode_t>(file.mode))};
}

// Frees what libgit2 made, whatever leaves the scope.
struct CDiffHold {
  git_tree* m_pOld = nullptr;
  git_tree* m_pNew = nullptr;
  git_diff* m_pDiff = nullptr;
  ~CDiffHold() {
    git_diff_free(m_pDiff);
    git_tree_free(m_pNew);
    git_tree_free(m_pOld);
  }
};

struct CPatchHold {
  git_patch* m_pPatch = nullptr;
  ~CPatchHold() { git_patch_free(m_pPatch); }
};

}  // namespace

void CGitRepository::DiffTrees(const CGitId& oldTree, const CGitId& newTree, const CStringVector& paths,
                               const std::function<void(const CGitDelta&)>& take) {
  if (paths.empty()) return;  // libgit2 takes no paths for every path
  CDiffHold hold;
  git_oid oldOid = OidOf(oldTree), newOid = OidOf(newTree);
  if (git_tree_lookup(&hold.m_pOld, Repo(m_pRepository), &oldOid) != 0) ThrowMissing(oldTree, _T("."));
  if (git_tree_lookup(&hold.m_pNew, Repo(m_pRepository), &newOid) != 0) ThrowMissing(newTree, _T("."));
  CAfxVector<CNativePath> native;
  native.reserve(paths.size());
  for (const CString& strPath : paths) native.push_back(AfxPathToNative(strPath));
  CAfxVector<char*> pathList;
  pathList.reserve(native.size());
  for (CNativePath& path : native) pathList.push_back(&path[0]);
  git_diff_options options = GIT_DIFF_OPTIONS_INIT;
  // The paths as they are, no pattern: the tree iterators then enter only the folders that hold one.
  options.flags |= GIT_DIFF_DISABLE_PATHSPEC_MATCH;
  options.pathspec.strings = pathList.data();
  options.pathspec.count = pathList.size();
  if (git_diff_tree_to_tree(&hold.m_pDiff, Repo(m_pRepository), hold.m_pOld, hold.m_pNew, &options) != 0) {
    AfxThrowGitException(_T("cannot diff ") + oldTree.Hex() + _T(" and ") + newTree.Hex() + _T(": ") + LastGitError(), FALSE);
  }
  git_diff_find_options find = GIT_DIFF_FIND_OPTIONS_INIT;
  find.flags = GIT_DIFF_FIND_RENAMES;
  if (git_diff_find_similar(hold.m_pDiff, &find) != 0) {
    AfxThrowGitException(_T("cannot find renames: ") + LastGitError(), FALSE);
  }
  size_t nDeltas = git_diff_num_deltas(hold.m_pDiff);
  for (size_t i = 0; i < nDeltas; ++i) {
    const git_diff_delta* pDelta = git_diff_get_delta(hold.m_pDiff, i);
    take(CGitDelta{SideOf(pDelta->old_file), SideOf(pDelta->new_file)});
  }
}

namespace {

void TakeHunks(git_patch* pPatch, CGitLineDiff& into) {
  into.m_bBinary = (git_patch_get_delta(pPatch)->flags & GIT_DIFF_FLAG_BINARY) != 0;
  into.m_hunks.clear();
  size_t nHunks = git_patch_num_hunks(pPatch);
  for (size_t h = 0; h < nHunks; ++h) {
    const git_diff_hunk* pHunk = nullptr;
    size_t nLines = 0;
    git_patch_get_hunk(&pHunk, &nLines, pPatch, h);
    into.m_hunks.push_back(CGitHunk{pHunk->old_start, pHunk->old_lines, pHunk->new_start, pHunk->new_lines});
  }
}

// libgit2 set up for the calls that need no repository, whatever leaves the scope.
struct CLibraryHold {
  CLibraryHold() { git_libgit2_init(); }
  ~CLibraryHold() { git_libgit2_shutdown(); }
};

}  // namespace

void CGitRepository::DiffLines(const CGitBlob& oldBlob, const CString& strOldPath, const CGitBlob& newBlob,
                               const CString& strNewPath, CGitLineDiff& into) {
  CPatchHold hold;
  git_diff_options options = GIT_DIFF_OPTIONS_INIT;
  options.context_lines = 0;
  CNativePath oldPath = AfxPathToNative(strOldPath), newPath = AfxPathToNative(strNewPath);
  if (git_patch_from_blobs(&hold.m_pPatch, static_cast<const git_blob*>(oldBlob.m_pBlob), oldPath.c_str(),
                           static_cast<const git_blob*>(newBlob.m_pBlob), newPath.c_str(), &options) != 0) {
    AfxThrowGitException(_T("cannot diff the lines of ") + strNewPath + _T(": ") + LastGitError(), FALSE);
  }
  TakeHunks(hold.m_pPatch, into);
}

void CGitRepository::DiffBytes(const unsigned char* pOld, size_t nOld, const unsigned char* pNew, size_t nNew,
                               const CString& strWhere, CGitLineDiff& into) {
  CLibraryHold library;
  CPatchHold hold;
  git_diff_options options = GIT_DIFF_OPTIONS_INIT;
  options.context_lines = 0;
  if (git_patch_from_buffers(&hold.m_pPatch, pOld, nOld, nullptr, pNew, nNew, nullptr, &options) != 0) {
    AfxThrowGitException(_T("cannot diff the lines of ") + strWhere + _T(": ") + LastGitError(), FALSE);
  }
  TakeHunks(hold.m_pPatch, into);
}

CGitId CGitRepository::BlobIdOfFile(const CString& strPath) {
  CLibraryHold library;
  git_oid oid;
  if (git_odb_hashfile(&oid, AfxPathToNative(strPath).c_str(), GIT_OBJECT_BLOB) != 0) {
    AfxThrowGitException(_T("cannot read ") + strPath + _T(": ") + LastGitError(), FALSE);
  }
  return IdOf(&oid);
}

void CGitRepository::ThrowMissing(const CGitId& id, const CString& strWhere) {
  AfxThrowGitException(_T("cannot read object ") + id.Hex() + _T(" at ") + strWhere + _T(": ") + LastGitError(), FALSE);
}
