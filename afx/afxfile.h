// CStdioFile and CFileFind: the file and folder-listing classes the engine reads through.
#pragma once

#include "afxexcept.h"
#include "afxpath.h"

#include <memory>
#include <vector>

#ifdef _WIN32
typedef HANDLE AFX_FILE_HANDLE;
#define AFX_NO_FILE INVALID_HANDLE_VALUE
#else
typedef int AFX_FILE_HANDLE;
#define AFX_NO_FILE (-1)
#endif

// One read from a file handle: the bytes read (0 at the end of the file), or -1 when the read
// failed, with the platform's error code in *pOsError.
typedef long (*AFX_READ_FN)(AFX_FILE_HANDLE hFile, void* pBuf, UINT nCount, LONGLONG* pOsError);
// Closing a file handle: TRUE, or FALSE with the platform's error code in *pOsError.
typedef BOOL (*AFX_CLOSE_FN)(AFX_FILE_HANDLE hFile, LONGLONG* pOsError);
// How a failed close of a file that was read is told: nothing may leave a destructor.
typedef void (*AFX_CLOSE_FAILURE_FN)(CException* e);

// Which file or folder a path leads to, whatever links lead there.
struct CFileIdentity {
  LONGLONG m_nVolume = 0;  // device (POSIX) or volume serial number (Windows)
  LONGLONG m_nIndex = 0;   // inode (POSIX) or file index (Windows)
  LONGLONG m_nLinks = 1;   // the names it has on its volume (hard links); no part of its identity

  friend bool operator==(const CFileIdentity& a, const CFileIdentity& b) {
    return a.m_nVolume == b.m_nVolume && a.m_nIndex == b.m_nIndex;
  }
};

// The identity of what the path leads to, links followed; FALSE when it cannot be read. It never
// keeps the file from others.
BOOL AfxGetPathIdentity(const CString& strPath, CFileIdentity& identity);

// The file's index on its volume (the inode on POSIX), without the volume: under Wine the volume
// serial costs a hundred times what the index does (docs/performance.md). Two files on two volumes may share
// an index. FALSE when it cannot be read.
BOOL AfxGetPathFileIndex(const CString& strPath, LONGLONG& nIndex);

struct COpenHint;

// The identity of what the path leads to as far as one cheap look tells it: the index always, the
// volume too where the same look gives it (POSIX; on Windows the volume costs a query of its own),
// as bWithVolume says. FALSE when it cannot be read. hint: from the listing that found the path,
// whose open folder spares the look the walk down the path (POSIX).
BOOL AfxLookAtPath(const CString& strPath, const COpenHint& hint, CFileIdentity& identity, BOOL& bWithVolume);

// How many more file handles the calling thread may open now in its table of them (the process's,
// unless it took one of its own), as the limit stands.
long AfxFreeHandleCount();
// Makes room for nHandles more in the process's table of handles; called while one thread runs,
// before the others start. Linux grows the table as handles are opened, and in a process of several
// threads each growth waits until every thread has left the kernel: a warm count of the kernel tree
// on 15 workers took 0.15 s with the growths on the way, 0.09 s without. What cannot be made costs
// only that time.
void AfxMakeRoomForHandles(long nHandles);

// TRUE where an open for reading keeps every other open out (Windows' share mode 0); on POSIX
// readers share.
BOOL AfxOpenExcludesReaders();
// TRUE when an open's error code says that somebody else holds the file (Windows' share modes; on
// POSIX a write lease, as a file server takes for a client that caches the file).
BOOL AfxIsHeldByAnother(LONGLONG lOsError);
// TRUE when an open's or a listing's error code says that the process ran out of handles: no
// property of the file, so no reason to count it as one that cannot be opened.
BOOL AfxIsOutOfHandles(LONGLONG lOsError);

// Why an open refused a file, as the open found it: a cause the front ends word, and the system's
// own code, so that nobody need ask again.
struct CFileRefusal {
  enum Cause {
    notRefused,     // it opened
    pathTooLong,    // MAX_PATH characters or more, as given or in its absolute form
    volumeSilent,   // its volume does not answer
    folder,         // a folder: no file that failed to open
    notRegular,     // no regular file (a FIFO, a device, a socket)
    heldByAnother,  // another program holds it, as AfxIsHeldByAnother tells
    systemRefused,  // the system refused it for another reason: m_lOsError says which
  };
  Cause m_cause = notRefused;
  LONGLONG m_lOsError = 0;  // the system's code; 0 when the open was refused before the system was asked
};

