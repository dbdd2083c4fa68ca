#include "TextFormat.h"

#include "afxpath.h"

namespace {

const XCHAR BYTE_BASE = 0xDC00;  // a name byte b that was not UTF-8 is the unit U+DC00 + b
const XCHAR REPLACEMENT = 0xFFFD;

CString HexEscape(XCHAR ch) {
  const PCXSTR digits = _T("0123456789abcdef");
  CString strEscape(_T("\\u"));
  for (int shift = 12; shift >= 0; shift -= 4) strEscape += digits[(ch >> shift) & 0xF];
  return strEscape;
}

BOOL IsHighSurrogate(XCHAR ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
BOOL IsLowSurrogate(XCHAR ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }
BOOL IsByteThatWasNoUtf8(XCHAR ch) { return ch >= BYTE_BASE + 0x80 && ch <= BYTE_BASE + 0xFF; }
BOOL IsPairAt(const CString& strText, int i) {
  return IsHighSurrogate(strText[i]) && i + 1 < strText.GetLength() && IsLowSurrogate(strText[i + 1]);
}

void AppendUtf8(std::vector<unsigned char>& bytes, unsigned long code) {
  if (code < 0x80) {
    bytes.push_back(static_cast<unsigned char>(code));
    return;
  }
  int nFollowing = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  static const unsigned char LEAD[] = {0, 0xC0, 0xE0, 0xF0};
  bytes.push_back(static_cast<unsigned char>(LEAD[nFollowing] | (code >> (6 * nFollowing))));
  for (int n = nFollowing - 1; n >= 0; --n) bytes.push_back(static_cast<unsigned char>(0x80 | ((code >> (6 * n)) & 0x3F)));
}

// "\033": a byte as a backslash and three octal digits.
CString OctalEscape(unsigned char byte) {
  XCHAR digits[] = {_T('\\'), static_cast<XCHAR>(_T('0') + (byte >> 6)), static_cast<XCHAR>(_T('0') + ((byte >> 3) & 7)),
                    static_cast<XCHAR>(_T('0') + (byte & 7))};
  return CString(digits, 4);
}

// The C escape of a control character, or 0 where C has none.
XCHAR CEscapeLetter(XCHAR ch) {
  switch (ch) {
    case _T('\a'): return _T('a');
    case _T('\b'): return _T('b');
    case _T('\t'): return _T('t');
    case _T('\n'): return _T('n');
    case _T('\v'): return _T('v');
    case _T('\f'): return _T('f');
    case _T('\r'): return _T('r');
    default: return 0;
  }
}

// The length of the valid UTF-8 sequence at bytes[i], or 0 when none starts there: no overlong
// form, no encoded surrogate, nothing past U+10FFFF.
size_t Utf8SequenceLength(const std::vector<unsigned char>& bytes, size_t i) {
  unsigned char lead = bytes[i];
  if (lead < 0x80) return 1;
  size_t nLength;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    nLength = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    nLength = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    nLength = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() - i < nLength || bytes[i + 1] < low || bytes[i + 1] > high) return 0;
  for (size_t n = 2; n < nLength; ++n) {
    if ((bytes[i + n] & 0xC0) != 0x80) return 0;
  }
  return nLength;
}

BOOL IsControl(XCHAR ch) { return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F); }

}  // namespace

CString PadLeft(const CString& strText, int nWidth) {
  return strText.GetLength() >= nWidth ? strText : CString(_T(' '), nWidth - strText.GetLength()) + strText;
}

CString PadRight(const CString& strText, int nWidth) {
  return strText.GetLength() >= nWidth ? strText : strText + CString(_T(' '), nWidth - strText.GetLength());
}

