#include "Console.h"

#include "afxpath.h"

#include <cerrno>
#include <unistd.h>

namespace {

int StreamFd(CConsole::Stream stream) { return stream == CConsole::STREAM_OUT ? STDOUT_FILENO : STDERR_FILENO; }

}  // namespace

BOOL CConsole::Write(Stream stream, const CString& strText) {
  CNativePath bytes = AfxPathToNative(strText);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(StreamFd(stream), p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return FALSE;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return TRUE;
}

BOOL CConsole::IsTerminal(Stream stream) { return ::isatty(StreamFd(stream)) ? TRUE : FALSE; }