// What a file held by another program means to the one who opens it: for a file counted, a
// refusal of its own (it adds 0); for a file of rules, no word on the rules it holds, which must
// not be left out.
enum HELD_FILE { heldIsRefusal, heldRaises };

// An open has three outcomes: opened; refused for a reason of the file's own (FALSE from the
// open); or refused for a reason that says nothing of the file, which raises. This decides on a
// refusal: running out of handles raises CFileException (tooManyOpenFiles), and with heldRaises a
// hold by another program raises CFileException (genericException).
void AfxRaiseUnlessRefusedByFile(const CFileRefusal& refusal, const CString& strPath, HELD_FILE held);

// The answers of the volumes that one count has asked. A volume answers the same for every file
// of a count, and under Wine each question is slow and prints a line on stderr.
class CVolumeAnswers {
 public:
  CVolumeAnswers();
  ~CVolumeAnswers();
  CVolumeAnswers(const CVolumeAnswers&) = delete;
  CVolumeAnswers& operator=(const CVolumeAnswers&) = delete;

  // Whether the volume at strRoot (a drive's root, "X:\\") answers a query; asked once.
  BOOL Answers(const CString& strRoot);

 private:
  struct Cache;
  std::unique_ptr<Cache> m_pCache;  // thread-safe: the workers of one count share it
};

// What the walk that listed an entry can tell the open of it, so that the open need not ask again.
struct COpenHint {
  CVolumeAnswers* m_pVolumes = nullptr;  // the count's volume answers; null: ask the volume
#ifndef _WIN32
  int m_nFolder = -1;              // the listed folder, open; -1: open by the path
  const char* m_pszName = nullptr;  // the entry's name in that folder
  BOOL m_bRegular = FALSE;         // the listing says a regular file (not a link, not unknown)
  BOOL m_bListedPath = FALSE;      // the path handed with the hint is the listing's root and the name
#endif
};

// A file opened for reading, without sharing, read front to back in chunks.
class CStdioFile {
 public:
  enum { modeRead = 0 };

  CStdioFile() = default;
  // Closes the file; a failure to close goes to the close-failure reporter, and the caller goes on.
  ~CStdioFile();
  CStdioFile(const CStdioFile&) = delete;
  CStdioFile& operator=(const CStdioFile&) = delete;

  // Opens a regular file for reading with no sharing. FALSE, raising nothing, when the path has
  // MAX_PATH characters or more (as given or in its absolute form), its volume does not answer, it
  // is no regular file (a folder, a FIFO, a device), it does not exist or may not be read, or
  // another program holds it open (Windows; POSIX has no share modes, and advisory locks keep no
  // reader out). The length counts only where the program does not take long paths. Why it
  // refused goes into *pRefusal when it is given.
  BOOL Open(PCXSTR pszFileName, UINT nOpenFlags, CFileRefusal* pRefusal = nullptr, const COpenHint* pHint = nullptr);
  // The same for a path held as a string, whose length need not be counted again.
  BOOL Open(const CString& strFileName, UINT nOpenFlags, CFileRefusal* pRefusal = nullptr,
            const COpenHint* pHint = nullptr);

  // Open for one who reads: TRUE opened; FALSE refused for a reason of the file's own, which goes
  // into *pRefusal when it is given; otherwise raises, as AfxRaiseUnlessRefusedByFile decides.
  BOOL OpenToRead(const CString& strPath, HELD_FILE held, const COpenHint* pHint = nullptr,
                  CFileRefusal* pRefusal = nullptr);

  // One read of up to nCount bytes, as AFX_READ_FN describes; 0 without a call once a read shorter
  // than asked has reached the size the file had when it was opened.
  long ReadChunk(void* pBuf, UINT nCount, LONGLONG* pOsError);

