#include "afxfind.h"

#include <fnmatch.h>
#include <sys/stat.h>

namespace {

// A link to a folder counts as a folder, as it does on Windows; only links and entries of file
// systems that do not tell the type cost a stat.
DWORD AttributesOf(const CNativePath& folder, const dirent* pEntry) {
  if (pEntry->d_type == DT_DIR) return FILE_ATTRIBUTE_DIRECTORY;
  if (pEntry->d_type != DT_LNK && pEntry->d_type != DT_UNKNOWN) return 0;
  CNativePath path = folder + pEntry->d_name;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
}

}  // namespace

CFileFind::Listing::~Listing() {
  // A listing that was only read has nothing to lose when closing it fails.
  if (m_pDir != nullptr) ::closedir(m_pDir);
}

BOOL CFileFind::Listing::Start(const CString&, const CString& strFullPattern) {
  // The folder is taken from the absolute form, whose ".." were resolved by name, as on Windows.
  int iName = strFullPattern.ReverseFind(_T('/')) + 1;
  m_folder = AfxPathToNative(strFullPattern.Left(iName));
  m_mask = AfxPathToNative(strFullPattern.Mid(iName));
  if (m_mask == "*.*") m_mask = "*";  // as on Windows, where "*.*" also takes names without a dot
  m_pDir = ::opendir(m_folder.c_str());
  return m_pDir != nullptr && Fetch();
}

BOOL CFileFind::Listing::Fetch() {
  for (;;) {
    const dirent* pEntry = ::readdir(m_pDir);
    if (pEntry == nullptr) return FALSE;  // the end, or a failure: the rest of the folder is passed over
    if (::fnmatch(m_mask.c_str(), pEntry->d_name, 0) != 0) continue;
    m_waiting.m_name.assign(pEntry->d_name);
    m_waiting.m_strName = AfxPathFromNative(m_waiting.m_name.data(), m_waiting.m_name.size());
    m_waiting.m_dwAttributes = AttributesOf(m_folder, pEntry);
    m_waiting.m_bRegular = pEntry->d_type == DT_REG;
    return TRUE;
  }
}

COpenHint CFileFind::GetOpenHint() const {
  COpenHint hint;
  if (!m_pListing || !m_pListing->m_bCurrent) return hint;
  hint.m_nFolder = ::dirfd(m_pListing->m_pDir);
  hint.m_pszName = m_pListing->m_current.m_name.c_str();
  hint.m_bRegular = m_pListing->m_current.m_bRegular;
  return hint;
}
