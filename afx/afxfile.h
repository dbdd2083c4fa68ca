// CStdioFile and CFileFind: the file and folder-listing classes the engine reads through.
#pragma once

#include "afxexcept.h"
#include "afxpath.h"

#include <memory>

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
  // another program holds it open (Windows) or locked (POSIX).
  BOOL Open(PCXSTR pszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

  // One read of up to nCount bytes, as AFX_READ_FN describes.
  long ReadChunk(void* pBuf, UINT nCount, LONGLONG* pOsError);

  // Raises CFileException when the handle does not close.
  void Close();

  // The absolute path recorded by Open, for error reports.
  const CString& GetFilePath() const { return m_strFileName; }

  // The platform calls underneath; tests replace them to make a read or a close fail.
  static AFX_READ_FN s_pfnRead;
  static AFX_CLOSE_FN s_pfnClose;

 private:
  AFX_FILE_HANDLE m_hFile = AFX_NO_FILE;
  CString m_strFileName;
};

// The platform's own read and close, the defaults of the seams; a test's replacement can call them.
long AfxReadFile(AFX_FILE_HANDLE hFile, void* pBuf, UINT nCount, LONGLONG* pOsError);
BOOL AfxCloseFile(AFX_FILE_HANDLE hFile, LONGLONG* pOsError);

void AfxSetCloseFailureReporter(AFX_CLOSE_FAILURE_FN pfnReport);
void AfxReportCloseFailure(CException* e);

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
  // characters or more. On success the first entry waits and the root is set.
  BOOL FindFile(PCXSTR pstrName, DWORD dwUnused = 0);
  // Makes the waiting entry current and fetches the next: FALSE when none was fetched.
  BOOL FindNextFile();

  CString GetFileName() const;  // empty without a current entry
  CString GetFilePath() const;  // root + name; raises CInvalidArgException when the root is empty
  const CString& GetRoot() const { return m_strRoot; }
  BOOL MatchesMask(DWORD dwMask) const;  // only FILE_ATTRIBUTE_DIRECTORY is known on POSIX
  void Close();

 private:
  struct Listing;
  std::unique_ptr<Listing> m_pListing;  // the platform's open listing and its entries
  CString m_strRoot;
};