  // Asks the system to start reading the whole file into its cache now, so that the reads that
  // follow find it there: files hinted one after the other are read from the device together. A
  // hint only: where the system has none, or declines it, the reads are the same.
  void ReadAhead();
  // FALSE when the file's first byte is not in the system's cache, so that a read would wait for
  // the device (a cold cache); TRUE when it is, or where the platform cannot tell.
  BOOL IsInCache() const;

  // The index of the open file, as AfxGetPathFileIndex gives it; FALSE when it cannot be read.
  BOOL GetFileIndex(LONGLONG& nIndex) const;
  // Which file is open, whatever name it was opened by, from the open's own look where it took
  // one; FALSE when it cannot be read.
  BOOL GetIdentity(CFileIdentity& identity) const;

  // Raises CFileException when the handle does not close.
  void Close();

  // The absolute path of the file opened, for error reports.
  const CString& GetFilePath() const { return m_strFileName; }

  // The platform calls underneath; tests replace them to make a read or a close fail.
  static AFX_READ_FN s_pfnRead;
  static AFX_CLOSE_FN s_pfnClose;

 private:
  AFX_FILE_HANDLE m_hFile = AFX_NO_FILE;
  CString m_strFileName;
  LONGLONG m_nSizeAtOpen = -1;  // -1: not known
  BOOL m_bIdentityAtOpen = FALSE;  // the open learnt m_identityAtOpen on the way
  CFileIdentity m_identityAtOpen;
  LONGLONG m_nReadSoFar = 0;
  BOOL m_bAtEnd = FALSE;        // read to its size at the open: the next read would give 0
};

// The platform's own read and close, the defaults of the seams; a test's replacement can call them.
long AfxReadFile(AFX_FILE_HANDLE hFile, void* pBuf, UINT nCount, LONGLONG* pOsError);
BOOL AfxCloseFile(AFX_FILE_HANDLE hFile, LONGLONG* pOsError);

void AfxSetCloseFailureReporter(AFX_CLOSE_FAILURE_FN pfnReport);
void AfxReportCloseFailure(CException* e);

class CFileFind;

// What a listing knew of an entry, kept for an open after the listing has moved on to other
// entries (but is still open: the open may go through the listing's folder).
class CListedEntry {
 public:
  // Keeps what the listing knows of its current entry.
  void Keep(const CFileFind& finder);
  // The hint for opening the entry, while the listing that found it is still open, with the path
  // the listing's GetFilePath gave for it.
  COpenHint Hint(const CFileFind& listing, CVolumeAnswers* pVolumes) const;

 private:
#ifndef _WIN32
  CNativePath m_name;  // in its folder
  BOOL m_bRegular = FALSE;
#endif
};

// The listings that one thread holds open down a path, the outermost first, as a walk that lists a
// folder while it walks the folder's subfolders holds them: deep trees need no more handles than
// the process may open.
class CListingPath {
 public:
  // Holds a listing on the path for as long as it lives.
  class CHold {
   public:
    CHold(CListingPath& path, CFileFind& finder) : m_path(path) { m_path.m_listings.push_back(&finder); }
    ~CHold() { m_path.m_listings.pop_back(); }
    CHold(const CHold&) = delete;
    CHold& operator=(const CHold&) = delete;

   private:
    CListingPath& m_path;
  };

  // Runs fn; each time it raises running out of handles, the outermost listing that still holds a
  // handle lets it go (it is read last) and fn runs again. What fn raises once no listing holds a
  // handle goes on to the caller.
  template <class Fn>
  auto WithHandles(Fn fn) -> decltype(fn()) {
    for (;;) {
      try {
        return fn();
      } catch (CFileException* e) {
        // Owned before a listing lets go, which may raise running out of memory in its stead.
        CExceptionPtr pCaught(e);
        if (e->m_cause != CFileException::tooManyOpenFiles || !LetOneGo()) {
          pCaught.release();  // raised again as it was caught, a CFileException
          throw;
        }
      }
    }
  }

 private:
  BOOL LetOneGo();

  std::vector<CFileFind*, CAfxAllocator<CFileFind*>> m_listings;
};

