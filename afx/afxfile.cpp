#include "afxfile.h"

#include "afxfileio.h"
#include "afxfind.h"

#include <cstdio>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

// The folder part of a listing's root, after any drive letter and colon, has at most this many
// characters, as the folder buffer of a split path holds.
const int MAX_FOLDER_PART = 255;

// A console program has stderr; a program with windows installs a reporter of its own.
void ReportCloseFailureToStderr(CException* e) {
  XCHAR szText[512];
  e->GetErrorMessage(szText, 512);
  CString strText(szText);
#ifdef _WIN32
  std::fwprintf(stderr, L"%ls\n", strText.GetString());
#else
  CNativePath text = AfxPathToNative(strText);
  std::fprintf(stderr, "%s\n", text.c_str());
#endif
}

AFX_CLOSE_FAILURE_FN g_pfnReportCloseFailure = ReportCloseFailureToStderr;

// A network path has no drive to ask, and POSIX has no volumes to ask at all.
BOOL VolumeOfPathAnswers(const CString& strFull, CVolumeAnswers* pVolumes) {
  if (AfxDriveLength(strFull) == 0) return TRUE;
  CString strRoot = strFull.Left(3);
  return pVolumes != nullptr ? pVolumes->Answers(strRoot) : AfxQueryVolume(strRoot);
}

// A path handed with a listing's hint is the listing's root, in its absolute form, and the entry's
// name: its absolute form already (POSIX; on Windows the full-path call also trims the dots and
// spaces a name may not end in, so it is always asked).
BOOL IsListedPath(const COpenHint* pHint) {
#ifdef _WIN32
  (void)pHint;
  return FALSE;
#else
  return pHint != nullptr && pHint->m_bListedPath;
#endif
}

// MAX_PATH characters or more, where the dialog's rules hold.
BOOL IsTooLong(const CString& strPath) { return !AfxTakesLongPaths() && strPath.GetLength() >= MAX_PATH; }

BOOL RefuseOpen(CFileRefusal* pRefusal, CFileRefusal::Cause cause) {
  if (pRefusal != nullptr) *pRefusal = CFileRefusal{cause, 0};
  return FALSE;
}

}  // namespace

struct CVolumeAnswers::Cache {
  std::mutex m_mutex;
  std::vector<std::pair<CString, BOOL>, CAfxAllocator<std::pair<CString, BOOL>>> m_answers;
};

CVolumeAnswers::CVolumeAnswers() : m_pCache(new (std::nothrow) Cache) {
  if (!m_pCache) AfxThrowMemoryException();
}

CVolumeAnswers::~CVolumeAnswers() = default;

BOOL CVolumeAnswers::Answers(const CString& strRoot) {
  std::lock_guard<std::mutex> lock(m_pCache->m_mutex);
  for (const auto& answer : m_pCache->m_answers) {
    if (answer.first == strRoot) return answer.second;
  }
  // Asked under the lock: the workers of a count wait for the one question instead of all asking.
  BOOL bAnswers = AfxQueryVolume(strRoot);
  m_pCache->m_answers.emplace_back(strRoot, bAnswers);
  return bAnswers;
}

AFX_READ_FN CStdioFile::s_pfnRead = AfxReadFile;
AFX_CLOSE_FN CStdioFile::s_pfnClose = AfxCloseFile;

void AfxSetCloseFailureReporter(AFX_CLOSE_FAILURE_FN pfnReport) { g_pfnReportCloseFailure = pfnReport; }

void AfxReportCloseFailure(CException* e) { g_pfnReportCloseFailure(e); }

CStdioFile::~CStdioFile() {
  try {
    Close();
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    AfxReportCloseFailure(e);
  }
}

// A file read up to the size it had at the open, by a read shorter than asked, is at its end: the
// read that would only say so is spared, a system call of every file. A file that grows after that
// read is counted as it was, as if it had grown a moment after the count.
long CStdioFile::ReadChunk(void* pBuf, UINT nCount, LONGLONG* pOsError) {
  if (m_bAtEnd) return 0;
  long nRead = s_pfnRead(m_hFile, pBuf, nCount, pOsError);
  if (nRead <= 0) return nRead;
  m_nReadSoFar += nRead;
  m_bAtEnd = static_cast<UINT>(nRead) < nCount && m_nReadSoFar == m_nSizeAtOpen;
  return nRead;
}

BOOL CStdioFile::Open(PCXSTR pszFileName, UINT nOpenFlags, CFileRefusal* pRefusal, const COpenHint* pHint) {
  return Open(CString(pszFileName), nOpenFlags, pRefusal, pHint);
}

