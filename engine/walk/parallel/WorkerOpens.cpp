#include "walk/parallel/WorkerOpens.h"

#include "afxexcept.h"

#include <algorithm>

CWorkerOpens::CHold::~CHold() {
  if (m_pOpens != nullptr) m_pOpens->LetGo(m_nIndex);
}

BOOL CWorkerOpens::Open(CStdioFile& file, const CString& strPath, const COpenHint& hint, CHold& hold, HELD_FILE held,
                        CFileRefusal* pRefusal) {
  CFileRefusal refusal;
  if (OpenShared(file, strPath, hint, hold, refusal)) return TRUE;
  AfxRaiseUnlessRefusedByFile(refusal, strPath, held);
  if (pRefusal != nullptr) *pRefusal = refusal;
  return FALSE;
}

BOOL CWorkerOpens::OpenToRead(const CString& strPath, CReader& reader) {
  CHold hold;
  CStdioFile file;
  return Open(file, strPath, COpenHint(), hold, heldRaises) && reader.Read(file);
}

BOOL CWorkerOpens::OpenShared(CStdioFile& file, const CString& strPath, const COpenHint& hint, CHold& hold,
                              CFileRefusal& refusal) {
  if (!AfxOpenExcludesReaders()) return file.Open(strPath, CStdioFile::modeRead, &refusal, &hint);
  if (OpenInFlight(file, strPath, hint, hold, refusal)) return TRUE;
  if (refusal.m_cause != CFileRefusal::heldByAnother) return FALSE;
  LONGLONG nIndex = 0;
  if (!AfxGetPathFileIndex(strPath, nIndex)) return FALSE;
  return OpenAlone(file, strPath, hint, hold, nIndex, refusal);
}

BOOL CWorkerOpens::OpenInFlight(CStdioFile& file, const CString& strPath, const COpenHint& hint, CHold& hold,
                                CFileRefusal& refusal) {
  {
    Lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_bChecking; });
    ++m_nInFlight;
  }
  BOOL bOpened = file.Open(strPath, CStdioFile::modeRead, &refusal, &hint);
  Lock lock(m_mutex);
  --m_nInFlight;
  if (bOpened) Hold(file, hold);
  if (m_bChecking && m_nInFlight == 0) m_changed.notify_all();
  return bOpened;
}

// Waits while a worker of ours holds the file; then, with no open of ours in flight, whoever
// refuses the open is another program.
BOOL CWorkerOpens::OpenAlone(CStdioFile& file, const CString& strPath, const COpenHint& hint, CHold& hold,
                             LONGLONG nIndex, CFileRefusal& refusal) {
  Lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [&] { return !m_bChecking && !IsHeld(nIndex); });
    m_bChecking = TRUE;
    m_changed.wait(lock, [this] { return m_nInFlight == 0; });
    if (!IsHeld(nIndex)) break;
    m_bChecking = FALSE;  // an open in flight took it meanwhile: wait for that one
    m_changed.notify_all();
  }
  BOOL bOpened = file.Open(strPath, CStdioFile::modeRead, &refusal, &hint);
  if (bOpened) Hold(file, hold);
  m_bChecking = FALSE;
  m_changed.notify_all();
  return bOpened;
}

void CWorkerOpens::Hold(const CStdioFile& file, CHold& hold) {
  LONGLONG nIndex = 0;
  // A file whose index cannot be read, or that no room is left to list, is measured all the same;
  // only a second link to it could then be taken for another program's hold.
  if (!file.GetFileIndex(nIndex)) return;
  try {
    m_held.push_back(nIndex);
  } catch (CException* e) {
    CExceptionPtr pGone(e);  // out of memory for the list: as for a file whose index is unknown
    return;
  }
  hold.m_pOpens = this;
  hold.m_nIndex = nIndex;
}

BOOL CWorkerOpens::IsHeld(LONGLONG nIndex) const {
  return std::find(m_held.begin(), m_held.end(), nIndex) != m_held.end();
}

void CWorkerOpens::LetGo(LONGLONG nIndex) {
  Lock lock(m_mutex);
  auto it = std::find(m_held.begin(), m_held.end(), nIndex);
  if (it != m_held.end()) {
    *it = m_held.back();
    m_held.pop_back();
  }
  m_changed.notify_all();
}
