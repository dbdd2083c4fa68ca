// A git repository's object store, read in place: a revision named as git rev-parse takes it, a
// tree's entries, a blob's bytes. No checkout, no git process. A build without libgit2 (Windows)
// reads no repository: opening one raises the one-line refusal.
#pragma once

#include "afxexcept.h"
#include "afxstr.h"

#include <cstring>
#include <functional>
#include <utility>

// An object's id: its 20 bytes of SHA-1.
struct CGitId {
  unsigned char m_ab[20] = {};

  bool operator==(const CGitId& other) const { return std::memcmp(m_ab, other.m_ab, sizeof m_ab) == 0; }
  bool operator!=(const CGitId& other) const { return !(*this == other); }
  // Its 40 hex digits, as git prints it.
  CString Hex() const;
};

struct CGitIdHash {
  size_t operator()(const CGitId& id) const {
    size_t n;
    std::memcpy(&n, id.m_ab, sizeof n);  // already a hash
    return n;
  }
};

// One entry of a tree, by its mode.
struct CGitEntry {
  enum Type { FILE_BLOB, FOLDER_TREE, LINK, SUBMODULE };
  CString m_strName;  // its bytes as a file name on disk would come (AfxPathFromNative)
  CGitId m_id;
  Type m_type;
};

// A failure of the repository, in git's words with the name it was asked of. A usage failure is
// the user's: a revision that names nothing, a folder in no repository, a build that reads none.
class CGitException : public CException {
 public:
  CGitException(const CString& strText, BOOL bUsage) : CException(TRUE), m_strText(strText), m_bUsage(bUsage) {}
  BOOL GetErrorMessage(PXSTR pszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

  CString m_strText;
  BOOL m_bUsage;
};

[[noreturn]] void AfxThrowGitException(const CString& strText, BOOL bUsage);

// A blob's bytes, held while the object lives.
class CGitBlob {
 public:
  CGitBlob() = default;
  ~CGitBlob();
  CGitBlob(CGitBlob&& other) noexcept : m_pBlob(other.m_pBlob) { other.m_pBlob = nullptr; }
  CGitBlob& operator=(CGitBlob&& other) noexcept {
    std::swap(m_pBlob, other.m_pBlob);
    return *this;
  }
  CGitBlob(const CGitBlob&) = delete;
  CGitBlob& operator=(const CGitBlob&) = delete;

  const unsigned char* Data() const;
  size_t Size() const;

 private:
  friend class CGitRepository;
  void* m_pBlob = nullptr;
};

// Lines that a diff changed, with no context: those from m_nOldStart, m_nOldLines of them, gave
// way to those from m_nNewStart; a start of no lines is the line after which they would lie.
struct CGitHunk {
  int m_nOldStart;
  int m_nOldLines;
  int m_nNewStart;
  int m_nNewLines;
};

// One path of a diff of two trees, renames found as git finds them; a side that does not exist
// has no path. Its lines are compared apart (CGitRepository::DiffLines), where they are wanted.
struct CGitDelta {
  struct Side {
    BOOL m_bExists;
    CString m_strPath;  // from the tree's root, '/' between its parts
    CGitId m_id;
    CGitEntry::Type m_type;
  };
  Side m_old;
  Side m_new;
};

// The lines git's diff changed between two blobs.
struct CGitLineDiff {
  BOOL m_bBinary = FALSE;  // git takes one side for binary and gives no line diff
  CAfxVector<CGitHunk> m_hunks;
};

// A commit of a history: its id, its tree, and when it was committed.
struct CGitCommit {
  CGitId m_id;
  CGitId m_tree;
  LONGLONG m_nTime;     // seconds since 1970, UTC
  int m_nOffsetMinutes;  // the committer's time zone, east of UTC
};

// One repository, opened from a folder inside it as git -C FOLDER finds it. One thread at a time
// per object: workers open one each.
class CGitRepository {
 public:
  // Raises a usage CGitException when strFolder lies in no repository.
  explicit CGitRepository(const CString& strFolder);
  ~CGitRepository();
  CGitRepository(const CGitRepository&) = delete;
  CGitRepository& operator=(const CGitRepository&) = delete;

  // Before blobs are read on several threads at once, for the rest of the process.
  static void BeforeReadsOnThreads();

  // The folder git found the repository in (its .git folder), for another to open.
  const CString& GitFolder() const { return m_strGitFolder; }

  // The tree a revision names (a commit, a tag, "HEAD~3", "v1^{tree}"); a usage CGitException,
  // in git's words, when it names none or names no tree.
  CGitId TreeOf(const CString& strRevision);
  // Whether git names a revision so, raising nothing.
  BOOL NamesRevision(const CString& strName);
  // The entries of a tree, in the tree's order; strWhere, the path it lies at, names it in a failure.
  void ListTree(const CGitId& tree, const CString& strWhere, CAfxVector<CGitEntry>& entries);
  // The blob's bytes; raises when it is missing or damaged, naming it and strWhere.
  CGitBlob ReadBlob(const CGitId& blob, const CString& strWhere);
  // The commits of strRange, oldest first: "" for HEAD's history, "A..B", or one revision's
  // history; with bFirstParent, along first parents alone. A usage CGitException when the range
  // names nothing.
  void ListCommits(const CString& strRange, BOOL bFirstParent, CAfxVector<CGitCommit>& commits);
  // The paths of the trees that differ, among those named (each from the root, none a folder:
  // paths outside them are taken as unchanged, and no tree that leads to none of them is read),
  // renames found among them; in git's order.
  void DiffTrees(const CGitId& oldTree, const CGitId& newTree, const CStringVector& paths,
                 const std::function<void(const CGitDelta&)>& take);
  // The lines git's diff changes from oldBlob to newBlob (an empty CGitBlob: no file), with no
  // context; the paths choose git's attributes for them, as for a diff of trees.
  void DiffLines(const CGitBlob& oldBlob, const CString& strOldPath, const CGitBlob& newBlob, const CString& strNewPath,
                 CGitLineDiff& into);
  // The same for bytes held anywhere (a file read from a folder), with no repository: no
  // attributes; strWhere names them in a failure.
  static void DiffBytes(const unsigned char* pOld, size_t nOld, const unsigned char* pNew, size_t nNew, const CString& strWhere,
                        CGitLineDiff& into);
  // The id git gives a blob of the file's bytes as they are on disk (no filter), read a part at a
  // time; raises a CGitException naming the file when it cannot be read.
  static CGitId BlobIdOfFile(const CString& strPath);

 private:
  [[noreturn]] void ThrowMissing(const CGitId& id, const CString& strWhere);

  void* m_pRepository = nullptr;
  CString m_strGitFolder;
};
