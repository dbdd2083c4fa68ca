/*
 * Keeps cache bytes on disk through plain POSIX calls. A write makes the folder, fills a temporary
 * file beside the target and renames it into place, so the rename is the one step a reader can
 * notice. A failing call raises CFileException with its errno, except that a missing file on
 * reading is an ordinary FALSE.
 */
#include "afxcachefile.h"

#include "afxenv.h"
#include "afxexcept.h"
#include "afxpath.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowErrno(const CString& strPath) { AfxThrowFileException(CFileException::genericException, errno, strPath); }

CString FolderOf(const CString& strPath) { return strPath.Left(strPath.ReverseFind(_T('/'))); }

// The folder and those above it, as mkdir -p makes them.
void MakeFolders(const CString& strFolder) {
  // The folder itself is tried first, so one call does when it or its parent exists. For
  // /h/.cache/p with only /h there, this fails with ENOENT, the recursion makes /h/.cache, and the
  // second mkdir makes p. The empty string left of a leading slash ends the recursion.
  if (strFolder.IsEmpty() || ::mkdir(AfxPathToNative(strFolder).c_str(), 0700) == 0 || errno == EEXIST) return;
  if (errno != ENOENT) ThrowErrno(strFolder);
  MakeFolders(FolderOf(strFolder));
  // Another process may have made the folder since the first try, so EEXIST counts as success here
  // too.
  if (::mkdir(AfxPathToNative(strFolder).c_str(), 0700) != 0 && errno != EEXIST) ThrowErrno(strFolder);
}

// Closes the file, whatever leaves the scope.
struct CFd {
  int m_fd;
  ~CFd() {
    if (m_fd >= 0) ::close(m_fd);
  }
};

}  // namespace

BOOL AfxCacheFolder(PCXSTR pszProgram, CString& strFolder) {
  CString strBase;
  if (!AfxGetEnvironmentPath(_T("XDG_CACHE_HOME"), strBase)) {
    if (!AfxGetHomeFolder(strBase)) return FALSE;
    strBase += _T("/.cache");
  }
  strFolder = strBase + _T("/") + pszProgram;
  return TRUE;
}

BOOL AfxReadCacheFile(const CString& strPath, std::string& bytes) {
  CFd file{::open(AfxPathToNative(strPath).c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.m_fd < 0) {
    if (errno == ENOENT) return FALSE;
    ThrowErrno(strPath);
  }
  bytes.clear();
  char buffer[65536];
  for (;;) {
    ssize_t nRead = ::read(file.m_fd, buffer, sizeof buffer);
    if (nRead < 0 && errno == EINTR) continue;
    if (nRead < 0) ThrowErrno(strPath);
    if (nRead == 0) return TRUE;
    bytes.append(buffer, static_cast<size_t>(nRead));
  }
}

void AfxWriteCacheFile(const CString& strPath, const std::string& bytes) {
  MakeFolders(FolderOf(strPath));
  // One temporary name a process: two runs writing at once each rename a whole file of their own.
  CString strTemporary = strPath + _T(".tmp");
  // The digits go on lowest first: process 123 writes to ".tmp321", still a name no other process
  // number gives.
  for (long nPid = static_cast<long>(::getpid()); nPid > 0; nPid /= 10) strTemporary += static_cast<XCHAR>(_T('0') + nPid % 10);
  CNativePath temporary = AfxPathToNative(strTemporary);
  {
    // O_TRUNC drops what an earlier run with the same process number may have left. The enclosing
    // block closes the file before the rename.
    CFd file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
    if (file.m_fd < 0) ThrowErrno(strTemporary);
    for (size_t nDone = 0; nDone < bytes.size();) {
      ssize_t nWritten = ::write(file.m_fd, bytes.data() + nDone, bytes.size() - nDone);
      if (nWritten < 0 && errno == EINTR) continue;
      if (nWritten < 0) {
        // Saved before unlink, which may overwrite errno.
        int nError = errno;
        ::unlink(temporary.c_str());
        AfxThrowFileException(CFileException::genericException, nError, strTemporary);
      }
      // A write may take fewer bytes than asked; the loop goes on from there.
      nDone += static_cast<size_t>(nWritten);
    }
  }
  if (::rename(temporary.c_str(), AfxPathToNative(strPath).c_str()) != 0) {
    int nError = errno;
    ::unlink(temporary.c_str());
    AfxThrowFileException(CFileException::genericException, nError, strPath);
  }
}

CString AfxSetCacheFileAside(const CString& strPath) {
  CString strAside = strPath + _T(".bad");
  if (::rename(AfxPathToNative(strPath).c_str(), AfxPathToNative(strAside).c_str()) != 0) ThrowErrno(strPath);
  return strAside;
}
