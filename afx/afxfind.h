// Inside CFileFind: the platform's open listing, with the current and the waiting entry.
#pragma once

#include "afxfile.h"

#include <deque>

#ifndef _WIN32
#include <memory>
#include <sys/types.h>
#endif

struct CFileFind::Listing {
  struct Entry {
    CString m_strName;
    DWORD m_dwAttributes = 0;
#ifndef _WIN32
    CNativePath m_name;  // the name as the folder holds it
    BOOL m_bRegular = FALSE;  // listed as a regular file, so an open need not look first
#endif
  };

  Listing() = default;
  ~Listing();  // closes the platform's listing
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;

  // Opens the listing of the pattern, given as written and in its absolute form, and fetches its
  // first entry to wait; through the folder's hint where it holds one. FALSE when the folder
  // cannot be listed or lists no entry, with the platform's reason in *plError (0 for a folder
  // that lists no entry).
  BOOL Start(const CString& strPattern, const CString& strFullPattern, const COpenHint& folder, LONGLONG* plError);
  // Fetches the next entry to wait from the platform's listing: FALSE at the end of the listing or
  // when it fails, with the platform's reason in m_lReadError.
  BOOL Fetch();
#ifndef _WIN32
  const struct dirent64* NextEntry();
  // Reads the next batch of entries to the batch's end; its size, 0 at the end, -1 on a failure
  // (m_lReadError).
  ssize_t ReadBatch(size_t nAt);
  void KeepWholeBatchOnly();
#endif
  BOOL MayHold(const CString& strName) const;
  BOOL IsOpen() const;  // the platform's listing is held
  void CloseListing();

  // Fetches the next entry to wait, from the platform's listing while it is held, then from the
  // entries kept: FALSE at the end.
  BOOL Next();
  // Reads the entries still to come into memory, in their order, and closes the platform's listing.
  void KeepTheRest();

  // The platform's reason that is no property of the folder, beside running out of handles.
  static BOOL IsOutOfMemory(LONGLONG lError);
  static LONGLONG NameTooLongError();

  // The current entry and the waiting one take turns in two places, so that moving on moves no entry.
  Entry& Current() { return m_entries[m_iCurrent]; }
  const Entry& Current() const { return m_entries[m_iCurrent]; }
  Entry& Waiting() { return m_entries[1 - m_iCurrent]; }
  void MoveOn() { m_iCurrent = 1 - m_iCurrent; }

  Entry m_entries[2];
  int m_iCurrent = 0;
  BOOL m_bCurrent = FALSE;
  BOOL m_bWaiting = FALSE;
  std::deque<Entry, CAfxAllocator<Entry>> m_kept;  // after the waiting entry, once the listing was let go
  // Why reading the listing failed halfway, after the entries read (kept ones too): the platform's
  // reason, or 0.
  LONGLONG m_lReadError = 0;

#ifdef _WIN32
  HANDLE m_hFind = INVALID_HANDLE_VALUE;
#else
  // The folder's handle and the last batch of entries read from it, read without the C library's
  // listing, whose open looks at the folder once more.
  int m_nFolder = -1;
  int m_nTable = 0;  // the table of handles m_nFolder is in (CWorkerThreads::HandleTable)
  std::unique_ptr<char[]> m_pBatch;
  size_t m_nBatchAt = 0;
  size_t m_nBatchEnd = 0;
  // The first batch was the whole folder: the read that tells the end was made as it started,
  // and the batch stays as it was read until the listing closes.
  BOOL m_bWhole = FALSE;
  BOOL m_bAtEnd = FALSE;  // no more reads: the end was met, or a read failed
  CNativePath m_mask;    // the pattern's last part; "*.*" takes every entry
  BOOL m_bEveryEntry = FALSE;  // the mask takes every name
#endif
};
