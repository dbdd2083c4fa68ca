#include "afxgit.h"

#include "afxpath.h"

#include <git2.h>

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

void CGitRepository::ThrowMissing(const CGitId& id, const CString& strWhere) {
  AfxThrowGitException(_T("cannot read object ") + id.Hex() + _T(" at ") + strWhere + _T(": ") + LastGitError(), FALSE);
}
