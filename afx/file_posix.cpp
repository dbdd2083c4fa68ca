#include "afxfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens a regular file for reading, or gives -1. Non-regular files are refused before the open,
// since opening a FIFO blocks and a device may never end; the second look catches a swap between.
int OpenRegularFile(const char* pszPath) {
  struct stat st;
  if (::stat(pszPath, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  int fd = ::open(pszPath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

long AfxReadFile(AFX_FILE_HANDLE hFile, void* pBuf, UINT nCount, LONGLONG* pOsError) {
  ssize_t nRead;
  do {
    nRead = ::read(hFile, pBuf, nCount);
  } while (nRead < 0 && errno == EINTR);
  if (nRead < 0) *pOsError = errno;
  return static_cast<long>(nRead);
}

BOOL AfxCloseFile(AFX_FILE_HANDLE hFile, LONGLONG* pOsError) {
  if (::close(hFile) == 0) return TRUE;
  *pOsError = errno;
  return FALSE;
}

BOOL CStdioFile::Open(PCXSTR pszFileName, UINT, CFileException*) {
  CString strPath(pszFileName);
  CString strFull;
  if (strPath.GetLength() >= MAX_PATH || !AfxFullPath(strPath, strFull) || strFull.GetLength() >= MAX_PATH) {
    return FALSE;
  }
  int fd = OpenRegularFile(AfxPathToNative(strPath).c_str());
  if (fd < 0) return FALSE;
  // POSIX has no share modes: an exclusive lock stands in for them, and a file that another
  // program holds locked is passed over as Windows passes over a file held open.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return FALSE;
  }
  m_hFile = fd;
  m_strFileName = strFull;
  return TRUE;
}
