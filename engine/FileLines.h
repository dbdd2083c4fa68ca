// The per-file step: the amount one path adds to the total, and on request how its lines split.
#pragma once

#include "LineClassifier.h"
#include "LineCounter.h"
#include "afxfile.h"

#include <memory>

// What measuring one file found.
struct CFileMeasure {
  LONGLONG m_nAmount = 0;  // 0: it did not open as a file; else one more than its lines
  LONGLONG m_nBytes = 0;   // the bytes read
  CLineSplit m_split;      // with the split asked for: how its m_nAmount - 1 lines divide
  CFileIdentity m_identity;  // with identities asked for: which file it was, whatever its name
  LONGLONG m_lOpenError = 0;  // when it did not open: the platform's reason; 0 when none was asked
};

class CFileLineCounter {
 public:
  // Plain reads of 64 KiB were measured fastest here (128 KiB and more: 2.5 times slower); the
  // amount does not depend on it.
  enum { BUFFER_SIZE = 64 * 1024 };

  // bSplitLines: also sort each file's lines into code, comment and blank, by its extension's language.
  // bIdentify: also tell which file each one is, so that a file reached twice can be told apart.
  explicit CFileLineCounter(BOOL bSplitLines = FALSE, BOOL bIdentify = FALSE);

  // 0 when the path cannot be opened as a file; otherwise one more than its lines.
  // Raises CFileException when a read fails. pHint, from the listing that found the path, spares
  // the open a second look-up.
  LONGLONG CountFileLines(const CString& strPath, const COpenHint* pHint = nullptr);
  CFileMeasure Measure(const CString& strPath, const COpenHint* pHint = nullptr);

  // A file opened for reading, read to its end; strName is its name, for its language.
  CFileMeasure MeasureOpenFile(CStdioFile& file, const CString& strName);

  // An open refused because the process ran out of handles says nothing of the file: rather than
  // count it as a file that cannot be opened, this raises CFileException (tooManyOpenFiles).
  static void RaiseIfOutOfHandles(LONGLONG lOsError, const CString& strPath);

 private:
  std::unique_ptr<unsigned char[]> m_pBuffer;  // one buffer for every file
  BOOL m_bSplitLines;
  BOOL m_bIdentify;
  CLineClassifier m_classifier{nullptr};  // with m_bSplitLines; its line buffer kept from file to file
};
