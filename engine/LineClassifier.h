// Sorts the lines of one file into code, comment and blank lines, by its language's rules.
#pragma once

#include "Languages.h"
#include "LineSplit.h"

#include <cstddef>

class CLineClassifier {
 public:
  // pLanguage nullptr: an extension the table does not know; its lines are blank or code.
  explicit CLineClassifier(const CLanguage* pLanguage);

  // The file's bytes, in order, in chunks of any size: the same bytes the line count is fed.
  void Feed(const unsigned char* pData, size_t nLength);

  // The split of the nLines lines the count read (the file's amount minus one): the three parts
  // always add up to nLines.
  CLineSplit Finish(LONGLONG nLines);

 private:
  const CLanguage* m_pLanguage;
};
