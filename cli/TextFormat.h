// Numbers and names as both programs write them: digits, padded columns, JSON strings.
#pragma once

#include "afxstr.h"

// The digits of a count.
CString FormatCount(LONGLONG nCount);

// The text in a column of nWidth characters, on its right or its left side.
CString PadLeft(const CString& strText, int nWidth);
CString PadRight(const CString& strText, int nWidth);

// A JSON string literal. A unit that is no valid UTF-16 (a name byte that was not UTF-8 becomes a
// lone surrogate) is written as its \u escape, so that the text stays valid and loses nothing.
CString JsonString(const CString& strText);
