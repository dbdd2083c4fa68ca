// The system's page cache, for tests of what a count does when its files are not in it.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

// Drops the file's pages from the cache, so that its next read comes from the device: written out
// first, as a dirty page is never dropped.
inline void DropFromCache(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  bool bDropped = fd >= 0 && ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
  if (fd >= 0) ::close(fd);
  if (!bDropped) throw std::runtime_error("could not drop " + path.string() + " from the cache");
}

// Every file below the folder.
inline void DropTreeFromCache(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) DropFromCache(entry.path());
  }
}
#endif
