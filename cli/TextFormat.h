// Numbers and names as both programs write them: digits, padded columns, names made safe for a
// terminal, JSON strings.
#pragma once

#include "afxstr.h"


// The digits of a count.
CString FormatCount(LONGLONG nCount);

// The text in a column of nWidth characters, on its right or its left side.
CString PadLeft(const CString& strText, int nWidth);
CString PadRight(const CString& strText, int nWidth);

// The text with every character that is no printable text written out, in the manner of ls -b:
// \a \b \t \n \v \f \r as C writes them, other control characters (C0, DEL, C1) and bytes that
// were no UTF-8 as a backslash and three octal digits of each byte (ESC is \033). A name can
// then never move a terminal's cursor or colour it, nor break a row in two. Each character of
// pszBackslashed gets a backslash before it, so that the escapes stay unambiguous.
CString EscapedText(const CString& strText, PCXSTR pszBackslashed);
// A name as a text report and a message show it: EscapedText, its backslashes doubled where a
// backslash is no path separator (POSIX); on Windows they separate folders and stay.
CString ShownName(const CString& strName);

// A JSON string literal. A unit that is no valid UTF-16 (a name byte that was not UTF-8 becomes a
// lone surrogate) is written as its \u escape, so that the text stays valid and loses nothing.
CString JsonString(const CString& strText);

// TRUE when the text holds a unit that is no valid UTF-16: a lone surrogate, as a byte that was
// not UTF-8 comes from a name.
BOOL HasLoneSurrogate(const CString& strText);
// The text with each lone surrogate as U+FFFD: valid UTF-16, which UTF-8 holds.
CString ValidText(const CString& strText);
// A JSON string literal that every strict parser takes: a lone surrogate is written as U+FFFD.
CString JsonStrictString(const CString& strText);
// Every byte of a path, as numbers between these separators.
CString PathBytes(const CString& strPath, PCXSTR pszSeparator);
// "path":"..." for pszName "path": a path with bytes that are not UTF-8 holds U+FFFD for each, and
// "path_bytes" follows with every byte of the path as a number, so that strict parsers take the
// report and nothing of the name is lost.
CString JsonPathField(PCXSTR pszName, const CString& strPath);
