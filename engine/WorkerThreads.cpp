/*
 * Runs one shared body on several POSIX threads at once: Start launches them, and JoinAll, which
 * the destructor also calls, waits until each has returned.
 */
#include "WorkerThreads.h"

#include <new>

CWorkerThreads::CWorkerThreads(std::function<void()> body) : m_body(std::move(body)) {}

CWorkerThreads::~CWorkerThreads() { JoinAll(); }

int CWorkerThreads::Start(int nCount) {
  if (!m_threads.empty()) return static_cast<int>(m_threads.size());
  try {
    // Reserved up front so that push_back cannot throw later and lose the handle of a running
    // thread.
    m_threads.reserve(static_cast<size_t>(nCount));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  pthread_attr_t attr;
  if (::pthread_attr_init(&attr) != 0) return 0;
  ::pthread_attr_setstacksize(&attr, STACK_SIZE);
  for (int i = 0; i < nCount; ++i) {
    pthread_t thread;
    // On refusal the threads already running are kept and counted.
    if (::pthread_create(&thread, &attr, &CWorkerThreads::Run, this) != 0) break;
    m_threads.push_back(thread);
  }
  ::pthread_attr_destroy(&attr);
  return static_cast<int>(m_threads.size());
}

void CWorkerThreads::JoinAll() {
  for (pthread_t thread : m_threads) ::pthread_join(thread, nullptr);
  m_threads.clear();
}

void* CWorkerThreads::Run(void* pSelf) {
  static_cast<CWorkerThreads*>(pSelf)->m_body();
  return nullptr;
}
