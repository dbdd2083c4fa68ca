// What measuring one file found: its amount, and on request how its lines divide into code,
// comment and blank lines.
#pragma once

#include "Languages.h"
#include "afxfile.h"

struct CLineSplit {
  LONGLONG m_nCode = 0;
  LONGLONG m_nComment = 0;
  LONGLONG m_nBlank = 0;

  void Add(const CLineSplit& other) {
    m_nCode += other.m_nCode;
    m_nComment += other.m_nComment;
    m_nBlank += other.m_nBlank;
  }
};

struct CFileMeasure {
  LONGLONG m_nAmount = 0;  // 0: it did not open as a file, as m_refusal says; else one more than its lines
  CFileRefusal m_refusal;  // why it did not open
  LONGLONG m_nBytes = 0;   // the bytes read
  CLineSplit m_split;      // with the split asked for: how its m_nAmount - 1 lines divide
  CFileIdentity m_identity;  // with identities asked for: which file it was, whatever its name
  const CLanguage* m_pLanguage = nullptr;  // with the split asked for: the language found; nullptr for none

  // With known languages only: why it was read no further than its first chunk. It then adds what
  // an empty file adds, and no lines.
  enum Skip { notSkipped, unknownLanguage, languageNotTaken, binaryData };
  Skip m_skipped = notSkipped;

  // The language its lines count under: it was read whole, in a language found; nullptr otherwise.
  const CLanguage* CountedLanguage() const { return m_skipped == notSkipped ? m_pLanguage : nullptr; }
};
