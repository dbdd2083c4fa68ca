#include "afxfind.h"

CFileFind::Listing::~Listing() {
  // A listing that was only read has nothing to lose when closing it fails.
  if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind);
}

BOOL CFileFind::Listing::Start(const CString& strPattern, const CString&) {
  WIN32_FIND_DATAW data;
  m_hFind = ::FindFirstFileExW(strPattern, FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                               FIND_FIRST_EX_LARGE_FETCH);
  if (m_hFind == INVALID_HANDLE_VALUE) return FALSE;
  m_waiting.m_strName = data.cFileName;
  m_waiting.m_dwAttributes = data.dwFileAttributes;
  return TRUE;
}

BOOL CFileFind::Listing::Fetch() {
  WIN32_FIND_DATAW data;
  if (!::FindNextFileW(m_hFind, &data)) return FALSE;  // the end, or a failure: the rest is passed over
  m_waiting.m_strName = data.cFileName;
  m_waiting.m_dwAttributes = data.dwFileAttributes;
  return TRUE;
}

// Windows opens by path alone.
COpenHint CFileFind::GetOpenHint() const { return COpenHint(); }
