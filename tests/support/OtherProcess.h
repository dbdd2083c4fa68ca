// Another program's hold on a file, and work done without the rights of root.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef _WIN32

// Holds a file open without sharing, as another program would.
class CFileHeldOpen {
 public:
  explicit CFileHeldOpen(const std::filesystem::path& path)
      : m_hFile(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (m_hFile == INVALID_HANDLE_VALUE) throw std::runtime_error("could not hold " + path.string());
  }
  ~CFileHeldOpen() { ::CloseHandle(m_hFile); }
  CFileHeldOpen(const CFileHeldOpen&) = delete;
  CFileHeldOpen& operator=(const CFileHeldOpen&) = delete;

 private:
  HANDLE m_hFile;
};

#else

inline void WriteAll(int fd, const std::string& text) {
  for (size_t nDone = 0; nDone < text.size();) {
    ssize_t n = ::write(fd, text.data() + nDone, text.size() - nDone);
    if (n <= 0) return;
    nDone += static_cast<size_t>(n);
  }
}

inline std::string ReadAll(int fd) {
  std::string text;
  char buf[256];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  return text;
}

// A child process that holds a lock on a file until this object ends: an exclusive one, as a
// writer in the middle of an update takes it, or a shared one, as a reader does; or a write
// lease, which turns away every open that may not wait (the kernel takes it back on its own some
// time after the first it turned away, /proc/sys/fs/lease-break-time).
class CFileHeldOpen {
 public:
  enum LockKind { EXCLUSIVE = LOCK_EX, SHARED = LOCK_SH, WRITE_LEASE = -1 };

  explicit CFileHeldOpen(const std::filesystem::path& path, LockKind kind = EXCLUSIVE) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe");
    m_pid = ::fork();
    if (m_pid == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      int fd = ::open(path.c_str(), O_RDONLY);
      WriteAll(ready[1], fd >= 0 && Hold(fd, kind) ? "locked" : "failed");
      ::close(ready[1]);
      ReadAll(release[0]);  // until the parent closes its end
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    m_release = release[1];
    std::string answer = ReadAll(ready[0]);
    ::close(ready[0]);
    if (answer != "locked") throw std::runtime_error("the child could not lock " + path.string());
  }
  ~CFileHeldOpen() {
    ::close(m_release);
    ::waitpid(m_pid, nullptr, 0);
  }
  CFileHeldOpen(const CFileHeldOpen&) = delete;
  CFileHeldOpen& operator=(const CFileHeldOpen&) = delete;

 private:
  // SIGIO, which tells a lease's holder of each open turned away, would end the child.
  static bool Hold(int fd, LockKind kind) {
    if (kind != WRITE_LEASE) return ::flock(fd, kind) == 0;
    return ::signal(SIGIO, SIG_IGN) != SIG_ERR && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
  }

  pid_t m_pid = -1;
  int m_release = -1;
};

// Runs body in a child process as user and group 65534, without root's rights, and gives what it
// returned; a child that could not give up the rights says so instead.
inline std::string RunUnprivileged(const std::function<std::string()>& body) {
  int result[2];
  if (::pipe(result) != 0) throw std::runtime_error("pipe");
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(result[0]);
    const gid_t nobody = 65534;
    bool bDropped = ::setgroups(1, &nobody) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
    WriteAll(result[1], bDropped ? body() : "could not drop to uid 65534");
    ::_exit(0);
  }
  ::close(result[1]);
  std::string text = ReadAll(result[0]);
  ::close(result[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child failed: " + text;
}

#endif
