#include "afxthread.h"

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

void CWorkerThreads::ShareMemoryArenasUnderALimit() {
#ifdef __GLIBC__
  rlimit space, data;
  BOOL bLimited = (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) ||
                  (::getrlimit(RLIMIT_DATA, &data) == 0 && data.rlim_cur != RLIM_INFINITY);
  if (bLimited) ::mallopt(M_ARENA_MAX, 1);
#endif
}
