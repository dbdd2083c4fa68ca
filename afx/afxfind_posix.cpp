#include "afxfind.h"

#include "afxthread.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const size_t BATCH_BYTES = 32768;  // entries read at once, as the C library's listing reads them
const int LIST_FLAGS = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

// A link is marked as Windows marks one, as a reparse point. Only links and entries of file
// systems that do not tell the type cost a look.
DWORD AttributesOf(int nFolder, const dirent64* pEntry) {
  if (pEntry->d_type == DT_DIR) return FILE_ATTRIBUTE_DIRECTORY;
  if (pEntry->d_type != DT_LNK && pEntry->d_type != DT_UNKNOWN) return 0;
  struct stat st;
  if (pEntry->d_type == DT_UNKNOWN) {
    if (::fstatat(nFolder, pEntry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return 0;
    if (!S_ISLNK(st.st_mode)) return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  }
  // A link to a folder counts as a folder, as it does on Windows.
  BOOL bToFolder = ::fstatat(nFolder, pEntry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
  return FILE_ATTRIBUTE_REPARSE_POINT | (bToFolder ? FILE_ATTRIBUTE_DIRECTORY : 0);
}

// Letters of ASCII in either case alike, whatever the locale.
BOOL IsSameNameFolded(const char* pszA, const char* pszB) {
  auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  for (; *pszA != 0 && fold(*pszA) == fold(*pszB); ++pszA, ++pszB) {
  }
  return fold(*pszA) == fold(*pszB);
}

}  // namespace

CFileFind::Listing::~Listing() { CloseListing(); }

BOOL CFileFind::Listing::IsOpen() const { return m_nFolder >= 0; }

void CFileFind::Listing::CloseListing() {
  // A listing that was only read has nothing to lose when closing it fails. One that a worker's
  // own table holds, closed elsewhere once that worker has ended, went with the table.
  if (m_nFolder >= 0 && m_nTable == CWorkerThreads::HandleTable()) ::close(m_nFolder);
  m_nFolder = -1;
  m_pBatch.reset();
}

BOOL CFileFind::Listing::IsOutOfMemory(LONGLONG lError) { return lError == ENOMEM; }
LONGLONG CFileFind::Listing::NameTooLongError() { return ENAMETOOLONG; }

BOOL CFileFind::Listing::Start(const CString&, const CString& strFullPattern, const COpenHint& folder,
                               LONGLONG* plError) {
  // The folder is taken from the absolute form, whose ".." were resolved by name, as on Windows;
  // the listing that found it names the same folder, without the walk down its path.
  int iName = strFullPattern.ReverseFind(_T('/')) + 1;
  m_mask = AfxPathToNative(strFullPattern.Mid(iName));
  // As on Windows, where "*.*" also takes names without a dot; then no name needs matching.
  if (m_mask == "*.*") m_mask = "*";
  m_bEveryEntry = m_mask == "*";
  m_pBatch.reset(new (std::nothrow) char[BATCH_BYTES]);
  if (!m_pBatch) {
    *plError = ENOMEM;
    return FALSE;
  }
  if (folder.m_nFolder >= 0) {
    m_nFolder = ::openat(folder.m_nFolder, folder.m_pszName, LIST_FLAGS);
  } else {
    CNativePath path = AfxPathToNative(strFullPattern.Left(iName));
    CPathAt at(path);
    m_nFolder = at.IsReached() ? ::openat(at.Folder(), at.Name(), LIST_FLAGS) : -1;
  }
  *plError = m_nFolder < 0 ? errno : 0;
  m_nTable = CWorkerThreads::HandleTable();
  if (m_nFolder < 0) return FALSE;
  ssize_t nFirst = ReadBatch(0);
  // Most folders fit in half a batch: the read that tells the end, made now into the rest of the
  // batch rather than after the last entry, costs no call more and tells which names are absent.
  if (nFirst > 0 && static_cast<size_t>(nFirst) <= BATCH_BYTES / 2) {
    m_bWhole = ReadBatch(static_cast<size_t>(nFirst)) == 0;
  }
  if (m_bWhole) KeepWholeBatchOnly();
  if (Fetch()) return TRUE;
  *plError = m_lReadError;  // a folder whose reading fails before its first entry cannot be listed
  return FALSE;
}

// A whole folder read at once keeps only the bytes it read: the walk holds a listing open for each
// folder down a deep path, which would otherwise keep a batch each.
void CFileFind::Listing::KeepWholeBatchOnly() {
  std::unique_ptr<char[]> pKept(new (std::nothrow) char[m_nBatchEnd]);
  if (!pKept) return;  // the batch it has serves as well
  std::memcpy(pKept.get(), m_pBatch.get(), m_nBatchEnd);
  m_pBatch = std::move(pKept);
}

ssize_t CFileFind::Listing::ReadBatch(size_t nAt) {
  ssize_t nRead = ::getdents64(m_nFolder, m_pBatch.get() + nAt, BATCH_BYTES - nAt);
  // A folder removed while it is listed lists nothing more, as its end would.
  if (nRead < 0 && errno == ENOENT) nRead = 0;
  if (nRead <= 0) {
    m_bAtEnd = TRUE;
    // Kept to be told after the entries read: the rest of the folder would pass for absent.
    if (nRead < 0) m_lReadError = errno;
    return nRead;
  }
  m_nBatchEnd = nAt + static_cast<size_t>(nRead);
  return nRead;
}

// The next entry of the folder; nullptr at the end, or when reading fails (m_lReadError).
const dirent64* CFileFind::Listing::NextEntry() {
  if (m_nBatchAt >= m_nBatchEnd) {
    if (m_bAtEnd || ReadBatch(0) <= 0) return nullptr;
    m_nBatchAt = 0;
  }
  const dirent64* pEntry = reinterpret_cast<const dirent64*>(m_pBatch.get() + m_nBatchAt);
  m_nBatchAt += pEntry->d_reclen;
  return pEntry;
}

BOOL CFileFind::Listing::MayHold(const CString& strName) const {
  if (!m_bWhole || !IsOpen()) return TRUE;
  CNativePath name = AfxPathToNative(strName);
  for (size_t nAt = 0; nAt < m_nBatchEnd;) {
    const dirent64* pEntry = reinterpret_cast<const dirent64*>(m_pBatch.get() + nAt);
    if (IsSameNameFolded(pEntry->d_name, name.c_str())) return TRUE;
    nAt += pEntry->d_reclen;
  }
  return FALSE;
}

BOOL CFileFind::Listing::Fetch() {
  for (;;) {
    const dirent64* pEntry = NextEntry();
    if (pEntry == nullptr) return FALSE;
    if (!m_bEveryEntry && ::fnmatch(m_mask.c_str(), pEntry->d_name, 0) != 0) continue;
    Waiting().m_name.assign(pEntry->d_name);
    Waiting().m_strName = AfxPathFromNative(Waiting().m_name.data(), Waiting().m_name.size());
    Waiting().m_dwAttributes = AttributesOf(m_nFolder, pEntry);
    Waiting().m_bRegular = pEntry->d_type == DT_REG;
    return TRUE;
  }
}

COpenHint CFileFind::GetOpenHint() const {
  COpenHint hint;
  if (!m_pListing || !m_pListing->m_bCurrent || !m_pListing->IsOpen()) return hint;
  hint.m_nFolder = m_pListing->m_nFolder;
  hint.m_pszName = m_pListing->Current().m_name.c_str();
  hint.m_bRegular = m_pListing->Current().m_bRegular;
  hint.m_bListedPath = TRUE;
  return hint;
}

void CListedEntry::Keep(const CFileFind& finder) {
  COpenHint hint = finder.GetOpenHint();
  m_name.assign(hint.m_pszName != nullptr ? hint.m_pszName : "");
  m_bRegular = hint.m_bRegular;
}

COpenHint CListedEntry::Hint(const CFileFind& listing, CVolumeAnswers* pVolumes) const {
  COpenHint hint;
  hint.m_pVolumes = pVolumes;
  if (!listing.m_pListing || !listing.m_pListing->IsOpen()) return hint;
  hint.m_nFolder = listing.m_pListing->m_nFolder;
  hint.m_pszName = m_name.c_str();
  hint.m_bRegular = m_bRegular;
  hint.m_bListedPath = TRUE;
  return hint;
}
