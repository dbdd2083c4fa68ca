/*
 * Turns one path, or a file already open, into its measure: amount, bytes read and, on request,
 * the split of its lines. Each chunk passes through one shared buffer to the line counter and,
 * with the split on, to the classifier, which StartSplit must reset for the file first. One object
 * therefore measures one file at a time.
 */
#include "FileLines.h"

#include <new>

CFileLineCounter::CFileLineCounter(BOOL bSplitLines)
    : m_pBuffer(new (std::nothrow) unsigned char[BUFFER_SIZE]), m_bSplitLines(bSplitLines) {
  // The nothrow form yields null, which becomes the memory exception here.
  if (!m_pBuffer) AfxThrowMemoryException();
}

LONGLONG CFileLineCounter::CountFileLines(const CString& strPath, const COpenHint* pHint) {
  return Measure(strPath, pHint).m_nAmount;
}

CFileMeasure CFileLineCounter::Measure(const CString& strPath, const COpenHint* pHint) {
  CStdioFile file;
  CFileException error(CFileException::genericException, 0, CString());
  if (!file.Open(strPath, CStdioFile::modeRead, &error, pHint)) {
    RaiseIfOutOfHandles(error.m_lOsError, strPath);
    // Any other refused open gives amount 0 and raises nothing.
    return CFileMeasure();
  }
  return MeasureOpenFile(file, strPath);
}

void CFileLineCounter::RaiseIfOutOfHandles(LONGLONG lOsError, const CString& strPath) {
  if (AfxIsOutOfHandles(lOsError)) AfxThrowFileException(CFileException::tooManyOpenFiles, lOsError, strPath);
}

CFileMeasure CFileLineCounter::MeasureOpenFile(CStdioFile& file, const CString& strName) {
  CFileMeasure measure;
  // The name settles most languages; a shared extension or a name without one waits for the
  // first chunk, which the count reads anyway.
  CNameMatch match = {nullptr, 0};
  BOOL bLanguagePending = FALSE;
  if (m_bSplitLines) {
    match = MatchLanguageName(strName);
    bLanguagePending = match.NeedsData();
    if (!bLanguagePending) StartSplit(measure, match.m_pLanguage);
  }
  CLineCounter counter;
  while (!counter.IsDone()) {
    LONGLONG lOsError = 0;
    long nRead = file.ReadChunk(m_pBuffer.get(), BUFFER_SIZE, &lOsError);
    if (nRead == 0) break;
    if (nRead < 0) {
      // When the counter cannot end its piece at the error, the failure leaves as an exception;
      // otherwise the loop goes on.
      if (!counter.EndPieceOnReadError()) {
        AfxThrowFileException(CFileException::genericException, lOsError, file.GetFilePath());
      }
      continue;
    }
    if (bLanguagePending) {
      // The language must be set before this chunk is fed, since the reset would come too late for
      // its lines.
      StartSplit(measure, LanguageOfData(match, m_pBuffer.get(), static_cast<size_t>(nRead)));
      bLanguagePending = FALSE;
    }
    counter.Feed(m_pBuffer.get(), static_cast<size_t>(nRead));
    if (m_bSplitLines) m_classifier.Feed(m_pBuffer.get(), static_cast<size_t>(nRead));
    measure.m_nBytes += nRead;
  }
  // Still pending means that no data came, as with an empty file, so the name's candidate stands.
  if (bLanguagePending) StartSplit(measure, match.m_pLanguage);
  measure.m_nAmount = counter.Amount();
  // An amount of 11 means 10 lines to split.
  if (m_bSplitLines) measure.m_split = m_classifier.Finish(measure.m_nAmount - 1);
  return measure;
}

void CFileLineCounter::StartSplit(CFileMeasure& measure, const CLanguage* pLanguage) {
  measure.m_pLanguage = pLanguage;
  m_classifier.Reset(pLanguage);
}
