#include "afxfileio.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

const int READ_FLAGS = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// cachestat(2), which the C library and the system headers here do not know yet: the call's
// number is the same on every architecture.
const long CACHESTAT_CALL = 451;
struct CacheRange {
  uint64_t m_nOffset, m_nLength;
};
struct CacheStat {
  uint64_t m_nCached, m_nDirty, m_nWriteback, m_nEvicted, m_nRecentlyEvicted;
};

// Whether the first page of a file that is not empty is in the cache, as a mapping of it sees,
// which reads nothing. A file that cannot be mapped, or one the caller may not write (the system
// then says every page is in), is taken as cached.
BOOL IsFirstPageMapped(AFX_FILE_HANDLE hFile) {
  size_t nPage = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  void* p = ::mmap(nullptr, nPage, PROT_READ, MAP_SHARED, hFile, 0);
  if (p == MAP_FAILED) return TRUE;
  unsigned char page = 1;
  BOOL bKnown = ::mincore(p, nPage, &page) == 0;
  ::munmap(p, nPage);
  return !bKnown || (page & 1) != 0;
}

// -1 with errno set: the look's own error, or EISDIR for a folder and EINVAL for anything else
// that the look found to be no regular file.
int NotRegular(int nLookResult, const struct stat& st) {
  if (nLookResult == 0) errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  return -1;
}

// The look's EISDIR and EINVAL stand for a folder and for anything else that is no regular file.
CFileRefusal RefusalOf(int nError) {
  if (nError == EISDIR) return CFileRefusal{CFileRefusal::folder, nError};
  if (nError == EINVAL) return CFileRefusal{CFileRefusal::notRegular, nError};
  if (AfxIsHeldByAnother(nError)) return CFileRefusal{CFileRefusal::heldByAnother, nError};
  return CFileRefusal{CFileRefusal::systemRefused, nError};
}

// Opening a FIFO blocks and a device may never end, so only what is known to be a regular file
// is opened: by the listing's word for it, or else by a look first. O_NONBLOCK keeps an entry
// swapped for a FIFO in between from blocking, and the look after the open refuses it.
int OpenRegular(const CString& strPath, const COpenHint* pHint) {
  struct stat st;
  if (pHint != nullptr && pHint->m_nFolder >= 0) {
    if (!pHint->m_bRegular) {
      int nLook = ::fstatat(pHint->m_nFolder, pHint->m_pszName, &st, 0);
      if (nLook != 0 || !S_ISREG(st.st_mode)) return NotRegular(nLook, st);
    }
    return ::openat(pHint->m_nFolder, pHint->m_pszName, READ_FLAGS);
  }
  CNativePath path = AfxPathToNative(strPath);
  CPathAt at(path);
  if (!at.IsReached()) return -1;
  int nLook = ::fstatat(at.Folder(), at.Name(), &st, 0);
  if (nLook != 0 || !S_ISREG(st.st_mode)) return NotRegular(nLook, st);
  return ::openat(at.Folder(), at.Name(), READ_FLAGS);
}

CFileIdentity IdentityOf(const struct stat& st) {
  CFileIdentity identity;
  identity.m_nVolume = static_cast<LONGLONG>(st.st_dev);
  identity.m_nIndex = static_cast<LONGLONG>(st.st_ino);
  identity.m_nLinks = static_cast<LONGLONG>(st.st_nlink);
  return identity;
}

// What the name in the folder leads to, links followed.
BOOL IdentityAt(int nFolder, const char* pszName, CFileIdentity& identity) {
  struct stat st;
  if (::fstatat(nFolder, pszName, &st, 0) != 0) return FALSE;
  identity = IdentityOf(st);
  return TRUE;
}

}  // namespace

BOOL AfxQueryVolume(const CString&) { return TRUE; }

// POSIX has no share modes: every reader is let in, whatever advisory locks others hold, as every
// other reader of the system lets them in. The look after the open is the one that must stay,
// whatever the listing said: it refuses an entry swapped for a FIFO or a device after the listing
// (or after the look before the open), before anything is read.
AFX_FILE_HANDLE AfxOpenForReading(const CString& strPath, const COpenHint* pHint, CFileRefusal& refusal,
                                  COpenFacts& facts) {
  int fd = OpenRegular(strPath, pHint);
  if (fd < 0) {
    refusal = RefusalOf(errno);
    return -1;
  }
  struct stat st;
  int nLook = ::fstat(fd, &st);
  if (nLook == 0 && S_ISREG(st.st_mode)) {
    facts.m_nSize = static_cast<LONGLONG>(st.st_size);
    facts.m_identity = IdentityOf(st);
    facts.m_bIdentity = TRUE;
    return fd;
  }
  NotRegular(nLook, st);
  refusal = RefusalOf(errno);
  ::close(fd);
  return -1;
}

