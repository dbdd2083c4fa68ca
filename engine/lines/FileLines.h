// The per-file step: the amount one path adds to the total, and on request how its lines split.
#pragma once

#include "public/CountRequest.h"
#include "public/FileMeasure.h"
#include "lines/LineClassifier.h"
#include "lines/LineCounter.h"
#include "afxfile.h"

#include <memory>

class CFileLineCounter {
 public:
  // The fastest plain read size measured (docs/performance.md); the amount does not depend on it.
  enum { BUFFER_SIZE = 64 * 1024 };

  // The amount alone: the dialog's count.
  CFileLineCounter();
  // With the request's m_bSplitLines, also sorts each file's lines into code, comment and blank, by
  // the language its name or its first line names; with m_bKnownLanguagesOnly, a file of no known
  // language, of a language not taken, or binary, is read no further than its first chunk, and its
  // measure says why. With m_bIdentifyFiles or m_bEachFileOnce, also tells which file each one is,
  // so that a file reached twice can be told apart.
  explicit CFileLineCounter(const CCountRequest& request);

  // An amount of 0, and the open's refusal, when the path cannot be opened as a file; otherwise one
  // more than its lines.
  // Raises CFileException when a read fails, or the open's refusal says nothing of the file.
  // pHint, from the listing that found the path, spares the open a second look-up.
  CFileMeasure Measure(const CString& strPath, const COpenHint* pHint = nullptr);

  // A file opened for reading, read to its end; strName is its name, for its language.
  CFileMeasure MeasureOpenFile(CStdioFile& file, const CString& strName);

  // Bytes already in memory (a blob of a repository), measured as a file of that name holding
  // them would be, in the chunks a read of that file gives; no identity.
  CFileMeasure MeasureBytes(const unsigned char* pData, size_t nSize, const CString& strName);

 private:
  // The measure of what pfnRead gives, chunk by chunk, as ReadChunk returns: a length, 0 at the
  // end, < 0 on a failed read (its error in *pOsError). strWhere names the data in a failure.
  template <typename Read>
  CFileMeasure MeasureChunks(CFileMeasure measure, const CString& strName, const CString& strWhere, Read read);
  // With known languages only, whether the first chunk shows the file to be binary.
  BOOL IsBinary(const unsigned char* p, size_t n) const;
  // The split in the language found; FALSE, the measure saying why, when the file is read no further.
  BOOL StartSplit(CFileMeasure& measure, const CLanguage* pLanguage);
  static CFileMeasure LeftUnread(CFileMeasure measure);

  std::unique_ptr<unsigned char[]> m_pBuffer;  // one buffer for every file
  BOOL m_bSplitLines;
  BOOL m_bKnownLanguagesOnly;
  BOOL m_bBinaryToo;
  const CLanguageFilter* m_pLanguages;
  BOOL m_bIdentify;
  CLineClassifier m_classifier{nullptr};  // with m_bSplitLines; its line buffer kept from file to file
};
