// The per-file step: the amount one path adds to the total.
#pragma once

#include "LineCounter.h"
#include "afxfile.h"

#include <memory>

class CFileLineCounter {
 public:
  // Plain reads of 64 KiB were measured fastest here (128 KiB and more: 2.5 times slower); the
  // amount does not depend on it.
  enum { BUFFER_SIZE = 64 * 1024 };

  CFileLineCounter();

  // 0 when the path cannot be opened as a file; otherwise one more than its lines.
  // Raises CFileException when a read fails. *pBytesRead, when given, receives the bytes read.
  // pHint, from the listing that found the path, spares the open a second look-up.
  LONGLONG CountFileLines(const CString& strPath, LONGLONG* pBytesRead = nullptr, const COpenHint* pHint = nullptr);

  // One more than the lines of a file opened for reading, read to its end.
  LONGLONG CountOpenFile(CStdioFile& file, LONGLONG* pBytesRead);

 private:
  std::unique_ptr<unsigned char[]> m_pBuffer;  // one buffer for every file
};
