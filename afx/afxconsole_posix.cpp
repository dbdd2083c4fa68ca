/*
 * Writes to the standard streams by descriptor, with no stdio buffer between. AfxEndOnInterrupt
 * keeps the caller's column function in a global, which the SIGINT handler reads to wipe the line
 * on stderr before the process ends. Normal output and the handler share one write loop, which
 * resumes after interrupts and short writes.
 */
#include "afxconsole.h"

#include "afxpath.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

AFX_COLUMNS_FN g_pfnInterruptColumns = nullptr;

int StreamFd(AFX_STD_STREAM stream) { return stream == AFX_STDOUT ? STDOUT_FILENO : STDERR_FILENO; }

BOOL WriteAll(int fd, const char* p, size_t left) {
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return FALSE;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return TRUE;
}

// Only async-signal-safe calls in here: write, signal, raise.
void OnInterrupt(int nSignal) {
  int nColumns = g_pfnInterruptColumns();
  static char spaces[512];
  // A wider line is blanked in its first 512 columns only.
  if (nColumns > static_cast<int>(sizeof spaces)) nColumns = sizeof spaces;
  if (nColumns > 0) {
    std::memset(spaces, ' ', static_cast<size_t>(nColumns));
    WriteAll(STDERR_FILENO, "\r", 1);
    WriteAll(STDERR_FILENO, spaces, static_cast<size_t>(nColumns));
    WriteAll(STDERR_FILENO, "\r", 1);
  }
  // The default action must be back before the raise: with this handler still set, the signal
  // would run it again instead of ending the process.
  std::signal(nSignal, SIG_DFL);
  std::raise(nSignal);
}

}  // namespace

BOOL AfxWriteStdStream(AFX_STD_STREAM stream, const CString& strText, LONGLONG* pOsError) {
  CNativePath bytes = AfxPathToNative(strText);
  if (WriteAll(StreamFd(stream), bytes.data(), bytes.size())) return TRUE;
  *pOsError = errno;
  return FALSE;
}

BOOL AfxIsConsole(AFX_STD_STREAM stream) { return ::isatty(StreamFd(stream)) ? TRUE : FALSE; }

int AfxConsoleColumns() {
  winsize size = {};
  return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

void AfxEndOnInterrupt(AFX_COLUMNS_FN pfnColumns) {
  // Stored before the handler is installed, since the handler calls it without a null check.
  g_pfnInterruptColumns = pfnColumns;
  std::signal(SIGINT, OnInterrupt);
}
