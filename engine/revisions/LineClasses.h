// The class of each line of a file: what the split counts, line by line.
#pragma once

#include "public/Languages.h"
#include "afxstr.h"

#include <cstddef>

enum LineClass : unsigned char { LINE_CODE, LINE_COMMENT, LINE_BLANK };

// One class a line the count reads, in order, for the file's bytes in the given language. Lines
// that settle together (a docstring, once its end decides it, with the line that decided it) are
// given comments first, then code, then blanks: the split does not say which was which, and the
// classes always add up to the file's split.
void ClassifyEachLine(const CLanguage* pLanguage, const unsigned char* pData, size_t nSize,
                      CAfxVector<LineClass>& classes);
