#include "FileLines.h"

#include <new>

CFileLineCounter::CFileLineCounter() : m_pBuffer(new (std::nothrow) unsigned char[BUFFER_SIZE]) {
  if (!m_pBuffer) AfxThrowMemoryException();
}

LONGLONG CFileLineCounter::CountFileLines(const CString& strPath, LONGLONG* pBytesRead, const COpenHint* pHint) {
  if (pBytesRead != nullptr) *pBytesRead = 0;
  CStdioFile file;
  if (!file.Open(strPath, CStdioFile::modeRead, nullptr, pHint)) return 0;
  return CountOpenFile(file, pBytesRead);
}

LONGLONG CFileLineCounter::CountOpenFile(CStdioFile& file, LONGLONG* pBytesRead) {
  if (pBytesRead != nullptr) *pBytesRead = 0;
  CLineCounter counter;
  while (!counter.IsDone()) {
    LONGLONG lOsError = 0;
    long nRead = file.ReadChunk(m_pBuffer.get(), BUFFER_SIZE, &lOsError);
    if (nRead == 0) break;
    if (nRead < 0) {
      if (!counter.EndPieceOnReadError()) {
        AfxThrowFileException(CFileException::genericException, lOsError, file.GetFilePath());
      }
      continue;
    }
    counter.Feed(m_pBuffer.get(), static_cast<size_t>(nRead));
    if (pBytesRead != nullptr) *pBytesRead += nRead;
  }
  return counter.Amount();
}
