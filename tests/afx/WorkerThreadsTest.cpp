// The threads of a parallel count: their tables of handles (a worker that took a table of its own
// opens there, so the handles it holds are counted in its table and not in its starter's), and
// the signal one of them waits for.
#include "afxfile.h"
#include "afxthread.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Two signals given before their waits are both kept: two waits return.
TEST(WakeSignal, SignalsGivenBeforeTheWaitsAreKeptOneAWait) {
  CWakeSignal signal;
  signal.Give();
  signal.Give();
  signal.Wait();
  signal.Wait();
  SUCCEED() << "both waits returned";
}

// Each signal ends one wait, given before the wait or during it, as the threads happen to run,
// and what the giver wrote before it is seen after the wait.
TEST(WakeSignal, EachSignalEndsOneWaitAndShowsWhatCameBefore) {
  CWakeSignal toWorker, toStarter;
  int nPassed = 0;
  std::thread worker([&] {
    for (int i = 0; i < 1000; ++i) {
      toWorker.Wait();
      ++nPassed;
      toStarter.Give();
    }
  });
  for (int i = 0; i < 1000; ++i) {
    toWorker.Give();
    toStarter.Wait();
    ASSERT_EQ(nPassed, i + 1);
  }
  worker.join();
}

#ifndef _WIN32

// What a worker saw of its table while it held some handles, and what its starter saw meanwhile.
struct CHeldHandles {
  int m_nTable = -1;
  long m_nFreeAtStart = -1;
  long m_nFreeHolding = -1;
  long m_nStarterFreeMeanwhile = -1;
};

CHeldHandles HoldHandlesInAWorker(int nHeld) {
  CHeldHandles seen;
  std::promise<void> held, measured;
  std::future<void> heldDone = held.get_future(), measuredDone = measured.get_future();
  CWorkerThreads threads([&] {
    seen.m_nTable = CWorkerThreads::HandleTable();
    seen.m_nFreeAtStart = AfxFreeHandleCount();
    std::vector<int> fds;
    for (int i = 0; i < nHeld; ++i) fds.push_back(::dup(0));
    seen.m_nFreeHolding = AfxFreeHandleCount();
    held.set_value();
    measuredDone.wait();
    for (int fd : fds) ::close(fd);
  });
  EXPECT_TRUE(threads.StartOne());
  heldDone.wait();
  seen.m_nStarterFreeMeanwhile = AfxFreeHandleCount();
  measured.set_value();
  threads.JoinAll();
  return seen;
}

TEST(WorkerThreads, AWorkersFreeHandlesAreThoseOfItsOwnTable) {
  const int nHeld = 10;
  long nFreeBefore = AfxFreeHandleCount();
  CHeldHandles seen = HoldHandlesInAWorker(nHeld);
  EXPECT_EQ(seen.m_nFreeAtStart - seen.m_nFreeHolding, nHeld);
  if (seen.m_nTable != 0) {
    // Its table began as a copy of its starter's, which its opens leave as it was.
    EXPECT_EQ(seen.m_nFreeAtStart, nFreeBefore);
    EXPECT_EQ(seen.m_nStarterFreeMeanwhile, nFreeBefore);
  } else {
    // One table for every thread (Windows, a sandbox, ThreadSanitizer): the starter sees them too.
    EXPECT_EQ(seen.m_nStarterFreeMeanwhile, nFreeBefore - nHeld);
  }
  EXPECT_EQ(AfxFreeHandleCount(), nFreeBefore);
}

#endif

}  // namespace
