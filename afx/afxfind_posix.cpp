#include "afxfind.h"

#include <cerrno>
#include <fnmatch.h>
#include <sys/stat.h>

namespace {

// A link is marked as Windows marks one, as a reparse point. Only links and entries of file
// systems that do not tell the type cost a look.
DWORD AttributesOf(const CNativePath& folder, const dirent* pEntry) {
  if (pEntry->d_type == DT_DIR) return FILE_ATTRIBUTE_DIRECTORY;
  if (pEntry->d_type != DT_LNK && pEntry->d_type != DT_UNKNOWN) return 0;
  CNativePath path = folder + pEntry->d_name;
  struct stat st;
  if (pEntry->d_type == DT_UNKNOWN) {
    if (::lstat(path.c_str(), &st) != 0) return 0;
    if (!S_ISLNK(st.st_mode)) return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  }
  // A link to a folder counts as a folder, as it does on Windows.
  BOOL bToFolder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return FILE_ATTRIBUTE_REPARSE_POINT | (bToFolder ? FILE_ATTRIBUTE_DIRECTORY : 0);
}

}  // namespace

CFileFind::Listing::~Listing() { CloseListing(); }

BOOL CFileFind::Listing::IsOpen() const { return m_pDir != nullptr; }

void CFileFind::Listing::CloseListing() {
  // A listing that was only read has nothing to lose when closing it fails.
  if (m_pDir != nullptr) ::closedir(m_pDir);
  m_pDir = nullptr;
}

BOOL CFileFind::Listing::IsOutOfMemory(LONGLONG lError) { return lError == ENOMEM; }
LONGLONG CFileFind::Listing::NameTooLongError() { return ENAMETOOLONG; }

BOOL CFileFind::Listing::Start(const CString&, const CString& strFullPattern, LONGLONG* plError) {
  // The folder is taken from the absolute form, whose ".." were resolved by name, as on Windows.
  int iName = strFullPattern.ReverseFind(_T('/')) + 1;
  m_folder = AfxPathToNative(strFullPattern.Left(iName));
  m_mask = AfxPathToNative(strFullPattern.Mid(iName));
  // As on Windows, where "*.*" also takes names without a dot; then no name needs matching.
  if (m_mask == "*.*") m_mask = "*";
  m_bEveryEntry = m_mask == "*";
  m_pDir = ::opendir(m_folder.c_str());
  *plError = m_pDir == nullptr ? errno : 0;
  return m_pDir != nullptr && Fetch();
}

BOOL CFileFind::Listing::Fetch() {
  for (;;) {
    const dirent* pEntry = ::readdir(m_pDir);
    if (pEntry == nullptr) return FALSE;  // the end, or a failure: the rest of the folder is passed over
    if (!m_bEveryEntry && ::fnmatch(m_mask.c_str(), pEntry->d_name, 0) != 0) continue;
    Waiting().m_name.assign(pEntry->d_name);
    Waiting().m_strName = AfxPathFromNative(Waiting().m_name.data(), Waiting().m_name.size());
    Waiting().m_dwAttributes = AttributesOf(m_folder, pEntry);
    Waiting().m_bRegular = pEntry->d_type == DT_REG;
    return TRUE;
  }
}

COpenHint CFileFind::GetOpenHint() const {
  COpenHint hint;
  if (!m_pListing || !m_pListing->m_bCurrent || !m_pListing->IsOpen()) return hint;
  hint.m_nFolder = ::dirfd(m_pListing->m_pDir);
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
  hint.m_nFolder = ::dirfd(listing.m_pListing->m_pDir);
  hint.m_pszName = m_name.c_str();
  hint.m_bRegular = m_bRegular;
  hint.m_bListedPath = TRUE;
  return hint;
}
