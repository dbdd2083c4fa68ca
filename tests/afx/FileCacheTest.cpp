// What a file opened for reading tells of the system's cache, and its read-ahead hint.
#include "PageCache.h"
#include "TempTree.h"
#include "afxfile.h"

#include <gtest/gtest.h>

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
