/*
 * Reads a file or standard input to its end, then decodes all the bytes at once, since a single
 * read may stop in the middle of a UTF-8 sequence. ReadText serves both and leaves the descriptor
 * open for its caller.
 */
#include "afxreadtext.h"

#include "afxpath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads fd to its end; FALSE with errno set when a read fails.
BOOL ReadAll(int fd, CNativePath& bytes) {
  char buffer[64 * 1024];
  ssize_t nRead;
  while ((nRead = ::read(fd, buffer, sizeof buffer)) != 0) {
    // A short read is no end, only zero is; EINTR means a signal came before any data, so the read
    // is tried again.
    if (nRead > 0) bytes.append(buffer, static_cast<size_t>(nRead));
    else if (errno != EINTR) return FALSE;
  }
  return TRUE;
}

BOOL ReadText(int fd, CString& strText, LONGLONG* pOsError) {
  CNativePath bytes;
  if (!ReadAll(fd, bytes)) {
    *pOsError = errno;
    return FALSE;
  }
  strText = AfxPathFromNative(bytes.data(), bytes.size());
  return TRUE;
}

}  // namespace

BOOL AfxReadTextFile(const CString& strPath, CString& strText, LONGLONG* pOsError) {
  CNativePath path = AfxPathToNative(strPath);
  CPathAt at(path);
  int fd = at.IsReached() ? ::openat(at.Folder(), at.Name(), O_RDONLY | O_CLOEXEC) : -1;
  // When the walk failed, errno is still the one CPathAt left.
  if (fd < 0) {
    *pOsError = errno;
    return FALSE;
  }
  BOOL bRead = ReadText(fd, strText, pOsError);
  ::close(fd);
  return bRead;
}

BOOL AfxReadStdInput(CString& strText, LONGLONG* pOsError) { return ReadText(STDIN_FILENO, strText, pOsError); }
