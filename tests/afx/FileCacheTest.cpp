// What a file opened for reading tells of the system's cache, and its read-ahead hint.
#include "OtherProcess.h"
#include "PageCache.h"
#include "TempTree.h"
#include "afxfile.h"

#include <gtest/gtest.h>

#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

namespace {

long ReadAll(CStdioFile& file, std::string& text) {
  char buf[4096];
  long nRead, nTotal = 0;
  LONGLONG lOsError = 0;
  while ((nRead = file.ReadChunk(buf, sizeof buf, &lOsError)) > 0) {
    text.append(buf, static_cast<size_t>(nRead));
    nTotal += nRead;
  }
  return nRead < 0 ? nRead : nTotal;
}

#ifndef _WIN32
const long CACHESTAT_CALL = 451;  // not in this system's headers yet

// Runs body in a child process whose system refuses each of the calls with EPERM, as an older
// kernel or a container's filter does, and gives what it returned.
std::string RunRefusing(const std::vector<long>& calls, const std::function<std::string()>& body) {
  int result[2];
  if (::pipe(result) != 0) throw std::runtime_error("pipe");
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(result[0]);
    std::vector<sock_filter> filter = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (long nCall : calls) {
      filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(nCall), 0, 1));
      filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
    bool bFiltered = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
    for (long nCall : calls) bFiltered = bFiltered && ::syscall(nCall, -1, nullptr, nullptr, 0) == -1 && errno == EPERM;
    WriteAll(result[1], bFiltered ? body() : "could not refuse the calls");
    ::_exit(0);
  }
  ::close(result[1]);
  std::string text = ::ReadAll(result[0]);
  ::close(result[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child failed: " + text;
}

bool IsInCache(const fs::path& path) {
  CStdioFile file;
  if (!file.Open(ToCString(path), CStdioFile::modeRead)) throw std::runtime_error("could not open " + path.string());
  return file.IsInCache() != FALSE;
}

// Written out and read whole, so that no page of it is being written back while it is asked of.
void Warm(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fdatasync(fd) != 0) throw std::runtime_error("could not write out " + path.string());
  ::ReadAll(fd);
  ::close(fd);
}

// Where the cache cannot be asked, a read that may not wait tells. It starts the device when it
// misses, and a fast device may answer before it looks again: one miss in three drops is its word.
TEST(FileCache, WhereTheCacheCannotBeAskedAReadThatMayNotWaitTells) {
  CTempTree tree;
  fs::path warm = tree.AddFile("warm.c", Lines(1000));
  fs::path cold = tree.AddFile("cold.c", Lines(1000));
  fs::path empty = tree.AddFile("empty.c", "");
  Warm(warm);
  std::string told = RunRefusing({CACHESTAT_CALL}, [&] {
    std::string text = IsInCache(warm) ? "warm" : "warm missed";
    text += IsInCache(empty) ? ", empty" : ", empty missed";
    bool bMissed = false;
    for (int nTry = 0; nTry < 3 && !bMissed; ++nTry) {
      DropFromCache(cold);
      bMissed = !IsInCache(cold);
    }
    return text + (bMissed ? ", cold missed" : ", cold never missed");
  });
  EXPECT_EQ(told, "warm, empty, cold missed");
}

// Where neither can be asked, a file dropped from the cache is not taken for a cached one: its
// reads would wait on the device.
TEST(FileCache, WhereNeitherTheCacheNorAReadThatMayNotWaitCanBeAskedADroppedFileIsNotCached) {
  CTempTree tree;
  fs::path warm = tree.AddFile("warm.c", Lines(1000));
  fs::path cold = tree.AddFile("cold.c", Lines(1000));
  fs::path empty = tree.AddFile("empty.c", "");
  Warm(warm);
  DropFromCache(cold);
  std::string told = RunRefusing({CACHESTAT_CALL, SYS_preadv2}, [&] {
    std::string text = IsInCache(cold) ? "cold cached" : "cold missed";
    text += IsInCache(warm) ? ", warm" : ", warm missed";
    return text + (IsInCache(empty) ? ", empty" : ", empty missed");
  });
  EXPECT_EQ(told, "cold missed, warm, empty");
}

TEST(FileCache, AFileDroppedFromTheCacheIsNotInItUntilItIsRead) {
  CTempTree tree;
  fs::path path = tree.AddFile("cold.c", Lines(1000));
  DropFromCache(path);
  CStdioFile file;
  ASSERT_TRUE(file.Open(ToCString(path), CStdioFile::modeRead));
  EXPECT_FALSE(file.IsInCache());
  std::string text;
  ASSERT_EQ(ReadAll(file, text), static_cast<long>(Lines(1000).size()));
  EXPECT_EQ(text, Lines(1000));
  // What was read is in the cache now, unless something dropped it since: the mapping tells.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  bool bStillCached = AnyPageCached(fd, Lines(1000).size());
  ::close(fd);
  EXPECT_EQ(file.IsInCache(), bStillCached ? TRUE : FALSE);
}
#endif

// The look and the hint read nothing of the file for the reader: it reads from the start, whole.
TEST(FileCache, TheLookAndTheHintLeaveTheReadsAsTheyWere) {
  CTempTree tree;
  fs::path path = tree.AddFile("warm.c", Lines(50));
  for (BOOL bDropped : {FALSE, TRUE}) {
#ifndef _WIN32
    if (bDropped) DropFromCache(path);
#endif
    CStdioFile file;
    ASSERT_TRUE(file.Open(ToCString(path), CStdioFile::modeRead));
    file.IsInCache();
    file.ReadAhead();
    std::string text;
    EXPECT_EQ(ReadAll(file, text), static_cast<long>(Lines(50).size())) << bDropped;
    EXPECT_EQ(text, Lines(50)) << bDropped;
  }
}

// An empty file has nothing to wait for; on Windows the platform cannot tell, and says cached.
TEST(FileCache, AnEmptyFileIsInTheCache) {
  CTempTree tree;
  fs::path path = tree.AddFile("empty.c", "");
  CStdioFile file;
  ASSERT_TRUE(file.Open(ToCString(path), CStdioFile::modeRead));
  EXPECT_TRUE(file.IsInCache());
}

}  // namespace