BOOL CStdioFile::Open(const CString& strFileName, UINT, CFileRefusal* pRefusal, const COpenHint* pHint) {
  CString strFull;
  if (IsTooLong(strFileName)) return RefuseOpen(pRefusal, CFileRefusal::pathTooLong);
  if (IsListedPath(pHint)) strFull = strFileName;
  else if (!AfxFullPath(strFileName, strFull)) return RefuseOpen(pRefusal, CFileRefusal::pathTooLong);
  if (IsTooLong(strFull)) return RefuseOpen(pRefusal, CFileRefusal::pathTooLong);
  if (!VolumeOfPathAnswers(strFull, pHint != nullptr ? pHint->m_pVolumes : nullptr)) {
    return RefuseOpen(pRefusal, CFileRefusal::volumeSilent);
  }
  CFileRefusal refusal;
  // By the path as handed, not its absolute form, as the platform's own open would.
  COpenFacts facts;
  AFX_FILE_HANDLE hFile = AfxOpenForReading(strFileName, pHint, refusal, facts);
  if (hFile == AFX_NO_FILE) {
    if (pRefusal != nullptr) *pRefusal = refusal;
    return FALSE;
  }
  m_hFile = hFile;
  m_nSizeAtOpen = facts.m_nSize;
  m_bIdentityAtOpen = facts.m_bIdentity;
  m_identityAtOpen = facts.m_identity;
  m_nReadSoFar = 0;
  m_bAtEnd = FALSE;
  m_strFileName = std::move(strFull);
  return TRUE;
}

void CStdioFile::ReadAhead() {
  if (m_hFile != AFX_NO_FILE) AfxReadAhead(m_hFile);
}

// An empty file has nothing to wait for.
BOOL CStdioFile::IsInCache() const { return m_hFile == AFX_NO_FILE || m_nSizeAtOpen == 0 || AfxIsInCache(m_hFile); }

BOOL CStdioFile::OpenToRead(const CString& strPath, HELD_FILE held, const COpenHint* pHint, CFileRefusal* pRefusal) {
  CFileRefusal refusal;
  if (Open(strPath, modeRead, &refusal, pHint)) return TRUE;
  AfxRaiseUnlessRefusedByFile(refusal, strPath, held);
  if (pRefusal != nullptr) *pRefusal = refusal;
  return FALSE;
}

void AfxRaiseUnlessRefusedByFile(const CFileRefusal& refusal, const CString& strPath, HELD_FILE held) {
  if (AfxIsOutOfHandles(refusal.m_lOsError)) {
    AfxThrowFileException(CFileException::tooManyOpenFiles, refusal.m_lOsError, strPath);
  }
  if (held == heldRaises && refusal.m_cause == CFileRefusal::heldByAnother) {
    AfxThrowFileException(CFileException::genericException, refusal.m_lOsError, strPath);
  }
}

BOOL CStdioFile::GetFileIndex(LONGLONG& nIndex) const {
  return m_hFile != AFX_NO_FILE && AfxGetHandleFileIndex(m_hFile, nIndex);
}

BOOL CStdioFile::GetIdentity(CFileIdentity& identity) const {
  if (m_hFile == AFX_NO_FILE) return FALSE;
  if (!m_bIdentityAtOpen) return AfxGetHandleIdentity(m_hFile, identity);
  identity = m_identityAtOpen;
  return TRUE;
}

void CStdioFile::Close() {
  if (m_hFile == AFX_NO_FILE) return;
  AFX_FILE_HANDLE hFile = m_hFile;
  m_hFile = AFX_NO_FILE;
  LONGLONG lOsError = 0;
  if (!s_pfnClose(hFile, &lOsError)) {
    AfxThrowFileException(CFileException::genericException, lOsError, m_strFileName);
  }
}

CFileFind::CFileFind() = default;

CFileFind::~CFileFind() = default;

void CFileFind::Close() {
  m_pListing.reset();
  m_lReadError = 0;
}

CListingRoot::CListingRoot(std::shared_ptr<const CListingRoot> pAbove, const CString& strPart)
    : m_pAbove(std::move(pAbove)), m_strPart(strPart),
      m_nLength((m_pAbove != nullptr ? m_pAbove->m_nLength : 0) + strPart.GetLength()) {}

CString CListingRoot::Joined(const CString& strName) const {
  // One allocation, filled from the end up the parts.
  CString strPath(_T('\0'), m_nLength + strName.GetLength());
  auto put = [&strPath](int iAt, const CString& strPart) {
    for (int i = 0; i < strPart.GetLength(); ++i) strPath.SetAt(iAt + i, strPart[i]);
  };
  put(m_nLength, strName);
  for (const CListingRoot* p = this; p != nullptr; p = p->m_pAbove.get()) put(p->m_nLength - p->m_strPart.GetLength(), p->m_strPart);
  return strPath;
}

BOOL CListingRoot::Begins(const CString& strPath) const {
  if (strPath.GetLength() < m_nLength) return FALSE;
  for (const CListingRoot* p = this; p != nullptr; p = p->m_pAbove.get()) {
    int iAt = p->m_nLength - p->m_strPart.GetLength();
    for (int i = 0; i < p->m_strPart.GetLength(); ++i) {
      if (strPath[iAt + i] != p->m_strPart[i]) return FALSE;
    }
  }
  return TRUE;
}

BOOL CFileFind::FindFile(PCXSTR pstrName, DWORD) { return Find(pstrName, COpenHint(), nullptr); }