// A listing's root, its folder's path and a closing separator, as the listings open down a path
// share it: a subfolder's holds its own name and the root of the listing that found it, so that a
// deep path is held once, not once for each of its folders.
class CListingRoot {
 public:
  CListingRoot(std::shared_ptr<const CListingRoot> pAbove, const CString& strPart);
  CListingRoot(const CListingRoot&) = delete;
  CListingRoot& operator=(const CListingRoot&) = delete;

  int GetLength() const { return m_nLength; }
  // The whole root, then strName.
  CString Joined(const CString& strName) const;
  // Whether the path begins with the whole root.
  BOOL Begins(const CString& strPath) const;

 private:
  std::shared_ptr<const CListingRoot> m_pAbove;  // null for a root held whole
  CString m_strPart;                             // what it adds to the root above: "name/"
  int m_nLength;                                 // of the whole root
};

// One listing of a folder, for a pattern "<folder><separator>*.*".
class CFileFind {
 public:
  CFileFind();
  ~CFileFind();  // closes the listing
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;

  // Ends any listing held, then starts one. FALSE (no listing, no entries, root unchanged) when the
  // pattern has MAX_PATH characters or more, the folder is missing or unreadable, or it lists no
  // entry. Raises CInvalidArgException when the folder part of the pattern's absolute form has 256
  // characters or more. Neither length counts where the program takes long paths
  // (AfxTakeLongPaths). On success the first entry waits and the root is set. A listing refused
  // because the process ran out of handles or memory is no property of the folder: it raises
  // CFileException (tooManyOpenFiles) or CMemoryException, rather than pass for an empty folder.
  BOOL FindFile(PCXSTR pstrName, DWORD dwUnused = 0);
  // FindFile for the folder that found's current entry is, pstrName its pattern (found's
  // GetFilePath and the separator and "*.*"): started through found's open folder where the
  // platform can, which spares the walk down the path; else as FindFile.
  BOOL FindSubfolder(PCXSTR pstrName, const CFileFind& found);
  // Why the last FindFile did not start: the platform's error code; 0 when it started, or the
  // folder listed no entry.
  LONGLONG GetStartError() const { return m_lStartError; }
  // Makes the waiting entry current and fetches the next: FALSE when none was fetched. A listing
  // whose reading fails halfway does not end there: the call after its last entry read raises
  // CFileException with the platform's reason (GetReadError), or CMemoryException.
  BOOL FindNextFile();
  // Why the last FindNextFile raised: the platform's error code; 0 when it raised nothing.
  LONGLONG GetReadError() const { return m_lReadError; }
  // Whether the folder may hold an entry of this name (ASCII letters of either case alike, as a
  // file system that folds case would open it): FALSE only where the listing read the whole
  // folder when it started and met no such name. Before the listing lets its handle go.
  BOOL MayHold(PCXSTR pstrName) const;

  const CString& GetFileName() const;  // empty without a current entry
  CString GetFilePath() const;  // root + name; raises CInvalidArgException when the root is empty
  CString GetRoot() const { return m_pRoot != nullptr ? m_pRoot->Joined(CString()) : CString(); }
  // On POSIX, FILE_ATTRIBUTE_DIRECTORY (a folder, or a link to one) and FILE_ATTRIBUTE_REPARSE_POINT
  // (a link) are known.
  BOOL MatchesMask(DWORD dwMask) const;
  // What the listing knows of the current entry that spares its open a second look-up, to hand
  // with GetFilePath; valid until the next FindNextFile or LetHandleGo.
  COpenHint GetOpenHint() const;
  // Frees the listing's handle: the entries still to come are read into memory and come as they
  // would have, and their opens go by the path. FALSE when the listing holds no handle (none
  // started, or let go before). Raises CMemoryException.
  BOOL LetHandleGo();
  void Close();

 private:
  friend class CListedEntry;
  struct Listing;
  BOOL Find(PCXSTR pstrName, const COpenHint& folder, const CFileFind* pFound);
  void RaiseReadError();
  static std::shared_ptr<const CListingRoot> RootBelow(const CFileFind* pFound, const CString& strRoot);
  std::unique_ptr<Listing> m_pListing;  // the platform's open listing and its entries
  std::shared_ptr<const CListingRoot> m_pRoot;
  LONGLONG m_lStartError = 0;
  LONGLONG m_lReadError = 0;
};
