#include "afxthread.h"

#include <cerrno>
#include <sched.h>
#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

// The processors this process may run on, which taskset and container limits narrow.
int CWorkerThreads::ProcessorsAvailable() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    int nCount = CPU_COUNT(&set);
    if (nCount > 0) return nCount;
  }
  long nOnline = ::sysconf(_SC_NPROCESSORS_ONLN);
  return nOnline > 0 ? static_cast<int>(nOnline) : 1;
}

BOOL CWorkerThreads::IsAddressSpaceLimited() {
  rlimit space, data;
  return (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) ||
         (::getrlimit(RLIMIT_DATA, &data) == 0 && data.rlim_cur != RLIM_INFINITY);
}

void CWorkerThreads::ShareMemoryArenasUnderALimit() {
#ifdef __GLIBC__
  if (IsAddressSpaceLimited()) ::mallopt(M_ARENA_MAX, 1);
#endif
}

void CWorkerThreads::KeepFreedMemory() {
#ifdef __GLIBC__
  ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
  ::mallopt(M_TOP_PAD, 64 << 20);
#endif
}

// ThreadSanitizer follows handles by their numbers, for the whole process: the same number in two
// tables, two handles, would look to it like one handle used by two threads without a lock. Under
// it the workers share the process's table, as where the system refuses them tables of their own
// (a sandbox's filter).
BOOL CWorkerThreads::TakeOwnHandleTable() {
#if defined(__linux__) && !defined(__SANITIZE_THREAD__)
  return ::unshare(CLONE_FILES) == 0;
#else
  return FALSE;
#endif
}

// sem_init fails only for a count above SEM_VALUE_MAX or a semaphore shared between processes.
CWakeSignal::CWakeSignal() { ::sem_init(&m_semaphore, 0, 0); }

CWakeSignal::~CWakeSignal() { ::sem_destroy(&m_semaphore); }

void CWakeSignal::Wait() {
  while (::sem_wait(&m_semaphore) != 0 && errno == EINTR) {
  }
}

void CWakeSignal::Give() { ::sem_post(&m_semaphore); }
