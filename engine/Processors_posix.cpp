#include "WorkerThreads.h"

#include <sched.h>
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
