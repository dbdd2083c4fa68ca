#include "afxfind.h"

CFileFind::Listing::~Listing() { CloseListing(); }

BOOL CFileFind::Listing::IsOpen() const { return m_hFind != INVALID_HANDLE_VALUE; }

void CFileFind::Listing::CloseListing() {
  // A listing that was only read has nothing to lose when closing it fails.
  if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind);
  m_hFind = INVALID_HANDLE_VALUE;
}

BOOL CFileFind::Listing::IsOutOfMemory(LONGLONG lError) {
  return lError == ERROR_NOT_ENOUGH_MEMORY || lError == ERROR_OUTOFMEMORY;
}
LONGLONG CFileFind::Listing::NameTooLongError() { return ERROR_FILENAME_EXCED_RANGE; }

// Windows lists by path alone.
BOOL CFileFind::Listing::Start(const CString& strPattern, const CString&, const COpenHint&, LONGLONG* plError) {
  WIN32_FIND_DATAW data;
  m_hFind = ::FindFirstFileExW(AfxSystemPath(strPattern), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                               FIND_FIRST_EX_LARGE_FETCH);
  if (m_hFind == INVALID_HANDLE_VALUE) {
    DWORD dwError = ::GetLastError();
    *plError = dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_NO_MORE_FILES ? 0 : dwError;
    return FALSE;
  }
  *plError = 0;
  Waiting().m_strName = data.cFileName;
  Waiting().m_dwAttributes = data.dwFileAttributes;
  return TRUE;
}

BOOL CFileFind::Listing::Fetch() {
  WIN32_FIND_DATAW data;
  if (!::FindNextFileW(m_hFind, &data)) {
    DWORD dwError = ::GetLastError();
    if (dwError != ERROR_NO_MORE_FILES) m_lReadError = dwError;
    return FALSE;
  }
  Waiting().m_strName = data.cFileName;
  Waiting().m_dwAttributes = data.dwFileAttributes;
  return TRUE;
}

// The listing reads an entry at a time: it never knows the whole folder when it starts.
BOOL CFileFind::Listing::MayHold(const CString&) const { return TRUE; }

// Windows opens by path alone.
COpenHint CFileFind::GetOpenHint() const { return COpenHint(); }

void CListedEntry::Keep(const CFileFind&) {}

COpenHint CListedEntry::Hint(const CFileFind&, CVolumeAnswers* pVolumes) const {
  COpenHint hint;
  hint.m_pVolumes = pVolumes;
  return hint;
}
