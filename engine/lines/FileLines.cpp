#include "FileLines.h"

#include "afxpath.h"

#include <new>

namespace {

// The language of a name's extension: what follows its last dot, when a dot comes after the
// last separator.
const CLanguage* LanguageOfName(const CString& strName) {
  int iDot = strName.ReverseFind(_T('.'));
  if (iDot < 0) return nullptr;
  for (int i = iDot + 1; i < strName.GetLength(); ++i) {
    if (AfxIsPathSeparator(strName[i])) return nullptr;
  }
  return FindLanguage(strName.Mid(iDot + 1));
}

}  // namespace

CFileLineCounter::CFileLineCounter(BOOL bSplitLines, BOOL bIdentify)
    : m_pBuffer(new (std::nothrow) unsigned char[BUFFER_SIZE]), m_bSplitLines(bSplitLines), m_bIdentify(bIdentify) {
  if (!m_pBuffer) AfxThrowMemoryException();
}

CFileMeasure CFileLineCounter::Measure(const CString& strPath, const COpenHint* pHint) {
  CStdioFile file;
  if (!file.OpenToRead(strPath, heldIsRefusal, pHint)) return CFileMeasure();
  return MeasureOpenFile(file, strPath);
}

CFileMeasure CFileLineCounter::MeasureOpenFile(CStdioFile& file, const CString& strName) {
  CFileMeasure measure;
  if (m_bIdentify && !file.GetIdentity(measure.m_identity)) {
    AfxThrowFileException(CFileException::genericException, 0, file.GetFilePath());
  }
  if (m_bSplitLines) m_classifier.Reset(LanguageOfName(strName));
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
    if (m_bSplitLines) m_classifier.Feed(m_pBuffer.get(), static_cast<size_t>(nRead));
    measure.m_nBytes += nRead;
  }
  measure.m_nAmount = counter.Amount();
  if (m_bSplitLines) measure.m_split = m_classifier.Finish(measure.m_nAmount - 1);
  return measure;
}
