/*
 * Runs one body on several POSIX threads. Each thread works through a pointer to the
 * CWorkerThreads object, so the destructor joins them all before its members go.
 */
#include "afxthread.h"

#include <atomic>
#include <utility>

namespace {

std::atomic<int> g_nTablesTaken{0};
thread_local int t_nHandleTable = 0;

}  // namespace

int CWorkerThreads::HandleTable() { return t_nHandleTable; }

CWorkerThreads::CWorkerThreads(std::function<void()> body, HandleTables tables) : m_body(std::move(body)), m_tables(tables) {}

CWorkerThreads::~CWorkerThreads() { JoinAll(); }

BOOL CWorkerThreads::StartOne() {
  m_threads.reserve(m_threads.size() + 1);  // before the thread runs: a full list raises, a thread never leaks
  pthread_attr_t attr;
  if (::pthread_attr_init(&attr) != 0) return FALSE;
  ::pthread_attr_setstacksize(&attr, STACK_SIZE);
  pthread_t thread;
  // A thread that did not start is not listed, so JoinAll waits only for real ones.
  BOOL bStarted = ::pthread_create(&thread, &attr, &CWorkerThreads::Run, this) == 0;
  ::pthread_attr_destroy(&attr);
  if (bStarted) m_threads.push_back(thread);
  return bStarted;
}

void CWorkerThreads::JoinAll() {
  for (pthread_t thread : m_threads) ::pthread_join(thread, nullptr);
  // Emptied so that the destructor does not join a thread again after an earlier JoinAll.
  m_threads.clear();
}

void* CWorkerThreads::Run(void* pSelf) {
  CWorkerThreads* pThreads = static_cast<CWorkerThreads*>(pSelf);
  // The atomic increment gives each thread with its own table a distinct number from 1 up; the
  // others keep 0.
  if (pThreads->m_tables == OWN_HANDLE_TABLES && TakeOwnHandleTable()) t_nHandleTable = ++g_nTablesTaken;
  pThreads->m_body();
  return nullptr;
}
