#include "WorkerOpens.h"

#include <algorithm>

CWorkerOpens::CHold::~CHold() {
  if (m_pOpens != nullptr) m_pOpens->LetGo(m_nIndex);
}

BOOL CWorkerOpens::Open(CStdioFile& file, const CString& strPath, const COpenHint& hint, CHold& hold) {
  if (!AfxOpenExcludesReaders()) return file.Open(strPath, CStdioFile::modeRead, nullptr, &hint);
  CFileException error(CFileException::genericException, 0, CString());
  {
    std::shared_lock<std::shared_timed_mutex> opening(m_opening);
    if (OpenAndHold(file, strPath, hint, hold, &error)) return TRUE;
  }
  if (!AfxIsHeldByAnother(error.m_lOsError)) return FALSE;
  LONGLONG nIndex = 0;
  if (!AfxGetPathFileIndex(strPath, nIndex)) return FALSE;
  for (;;) {
    std::unique_lock<std::shared_timed_mutex> alone(m_opening);
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (IsHeld(nIndex)) {
        alone.unlock();
        m_letGo.wait(lock, [&] { return !IsHeld(nIndex); });
        continue;
      }
    }
    // No worker of ours holds it or is opening anything: whoever refuses this open is another program.
    return OpenAndHold(file, strPath, hint, hold, nullptr);
  }
}

BOOL CWorkerOpens::OpenAndHold(CStdioFile& file, const CString& strPath, const COpenHint& hint, CHold& hold,
                               CFileException* pError) {
  if (!file.Open(strPath, CStdioFile::modeRead, pError, &hint)) return FALSE;
  LONGLONG nIndex = 0;
  // A file whose index cannot be read is measured all the same; only a second link to it could
  // then be taken for another program's hold.
  if (!file.GetFileIndex(nIndex)) return TRUE;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_held.push_back(nIndex);
  hold.m_pOpens = this;
  hold.m_nIndex = nIndex;
  return TRUE;
}

BOOL CWorkerOpens::IsHeld(LONGLONG nIndex) const {
  return std::find(m_held.begin(), m_held.end(), nIndex) != m_held.end();
}

void CWorkerOpens::LetGo(LONGLONG nIndex) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = std::find(m_held.begin(), m_held.end(), nIndex);
  if (it != m_held.end()) {
    *it = m_held.back();
    m_held.pop_back();
  }
  m_letGo.notify_all();
}
