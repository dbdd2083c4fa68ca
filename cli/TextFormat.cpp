#include "TextFormat.h"

namespace {

CString HexEscape(XCHAR ch) {
  const PCXSTR digits = _T("0123456789abcdef");
  CString strEscape(_T("\\u"));
  for (int shift = 12; shift >= 0; shift -= 4) strEscape += digits[(ch >> shift) & 0xF];
  return strEscape;
}

BOOL IsHighSurrogate(XCHAR ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
BOOL IsLowSurrogate(XCHAR ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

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
    } else if (IsHighSurrogate(ch) && i + 1 < strText.GetLength() && IsLowSurrogate(strText[i + 1])) {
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
