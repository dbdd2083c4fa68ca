#include "afxthread.h"

#include <windows.h>

// The processors this process may run on, as its affinity mask allows.
int CWorkerThreads::ProcessorsAvailable() {
  DWORD_PTR process = 0, system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
    int nCount = 0;
    for (; process != 0; process &= process - 1) ++nCount;
    return nCount;
  }
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

// The process heap is one for every thread already.
void CWorkerThreads::ShareMemoryArenasUnderALimit() {}

void CWorkerThreads::KeepFreedMemory() {}

// 2 GiB for a 32-bit process, which a thousand threads' stacks fill.
BOOL CWorkerThreads::IsAddressSpaceLimited() { return TRUE; }

BOOL CWorkerThreads::TakeOwnHandleTable() { return FALSE; }

CWakeSignal::CWakeSignal() = default;

CWakeSignal::~CWakeSignal() = default;

void CWakeSignal::Wait() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_given.wait(lock, [this] { return m_nGiven > 0; });
  --m_nGiven;
}

void CWakeSignal::Give() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_nGiven;
  }
  m_given.notify_one();
}
