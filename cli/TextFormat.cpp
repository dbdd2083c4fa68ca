#include "TextFormat.h"

#include "afxpath.h"

namespace {

const XCHAR REPLACEMENT = 0xFFFD;

CString HexEscape(XCHAR ch) {
  const PCXSTR digits = _T("0123456789abcdef");
  CString strEscape(_T("\\u"));
  for (int shift = 12; shift >= 0; shift -= 4) strEscape += digits[(ch >> shift) & 0xF];
  return strEscape;
}

BOOL IsHighSurrogate(XCHAR ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
BOOL IsLowSurrogate(XCHAR ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }
BOOL IsPairAt(const CString& strText, int i) {
  return IsHighSurrogate(strText[i]) && i + 1 < strText.GetLength() && IsLowSurrogate(strText[i + 1]);
}

// "\033": a byte as a backslash and three octal digits.
CString OctalEscape(unsigned char byte) {
  // Two bits, three bits and three bits: 0x1B is 0, 3, 3 and gives \033.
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
  // Negated as unsigned, because the lowest LONGLONG has no positive counterpart and negating it
  // as signed would overflow.
  unsigned long long magnitude = nCount < 0 ? 0ULL - static_cast<unsigned long long>(nCount)
                                            : static_cast<unsigned long long>(nCount);
  // The digits fill the buffer from its end; the body runs at least once, so that 0 gives "0".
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
    } else if (IsControl(ch) || IsHighSurrogate(ch) || IsLowSurrogate(ch)) {
      // Escaped by byte, not by unit: U+0085 is two bytes in UTF-8 and becomes \302\205.
      for (char byte : AfxToUtf8KeepingBytes(CString(ch, 1))) strShown += OctalEscape(static_cast<unsigned char>(byte));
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

CString PathBytes(const CString& strPath, PCXSTR pszSeparator) {
  CString strBytes;
  for (char byte : AfxToUtf8KeepingBytes(strPath)) {
    // The separator goes before each number but the first. The cast keeps bytes from 0x80 up
    // positive where char is signed: 0xE9 gives 233, not -23.
    strBytes += (strBytes.IsEmpty() ? _T("") : pszSeparator) + FormatCount(static_cast<unsigned char>(byte));
  }
  return strBytes;
}

CString JsonPathField(PCXSTR pszName, const CString& strPath) {
  CString strField = JsonString(pszName) + _T(":") + JsonStrictString(strPath);
  // Without a lone surrogate the string field already holds the whole path, so no list of bytes
  // follows.
  if (!HasLoneSurrogate(strPath)) return strField;
  return strField + _T(",") + JsonString(CString(pszName) + _T("_bytes")) + _T(":[") + PathBytes(strPath, _T(",")) + _T("]");
}
