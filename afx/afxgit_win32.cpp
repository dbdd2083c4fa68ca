// Debian packages no libgit2 for mingw-w64: this build reads no repository, and says so once.
#include "afxgit.h"

// Nothing in this build sets m_pBlob, so it stays null and there is nothing to free.
CGitBlob::~CGitBlob() = default;
const unsigned char* CGitBlob::Data() const { return nullptr; }
size_t CGitBlob::Size() const { return 0; }

// It always throws, so no repository object comes to exist, and the members below that are not
// static need no refusal of their own.
CGitRepository::CGitRepository(const CString&) {
  AfxThrowGitException(_T("this build counts no revisions: it was made without libgit2"), TRUE);
}

// Static, so it can be called before a repository is opened; it leaves the refusal to the
// constructor.
void CGitRepository::BeforeReadsOnThreads() {}
CGitRepository::~CGitRepository() = default;

CGitId CGitRepository::TreeOf(const CString&) { return CGitId(); }
BOOL CGitRepository::NamesRevision(const CString&) { return FALSE; }
void CGitRepository::ListTree(const CGitId&, const CString&, CAfxVector<CGitEntry>&) {}
CGitBlob CGitRepository::ReadBlob(const CGitId&, const CString&) { return CGitBlob(); }
void CGitRepository::ListCommits(const CString&, BOOL, CAfxVector<CGitCommit>&) {}
void CGitRepository::DiffTrees(const CGitId&, const CGitId&, const CStringVector&, const std::function<void(const CGitDelta&)>&) {}
void CGitRepository::DiffLines(const CGitBlob&, const CString&, const CGitBlob&, const CString&, CGitLineDiff&) {}
// Static, so the constructor's refusal does not cover it: returning quietly would pass for two
// sides without a changed line.
void CGitRepository::DiffBytes(const unsigned char*, size_t, const unsigned char*, size_t, const CString&, CGitLineDiff&) {
  AfxThrowGitException(_T("this build counts no revisions: it was made without libgit2"), TRUE);
}
CGitId CGitRepository::BlobIdOfFile(const CString&) {
  AfxThrowGitException(_T("this build counts no revisions: it was made without libgit2"), TRUE);
}
// Declared [[noreturn]], so its body has to throw.
void CGitRepository::ThrowMissing(const CGitId&, const CString&) { AfxThrowGitException(CString(), FALSE); }