void AfxReadAhead(AFX_FILE_HANDLE hFile) {
  // What it answers changes nothing: a declined hint leaves the reads as they would have been.
  (void)::posix_fadvise(hFile, 0, 0, POSIX_FADV_WILLNEED);
}

BOOL AfxIsInCache(AFX_FILE_HANDLE hFile) {
  // The cache itself is asked where the system can (cachestat, Linux 6.5). A read that may not
  // wait, the older means, starts the device when it misses, and finds the page there after all
  // when the device answered while it was held up: a fast disk's cold file passed for a warm one.
  CacheRange range = {0, 1};
  CacheStat stat;
  if (::syscall(CACHESTAT_CALL, hFile, &range, &stat, 0) == 0) return stat.m_nCached > 0;
  // From the cache, or EAGAIN. It reads at an offset, so the file's own position stays.
  char ch;
  iovec piece = {&ch, 1};
  if (::preadv2(hFile, &piece, 1, 0, RWF_NOWAIT) >= 0) return TRUE;
  if (errno == EAGAIN) return FALSE;
  // A file system or a filter that refuses such a read: a mapping of the first page tells.
  return IsFirstPageMapped(hFile);
}

BOOL AfxGetHandleFileIndex(AFX_FILE_HANDLE hFile, LONGLONG& nIndex) {
  struct stat st;
  if (::fstat(hFile, &st) != 0) return FALSE;
  nIndex = static_cast<LONGLONG>(st.st_ino);
  return TRUE;
}

BOOL AfxGetHandleIdentity(AFX_FILE_HANDLE hFile, CFileIdentity& identity) {
  struct stat st;
  if (::fstat(hFile, &st) != 0) return FALSE;
  identity = IdentityOf(st);
  return TRUE;
}

BOOL AfxGetPathIdentity(const CString& strPath, CFileIdentity& identity) {
  CNativePath path = AfxPathToNative(strPath);
  CPathAt at(path);
  return at.IsReached() && IdentityAt(at.Folder(), at.Name(), identity);
}

BOOL AfxLookAtPath(const CString& strPath, const COpenHint& hint, CFileIdentity& identity, BOOL& bWithVolume) {
  bWithVolume = TRUE;
  if (hint.m_nFolder < 0) return AfxGetPathIdentity(strPath, identity);
  return IdentityAt(hint.m_nFolder, hint.m_pszName, identity);
}

BOOL AfxGetPathFileIndex(const CString& strPath, LONGLONG& nIndex) {
  CFileIdentity identity;
  if (!AfxGetPathIdentity(strPath, identity)) return FALSE;
  nIndex = identity.m_nIndex;
  return TRUE;
}

long AfxFreeHandleCount() {
  rlimit limit;
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  long nLimit = limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > LONG_MAX ? LONG_MAX : static_cast<long>(limit.rlim_cur);
  // The handles open now in the calling thread's table, as its folder of them lists them (less the
  // one listing it): a thread may have a table of its own (CWorkerThreads::HandleTable).
  long nOpen = 0;
  DIR* pDir = ::opendir("/proc/thread-self/fd");
  if (pDir == nullptr) pDir = ::opendir("/proc/self/fd");  // a system before Linux 3.17
  if (pDir != nullptr) {
    while (const dirent* pEntry = ::readdir(pDir)) {
      if (pEntry->d_name[0] != '.') ++nOpen;
    }
    ::closedir(pDir);
    --nOpen;
  } else {
    nOpen = ::fcntl(0, F_DUPFD, 0);  // the lowest free handle: as many are open, if none were closed
    if (nOpen >= 0) ::close(static_cast<int>(nOpen));
  }
  return nOpen < 0 || nOpen > nLimit ? 0 : nLimit - nOpen;
}

// The table grows to the highest handle taken: one taken as high as the room asked for, and let go
// at once, leaves the room. Beyond the limit the table could never be used anyway.
void AfxMakeRoomForHandles(long nHandles) {
  int fdAny = ::open("/", O_PATH | O_CLOEXEC);
  if (fdAny < 0) return;
  rlimit limit;
  long nHighest = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= INT_MAX
                      ? static_cast<long>(limit.rlim_cur) - 1
                      : INT_MAX;
  long nWanted = std::min<long>(nHighest, fdAny + nHandles);
  int fdHigh = nWanted > fdAny ? ::fcntl(fdAny, F_DUPFD_CLOEXEC, static_cast<int>(nWanted)) : -1;
  if (fdHigh >= 0) ::close(fdHigh);
  ::close(fdAny);
}

BOOL AfxOpenExcludesReaders() { return FALSE; }

BOOL AfxIsHeldByAnother(LONGLONG lOsError) { return lOsError == EWOULDBLOCK; }

BOOL AfxIsOutOfHandles(LONGLONG lOsError) { return lOsError == EMFILE || lOsError == ENFILE; }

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
