/*
 * Measures one file or one block of memory: its line amount, the bytes read and, on request, its
 * language and line split. Both entrances hand a chunk reader to one shared loop, which feeds each
 * chunk to a line counter and then to the classifier. The language is settled by the name before
 * any reading, or else by the first chunk. The buffer and the classifier are reused from file to
 * file, so one object must not measure two files at the same time.
 */
#include "lines/FileLines.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// How far into a file a NUL byte makes it binary: as far as git looks.
const size_t BINARY_BLOCK = 8000;

// The first bytes of a compiled GNU message catalogue (.mo), written in either byte order: data
// that no NUL may betray, and no Modelica, whose extension it shares.
const unsigned char CATALOGUE_MAGICS[][4] = {{0xde, 0x12, 0x04, 0x95}, {0x95, 0x04, 0x12, 0xde}};

BOOL IsCatalogue(const unsigned char* p, size_t n) {
  for (const unsigned char (&magic)[4] : CATALOGUE_MAGICS) {
    // The length is checked first so that memcmp does not read past data shorter than the magic.
    if (n >= sizeof magic && std::memcmp(p, magic, sizeof magic) == 0) return TRUE;
  }
  return FALSE;
}

BOOL HoldsNul(const unsigned char* p, size_t n) { return std::memchr(p, 0, n < BINARY_BLOCK ? n : BINARY_BLOCK) != nullptr; }

}  // namespace

CFileLineCounter::CFileLineCounter() : CFileLineCounter(CCountRequest(ScanOptions())) {}

CFileLineCounter::CFileLineCounter(const CCountRequest& request)
    : m_pBuffer(new (std::nothrow) unsigned char[BUFFER_SIZE]), m_bSplitLines(request.m_bSplitLines),
      m_bKnownLanguagesOnly(request.m_bSplitLines && request.m_bKnownLanguagesOnly),
      m_bBinaryToo(request.m_bBinaryToo), m_pLanguages(request.m_pLanguages),
      m_bIdentify(request.m_bIdentifyFiles || request.m_bEachFileOnce) {
  if (!m_pBuffer) AfxThrowMemoryException();
}

CFileMeasure CFileLineCounter::Measure(const CString& strPath, const COpenHint* pHint) {
  CStdioFile file;
  CFileMeasure refused;
  if (!file.OpenToRead(strPath, heldIsRefusal, pHint, &refused.m_refusal)) return refused;
  return MeasureOpenFile(file, strPath);
}

CFileMeasure CFileLineCounter::MeasureOpenFile(CStdioFile& file, const CString& strName) {
  CFileMeasure measure;
  // Asked before any reading, so a file left unread still carries its identity.
  if (m_bIdentify && !file.GetIdentity(measure.m_identity)) {
    AfxThrowFileException(CFileException::genericException, 0, file.GetFilePath());
  }
  unsigned char* pBuffer = m_pBuffer.get();
  return MeasureChunks(measure, strName, file.GetFilePath(), [&file, pBuffer](const unsigned char*& pChunk, LONGLONG* pOsError) {
    pChunk = pBuffer;
    return file.ReadChunk(pBuffer, BUFFER_SIZE, pOsError);
  });
}

CFileMeasure CFileLineCounter::MeasureBytes(const unsigned char* pData, size_t nSize, const CString& strName) {
  size_t nAt = 0;
  return MeasureChunks(CFileMeasure(), strName, strName, [pData, nSize, &nAt](const unsigned char*& pChunk, LONGLONG*) {
    // 150000 bytes arrive as 65536, 65536 and 18928; a further call gives 0, the end.
    size_t nChunk = std::min<size_t>(nSize - nAt, BUFFER_SIZE);
    pChunk = pData + nAt;
    nAt += nChunk;
    return static_cast<long>(nChunk);
  });
}

template <typename Read>
CFileMeasure CFileLineCounter::MeasureChunks(CFileMeasure measure, const CString& strName, const CString& strWhere,
                                             Read read) {
  // The name settles most languages; a shared extension or a name without one waits for the
  // first chunk, which the count reads anyway.
  CNameMatch match = {nullptr, 0};
  BOOL bLanguagePending = FALSE;
  if (m_bSplitLines) {
    match = MatchLanguageName(strName);
    bLanguagePending = match.NeedsData();
    if (!bLanguagePending && !StartSplit(measure, match.m_pLanguage)) return LeftUnread(measure);
  }
  CLineCounter counter;
  BOOL bFirstChunk = TRUE;
  while (!counter.IsDone()) {
    LONGLONG lOsError = 0;
    const unsigned char* pChunk = nullptr;
    long nRead = read(pChunk, &lOsError);
    if (nRead == 0) break;
    if (nRead < 0) {
      // When the counter accepts the failure, the loop goes on and tests IsDone again; otherwise
      // the error is raised.
      if (!counter.EndPieceOnReadError()) {
        AfxThrowFileException(CFileException::genericException, lOsError, strWhere);
      }
      continue;
    }
    // Tested before a pending language is resolved, so such a file is reported as binary and its
    // data is not searched for a language.
    if (bFirstChunk && m_bKnownLanguagesOnly && IsBinary(pChunk, static_cast<size_t>(nRead))) {
      measure.m_skipped = CFileMeasure::binaryData;
      return LeftUnread(measure);
    }
    bFirstChunk = FALSE;
    if (bLanguagePending) {
      bLanguagePending = FALSE;
      if (!StartSplit(measure, LanguageOfData(match, pChunk, static_cast<size_t>(nRead)))) return LeftUnread(measure);
    }
    size_t nText = counter.Feed(pChunk, static_cast<size_t>(nRead));
    // The counter must come first: the classifier needs nText, which it returns.
    if (m_bSplitLines) m_classifier.Feed(pChunk, static_cast<size_t>(nRead), nText);
    measure.m_nBytes += nRead;
  }
  // Still pending means that no data came, as with an empty file, so the name's own candidate is
  // used. Without this the classifier would not be reset after the file before.
  if (bLanguagePending && !StartSplit(measure, match.m_pLanguage)) return LeftUnread(measure);
  measure.m_nAmount = counter.Amount();
  // The amount is one more than the lines: 11 means 10 lines.
  if (m_bSplitLines) measure.m_split = m_classifier.Finish(measure.m_nAmount - 1);
  return measure;
}

// Opened, and read no further: it adds what an empty file adds, and no lines.
CFileMeasure CFileLineCounter::LeftUnread(CFileMeasure measure) {
  measure.m_nAmount = 1;
  measure.m_nBytes = 0;
  return measure;
}

BOOL CFileLineCounter::IsBinary(const unsigned char* p, size_t n) const {
  // m_bBinaryToo lifts only the NUL test; a catalogue stays binary.
  return IsCatalogue(p, n) || (!m_bBinaryToo && HoldsNul(p, n));
}

// The language is recorded before the tests, so a measure skipped for a language not taken still
// names it. A null m_pLanguages filters out no known language, and without m_bKnownLanguagesOnly a
// null language is classified too.
BOOL CFileLineCounter::StartSplit(CFileMeasure& measure, const CLanguage* pLanguage) {
  measure.m_pLanguage = pLanguage;
  if (m_bKnownLanguagesOnly && pLanguage == nullptr) measure.m_skipped = CFileMeasure::unknownLanguage;
  else if (m_bKnownLanguagesOnly && m_pLanguages != nullptr && !m_pLanguages->Takes(pLanguage)) measure.m_skipped = CFileMeasure::languageNotTaken;
  if (measure.m_skipped != CFileMeasure::notSkipped) return FALSE;
  m_classifier.Reset(pLanguage);
  return TRUE;
}