BOOL CFileFind::FindSubfolder(PCXSTR pstrName, const CFileFind& found) {
  return Find(pstrName, found.GetOpenHint(), &found);
}

BOOL CFileFind::Find(PCXSTR pstrName, const COpenHint& folder, const CFileFind* pFound) {
  Close();
  // Set only where it is the reason: memory that runs out on the way raises, and the caller's
  // catch reads this error as the listing's own.
  m_lStartError = 0;
  CString strPattern(pstrName);
  CString strFullPattern;
  if (IsTooLong(strPattern) || !AfxFullPath(strPattern, strFullPattern)) {
    m_lStartError = Listing::NameTooLongError();
    return FALSE;
  }
  std::unique_ptr<Listing> pListing(new (std::nothrow) Listing);
  if (!pListing) AfxThrowMemoryException();
  if (!pListing->Start(strPattern, strFullPattern, folder, &m_lStartError)) {
    if (Listing::IsOutOfMemory(m_lStartError)) AfxThrowMemoryException();
    if (AfxIsOutOfHandles(m_lStartError)) {
      AfxThrowFileException(CFileException::tooManyOpenFiles, m_lStartError,
                            AfxWithoutClosingSeparator(AfxFolderPart(strFullPattern)));
    }
    return FALSE;
  }
  pListing->m_bWaiting = TRUE;
  CString strRoot = AfxFolderPart(strFullPattern);
  if (!AfxTakesLongPaths() && strRoot.GetLength() - AfxDriveLength(strRoot) > MAX_FOLDER_PART) {
    m_lStartError = Listing::NameTooLongError();
    AfxThrowInvalidArgException();
  }
  m_pListing = std::move(pListing);
  m_pRoot = RootBelow(pFound, strRoot);
  return TRUE;
}

std::shared_ptr<const CListingRoot> CFileFind::RootBelow(const CFileFind* pFound, const CString& strRoot) {
  // Below the root of the listing that found it when it is that root and the entry's name.
  const CListingRoot* pAbove = pFound != nullptr ? pFound->m_pRoot.get() : nullptr;
  int nAbove = pAbove != nullptr ? pAbove->GetLength() : 0;
  CString strPart = strRoot.Mid(nAbove);
  BOOL bBelow = pAbove != nullptr && strPart == pFound->GetFileName() + AFX_PATH_SEP && pAbove->Begins(strRoot);
  return std::allocate_shared<const CListingRoot>(CAfxAllocator<CListingRoot>(), bBelow ? pFound->m_pRoot : nullptr,
                                                  bBelow ? strPart : strRoot);
}

BOOL CFileFind::FindNextFile() {
  if (!m_pListing) return FALSE;
  if (!m_pListing->m_bWaiting) {
    if (m_pListing->m_lReadError != 0) RaiseReadError();
    return FALSE;
  }
  m_pListing->MoveOn();
  m_pListing->m_bCurrent = TRUE;
  m_pListing->m_bWaiting = m_pListing->Next();
  // A read that failed waits as an entry would: the call that would make it current raises it.
  return m_pListing->m_bWaiting || m_pListing->m_lReadError != 0;
}

void CFileFind::RaiseReadError() {
  m_lReadError = m_pListing->m_lReadError;
  if (Listing::IsOutOfMemory(m_lReadError)) AfxThrowMemoryException();
  AfxThrowFileException(CFileException::genericException, m_lReadError, AfxWithoutClosingSeparator(GetRoot()));
}

BOOL CFileFind::MayHold(PCXSTR pstrName) const { return !m_pListing || m_pListing->MayHold(CString(pstrName)); }

BOOL CFileFind::LetHandleGo() {
  if (!m_pListing || !m_pListing->IsOpen()) return FALSE;
  m_pListing->KeepTheRest();
  return TRUE;
}

BOOL CFileFind::Listing::Next() {
  if (IsOpen()) return Fetch();
  if (m_kept.empty()) return FALSE;
  Waiting() = std::move(m_kept.front());
  m_kept.pop_front();
  return TRUE;
}

void CFileFind::Listing::KeepTheRest() {
  if (m_bWaiting) {
    std::deque<Entry, CAfxAllocator<Entry>> rest;
    Entry waiting = Waiting();
    while (Fetch()) rest.push_back(Waiting());
    Waiting() = std::move(waiting);
    m_kept = std::move(rest);
  }
  CloseListing();
}

BOOL CListingPath::LetOneGo() {
  for (CFileFind* pFinder : m_listings) {
    if (pFinder->LetHandleGo()) return TRUE;
  }
  return FALSE;
}

const CString& CFileFind::GetFileName() const {
  static const CString s_strNone;
  if (!m_pListing || !m_pListing->m_bCurrent) return s_strNone;
  return m_pListing->Current().m_strName;
}

CString CFileFind::GetFilePath() const {
  if (m_pRoot == nullptr) AfxThrowInvalidArgException();
  // A root is only ever set by a listing that started, and then ends in its separator.
  return m_pRoot->Joined(GetFileName());
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
  return m_pListing && m_pListing->m_bCurrent && (m_pListing->Current().m_dwAttributes & dwMask) != 0;
}
