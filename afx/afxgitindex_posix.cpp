/*
 * Reads an index file through libgit2 and appends the path of each entry to the caller's vector. A
 * guard object holds the library and the index during the call, so a raised failure releases both.
 */
#include "afxgitindex.h"

#include "afxgit.h"
#include "afxpath.h"

#include <git2.h>

namespace {

// libgit2 held open for one read, freed whatever happens.
class CIndexFile {
 public:
  CIndexFile() { git_libgit2_init(); }
  ~CIndexFile() {
    // The index is freed while the library is still up; after a failed open the pointer is null,
    // which this call ignores.
    git_index_free(m_pIndex);
    git_libgit2_shutdown();
  }
  CIndexFile(const CIndexFile&) = delete;
  CIndexFile& operator=(const CIndexFile&) = delete;

  git_index* m_pIndex = nullptr;
};

CString LastGitError() {
  const git_error* pError = git_error_last();
  if (pError == nullptr || pError->message == nullptr) return _T("unknown failure");
  return AfxPathFromNative(pError->message, std::strlen(pError->message));
}

}  // namespace

void AfxReadGitIndex(const CString& strIndexFile, CAfxVector<CGitBytes>& paths) {
  CIndexFile file;
  // libgit2 takes a missing file for an empty index, as git does.
  if (git_index_open(&file.m_pIndex, AfxPathToNative(strIndexFile).c_str()) != 0) {
    AfxThrowGitException(strIndexFile + _T(": cannot read the index: ") + LastGitError(), FALSE);
  }
  size_t nEntries = git_index_entrycount(file.m_pIndex);
  paths.reserve(paths.size() + nEntries);
  for (size_t i = 0; i < nEntries; ++i) {
    const git_index_entry* pEntry = git_index_get_byindex(file.m_pIndex, i);
    // A path in a merge conflict has an entry per stage, so it can be added up to three times.
    paths.emplace_back(pEntry->path);
  }
}
