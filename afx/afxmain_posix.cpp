#include "afxmain.h"

#include "afxpath.h"
#include "afxthread.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

// The stack a one-thread walk of a deep tree takes: some 550 bytes a folder, 2.7 MiB for 5,000.
const size_t WALK_STACK = 4 << 20;
const size_t PAGE = 4096;

// The address space left under its limit, half of it at most: the rest is for the heap.
size_t RoomForStack() {
  rlimit space;
  if (::getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return WALK_STACK;
  size_t nPages = 0;
  FILE* pStatm = std::fopen("/proc/self/statm", "r");
  if (pStatm == nullptr) return 0;
  BOOL bRead = std::fscanf(pStatm, "%zu", &nPages) == 1;
  std::fclose(pStatm);
  size_t nUsed = nPages * PAGE;
  if (!bRead || nUsed >= space.rlim_cur) return 0;
  return std::min(WALK_STACK, (space.rlim_cur - nUsed) / 2);
}

// Under a limit on the address space the stack is grown before anything is allocated: grown as a
// deep walk goes, after the heap has filled the space, it cannot be, and the program dies of
// SIGSEGV instead of telling that memory ran out. Each page is touched in turn, downwards, as a
// stack grows.
__attribute__((noinline)) void GrowStack(size_t nBytes) {
  volatile char* pStack = static_cast<volatile char*>(__builtin_alloca(nBytes));
  for (size_t i = nBytes; i >= PAGE; i -= PAGE) pStack[i - 1] = 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (CWorkerThreads::IsAddressSpaceLimited()) GrowStack(RoomForStack());
  CStringVector args;
  for (int i = 1; i < argc; ++i) args.push_back(AfxPathFromNative(argv[i], std::strlen(argv[i])));
  return ConsoleMain(args);
}