CString FormatCount(LONGLONG nCount) {
  XCHAR digits[24];
  int at = 24;
  unsigned long long magnitude = nCount < 0 ? 0ULL - static_cast<unsigned long long>(nCount)
                                            : static_cast<unsigned long long>(nCount);
  do {
    digits[--at] = static_cast<XCHAR>(_T('0') + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (nCount < 0) digits[--at] = _T('-');
  return CString(digits + at, 24 - at);
}

CString JsonString(const CString& strText) {
  CString strJson(_T("\""));
  for (int i = 0; i < strText.GetLength(); ++i) {
    XCHAR ch = strText[i];
    if (ch == _T('"') || ch == _T('\\')) {
      strJson += _T('\\');
      strJson += ch;
    } else if (ch == _T('\n')) {
      strJson += _T("\\n");
    } else if (ch == _T('\t')) {
      strJson += _T("\\t");
    } else if (ch == _T('\r')) {
      strJson += _T("\\r");
    } else if (ch < 0x20 || ch == 0x7F) {
      strJson += HexEscape(ch);
    } else if (IsPairAt(strText, i)) {
      strJson += ch;
      strJson += strText[++i];
    } else if (IsHighSurrogate(ch) || IsLowSurrogate(ch)) {
      strJson += HexEscape(ch);
    } else {
      strJson += ch;
    }
  }
  return strJson + _T("\"");
}

CString EscapedText(const CString& strText, PCXSTR pszBackslashed) {
  const CString strBackslashed(pszBackslashed);
  CString strShown;
  for (int i = 0; i < strText.GetLength(); ++i) {
    XCHAR ch = strText[i];
    if (IsPairAt(strText, i)) {
      strShown += ch;
      strShown += strText[++i];
    } else if (strBackslashed.Find(ch) >= 0) {
      strShown += _T('\\');
      strShown += ch;
    } else if (CEscapeLetter(ch) != 0) {
      strShown += _T('\\');
      strShown += CEscapeLetter(ch);
    } else if (IsByteThatWasNoUtf8(ch)) {
      strShown += OctalEscape(static_cast<unsigned char>(ch - BYTE_BASE));
    } else if (IsControl(ch) || IsHighSurrogate(ch) || IsLowSurrogate(ch)) {
      std::vector<unsigned char> bytes;
      AppendUtf8(bytes, ch);
      for (unsigned char byte : bytes) strShown += OctalEscape(byte);
    } else {
      strShown += ch;
    }
  }
  return strShown;
}

CString ShownName(const CString& strName) { return EscapedText(strName, AfxIsPathSeparator(_T('\\')) ? _T("") : _T("\\")); }

BOOL HasLoneSurrogate(const CString& strText) {
  for (int i = 0; i < strText.GetLength(); ++i) {
    if (IsPairAt(strText, i)) ++i;
    else if (IsHighSurrogate(strText[i]) || IsLowSurrogate(strText[i])) return TRUE;
  }
  return FALSE;
}

CString ValidText(const CString& strText) {
  if (!HasLoneSurrogate(strText)) return strText;
  CString strValid;
  for (int i = 0; i < strText.GetLength(); ++i) {
    if (IsPairAt(strText, i)) {
      strValid += strText[i];
      strValid += strText[++i];
    } else {
      XCHAR ch = strText[i];
      strValid += IsHighSurrogate(ch) || IsLowSurrogate(ch) ? REPLACEMENT : ch;
    }
  }
  return strValid;
}

CString JsonStrictString(const CString& strText) { return JsonString(ValidText(strText)); }

CString NameFromBytes(const std::vector<unsigned char>& bytes) {
  CString strName;
  for (size_t i = 0; i < bytes.size();) {
    size_t nLength = Utf8SequenceLength(bytes, i);
    if (nLength == 0) {
      strName += static_cast<XCHAR>(BYTE_BASE + bytes[i++]);
      continue;
    }
    static const unsigned char LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned long code = bytes[i] & LEAD_BITS[nLength];
    for (size_t n = 1; n < nLength; ++n) code = (code << 6) | (bytes[i + n] & 0x3F);
    i += nLength;
    if (code < 0x10000) {
      strName += static_cast<XCHAR>(code);
    } else {
      strName += static_cast<XCHAR>(0xD800 + ((code - 0x10000) >> 10));
      strName += static_cast<XCHAR>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return strName;
}

std::vector<unsigned char> NameBytes(const CString& strName) {
  std::vector<unsigned char> bytes;
  for (int i = 0; i < strName.GetLength(); ++i) {
    XCHAR ch = strName[i];
    if (IsPairAt(strName, i)) {
      AppendUtf8(bytes, 0x10000 + ((static_cast<unsigned long>(ch) - 0xD800) << 10) + (strName[i + 1] - 0xDC00));
      ++i;
    } else if (IsByteThatWasNoUtf8(ch)) {
      bytes.push_back(static_cast<unsigned char>(ch - BYTE_BASE));
    } else {
      AppendUtf8(bytes, ch);
    }
  }
  return bytes;
}
