// The per-file step: the amount one path adds to the total.
#pragma once

#include "LineCounter.h"
#include "afxstr.h"

#include <memory>

class CFileLineCounter {
 public:
  // Plain reads of 64 KiB were measured fastest here (128 KiB and more: 2.5 times slower); the
  // amount does not depend on it.
  enum { BUFFER_SIZE = 64 * 1024 };

  CFileLineCounter();

  // 0 when the path cannot be opened as a file; otherwise one more than its lines.
  // Raises CFileException when a read fails. *pBytesRead, when given, receives the bytes read.
  LONGLONG CountFileLines(const CString& strPath, LONGLONG* pBytesRead = nullptr);

 private:
  std::unique_ptr<unsigned char[]> m_pBuffer;  // one buffer for every file
};
