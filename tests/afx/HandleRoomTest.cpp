// Room made ahead in the process's table of handles: the table's size is what the system reports
// for the process, and no handle may stay taken by the making.
#ifndef _WIN32
#include "afxfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The slots of the process's table of handles (FDSize in /proc/self/status).
long TableSize() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "FDSize:") {
      long n = 0;
      status >> n;
      return n;
    }
  }
  return -1;
}

long SoftLimit() {
  rlimit limit;
  getrlimit(RLIMIT_NOFILE, &limit);
  return static_cast<long>(limit.rlim_cur);
}

// The soft limit on open files set for its lifetime, as near the asked one as the hard limit lets.
class CHandleLimit {
 public:
  explicit CHandleLimit(long nLimit) {
    getrlimit(RLIMIT_NOFILE, &m_old);
    rlimit limit = m_old;
    limit.rlim_cur = std::min(static_cast<rlim_t>(nLimit), m_old.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  ~CHandleLimit() { setrlimit(RLIMIT_NOFILE, &m_old); }

 private:
  rlimit m_old;
};

// The table holds the room asked for beyond the lowest free handle, up to the limit, whatever
// earlier tests grew it to; the making keeps no handle.
TEST(HandleRoom, TheTableHoldsTheRoomAskedForUpToTheLimitAndEveryHandleStaysFree) {
  struct Case {
    const char* m_pszWhat;
    long m_nLimitTimesTable, m_nAskedTimesTable;
  } cases[] = {
      {"room within the limit", 16, 4},
      {"room beyond the limit", 2, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pszWhat);
    long nTable = TableSize();
    ASSERT_GT(nTable, 0);
    CHandleLimit limit(c.m_nLimitTimesTable * nTable);
    int nLowestFree = ::dup(0);
    ASSERT_GE(nLowestFree, 0);
    ::close(nLowestFree);
    long nAsked = c.m_nAskedTimesTable * nTable;
    long nFree = AfxFreeHandleCount();
    AfxMakeRoomForHandles(nAsked);
    EXPECT_GE(TableSize(), std::min(nLowestFree + nAsked, SoftLimit()));
    EXPECT_EQ(AfxFreeHandleCount(), nFree);
  }
}

}  // namespace
#endif
