// The threads of a parallel count: started with small stacks, and as many as the system lets start.
#pragma once

#include "afxstr.h"

#include <functional>
#include <pthread.h>
#include <vector>
#ifdef _WIN32
#include <condition_variable>
#include <mutex>
#else
#include <semaphore.h>
#endif

class CWorkerThreads {
 public:
  // A worker needs little stack: its read buffer is on the heap. A small stack lets a 32-bit
  // process hold the full range of --jobs in its address space.
  enum { STACK_SIZE = 256 * 1024 };

  // Where the workers open files: each in a table of its own (see HandleTable), or all in the
  // process's one table, for a library that opens a file on one thread and reads it on another.
  enum HandleTables { OWN_HANDLE_TABLES, SHARED_HANDLE_TABLE };
  explicit CWorkerThreads(std::function<void()> body, HandleTables tables = OWN_HANDLE_TABLES);
  // Waits for every thread that started.
  ~CWorkerThreads();
  CWorkerThreads(const CWorkerThreads&) = delete;
  CWorkerThreads& operator=(const CWorkerThreads&) = delete;

  // Starts one more thread that runs the body; FALSE when the system would not (no memory, a
  // process limit), which is no failure of the count.
  BOOL StartOne();
  // The processors the process may run on: the jobs a count asks for by default.
  static int ProcessorsAvailable();
  // Before the first thread starts: where the address space is limited, threads allocate from one
  // shared heap. glibc gives each thread a heap of its own, each of which reserves 64 MiB of
  // address space, so that under a limit the one-thread walk counts within, several jobs ran out
  // of memory. Without a limit each keeps its own, since one heap for all makes the threads queue
  // for its lock (docs/performance.md has the figures).
  static void ShareMemoryArenasUnderALimit();
  // Before workers that allocate and free large buffers over and over (the blobs of a diff): glibc
  // otherwise shrinks a thread's heap at each free and grows it at the next allocation, one
  // mprotect each, every one taking the process's lock on its memory map. A diff of the kernel
  // made 31,825 of them on 15 jobs, and its workers ran 13 times slower than one thread alone.
  // The heaps keep what was freed for the process's life instead.
  static void KeepFreedMemory();
  // Whether the process's address space is limited (a 32-bit Windows process always is), so that
  // the threads' stacks may leave no room for what they allocate once they work.
  static BOOL IsAddressSpaceLimited();
  void JoinAll();

  // The table of file handles the calling thread opens in: 0 for the process's own. Linux keeps
  // one table a process, whose lock every open and close of every thread takes: each worker takes
  // a table of its own as it starts, a copy of its starter's, where it opens and closes without
  // waiting for the others. A handle opened in one table means nothing in another.
  static int HandleTable();

 private:
  static void* Run(void* pSelf);
  // Gives the calling thread a table of handles of its own: FALSE where the system keeps one table
  // for every thread, as Windows does, whose handles take no such lock.
  static BOOL TakeOwnHandleTable();

  std::function<void()> m_body;
  const HandleTables m_tables;
  std::vector<pthread_t, CAfxAllocator<pthread_t>> m_threads;
};

// What one thread waits for and others give: a wait returns at once for each signal given since
// the waits before took theirs, so that a signal given before its wait is not lost and one given
// twice makes a wait return in vain, which the waiter looks into. Linux: a semaphore, which makes
// a system call to give only when the thread waits, and none after its wait; a condition variable
// with its lock takes a third, the lock's wake-up, after every wait.
class CWakeSignal {
 public:
  CWakeSignal();
  ~CWakeSignal();
  CWakeSignal(const CWakeSignal&) = delete;
  CWakeSignal& operator=(const CWakeSignal&) = delete;

  void Wait();
  void Give();

 private:
#ifdef _WIN32
  std::mutex m_mutex;
  std::condition_variable m_given;
  unsigned m_nGiven = 0;  // guarded by m_mutex
#else
  sem_t m_semaphore;
#endif
};
