/*
 * Carries text between the program's CString form and the process's byte streams through plain
 * POSIX calls. Outgoing text becomes native bytes and goes through WriteAll; input is gathered
 * whole before it is converted. A failed write leaves its errno in g_nWriteError, which
 * LastWriteFailure later turns into words. main converts the arguments the same way and hands
 * control to ConsoleMain.
 */
#include "Console.h"

#include "afxpath.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int g_nWriteError = 0;

int StreamFd(CConsole::Stream stream) { return stream == CConsole::STREAM_OUT ? STDOUT_FILENO : STDERR_FILENO; }

// Goes on until all bytes are out, since write may accept only part of them: of 10 bytes with 4
// taken, p moves on by 4 and 6 are left.
BOOL WriteAll(int fd, const char* p, size_t left) {
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    // A signal that came before anything was written is no failure, so the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return FALSE;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return TRUE;
}

}  // namespace

BOOL CConsole::Write(Stream stream, const CString& strText) {
  CNativePath bytes = AfxPathToNative(strText);
  if (WriteAll(StreamFd(stream), bytes.data(), bytes.size())) return TRUE;
  g_nWriteError = errno;
  return FALSE;
}

BOOL CConsole::ReadText(const CString& strSource, CString& strText, LONGLONG* plError) {
  int fd = strSource == _T("-") ? STDIN_FILENO : ::open(AfxPathToNative(strSource).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *plError = errno;
    return FALSE;
  }
  std::basic_string<char, std::char_traits<char>, CAfxAllocator<char>> bytes;
  char buffer[64 * 1024];
  ssize_t nRead;
  // Zero means end of input; an interrupted read goes round again, and any other error leaves
  // nRead negative for the test after the loop.
  while ((nRead = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (nRead > 0) bytes.append(buffer, static_cast<size_t>(nRead));
    else if (errno != EINTR) break;
  }
  // Saved before close, which may change errno.
  int nError = errno;
  if (fd != STDIN_FILENO) ::close(fd);
  if (nRead < 0) {
    *plError = nError;
    return FALSE;
  }
  strText = AfxPathFromNative(bytes.data(), bytes.size());
  return TRUE;
}

CString CConsole::LastWriteFailure() { return ErrorText(g_nWriteError); }

CString CConsole::ErrorText(LONGLONG lError) {
  const char* pszReason = std::strerror(static_cast<int>(lError));
  return AfxPathFromNative(pszReason, std::strlen(pszReason));
}

BOOL CConsole::IsTerminal(Stream stream) { return ::isatty(StreamFd(stream)) ? TRUE : FALSE; }

int CConsole::TerminalWidth() {
  winsize size = {};
  return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

namespace {

// Only async-signal-safe calls in here: write, ioctl, signal, raise.
void OnInterrupt(int nSignal) {
  int nLength = CConsole::StatusLength();
  static char spaces[512];
  // A longer status is wiped only for its first 512 columns, the size of the buffer.
  if (nLength > static_cast<int>(sizeof spaces)) nLength = sizeof spaces;
  if (nLength > 0) {
    std::memset(spaces, ' ', static_cast<size_t>(nLength));
    WriteAll(STDERR_FILENO, "\r", 1);
    WriteAll(STDERR_FILENO, spaces, static_cast<size_t>(nLength));
    WriteAll(STDERR_FILENO, "\r", 1);
  }
  // With the default action restored, raising the signal again ends the process by the signal
  // itself, which a shell reports for SIGINT as 128 + 2 = 130.
  std::signal(nSignal, SIG_DFL);
  std::raise(nSignal);
}

}  // namespace

void CConsole::EndOnInterrupt() { std::signal(SIGINT, OnInterrupt); }

int main(int argc, char** argv) {
  CStringVector args;
  for (int i = 1; i < argc; ++i) args.push_back(AfxPathFromNative(argv[i], std::strlen(argv[i])));
  return ConsoleMain(args);
}
