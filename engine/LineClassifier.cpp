/*
 * Counts every line as code; the bytes fed do not affect the split.
 */
#include "LineClassifier.h"

CLineClassifier::CLineClassifier(const CLanguage* pLanguage) : m_pLanguage(pLanguage) {}

void CLineClassifier::Feed(const unsigned char*, size_t) {}

CLineSplit CLineClassifier::Finish(LONGLONG nLines) {
  CLineSplit split;
  split.m_nCode = nLines;
  return split;
}
