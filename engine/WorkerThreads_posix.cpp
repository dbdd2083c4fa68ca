#include "WorkerThreads.h"

#include <sched.h>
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
  // The affinity call fails when the kernel's mask is larger than cpu_set_t; the online count, or
  // at least 1, then stands in.
  long nOnline = ::sysconf(_SC_NPROCESSORS_ONLN);
  return nOnline > 0 ? static_cast<int>(nOnline) : 1;
}

void CWorkerThreads::ShareMemoryArenas() {
#ifdef __GLIBC__
  ::mallopt(M_ARENA_MAX, 1);
#endif
}
