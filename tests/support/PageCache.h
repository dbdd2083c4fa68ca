// The system's page cache, for tests of what a count does when its files are not in it.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

// Whether any page of the open file is in the cache, as mincore sees its mapping: an oracle of
// its own, beside what the class layer says.
inline bool AnyPageCached(int fd, size_t nSize) {
  if (nSize == 0) return false;
  void* p = ::mmap(nullptr, nSize, PROT_READ, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) throw std::runtime_error("mmap");
  long nPage = ::sysconf(_SC_PAGESIZE);
  std::vector<unsigned char> pages((nSize + static_cast<size_t>(nPage) - 1) / static_cast<size_t>(nPage));
  bool bKnown = ::mincore(p, nSize, pages.data()) == 0;
  ::munmap(p, nSize);
  if (!bKnown) throw std::runtime_error("mincore");
  for (unsigned char page : pages) {
    if (page & 1) return true;
  }
  return false;
}

// Drops the file's pages from the cache, so that its next read comes from the device: written out
// first, as a dirty page is never dropped, and asked again while a page is still in writeback.
inline void DropFromCache(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("could not open " + path.string());
  size_t nSize = static_cast<size_t>(std::filesystem::file_size(path));
  bool bDropped = false;
  for (int nTry = 0; nTry < 50 && !bDropped; ++nTry) {
    if (nTry > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    bDropped = ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0 && !AnyPageCached(fd, nSize);
  }
  ::close(fd);
  if (!bDropped) throw std::runtime_error("could not drop " + path.string() + " from the cache");
}

// Every file below the folder.
inline void DropTreeFromCache(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) DropFromCache(entry.path());
  }
}
#endif
