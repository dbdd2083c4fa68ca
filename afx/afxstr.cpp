/*
 * Cuts, searches and formats strings with int lengths and indexes. The cutting methods clamp what
 * is out of range instead of failing, so a caller may ask for more than there is.
 */
#include "afxstr.h"

#include <algorithm>
#include <cstdarg>

CString CString::Right(int nCount) const {
  nCount = std::max(nCount, 0);
  if (nCount >= GetLength()) return *this;
  return CString(GetString() + GetLength() - nCount, nCount);
}

CString CString::Left(int nCount) const {
  nCount = std::max(nCount, 0);
  if (nCount >= GetLength()) return *this;
  return CString(GetString(), nCount);
}

CString CString::Mid(int iFirst) const { return Mid(iFirst, GetLength()); }

CString CString::Mid(int iFirst, int nCount) const {
  iFirst = std::clamp(iFirst, 0, GetLength());
  // iFirst is in range by now, so the upper limit is never negative: on "abc", Mid(2, 5) is cut to
  // 1 and gives "c", and Mid(9, 1) gives an empty string.
  nCount = std::clamp(nCount, 0, GetLength() - iFirst);
  return CString(GetString() + iFirst, nCount);
}

int CString::Find(XCHAR ch, int iStart) const {
  size_t at = m_str.find(ch, static_cast<size_t>(std::max(iStart, 0)));
  return at == Buffer::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(XCHAR ch) const {
  size_t at = m_str.rfind(ch);
  return at == Buffer::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(PCXSTR pszOld, PCXSTR pszNew) {
  Buffer oldText(pszOld), newText(pszNew);
  // An empty text is found at every position, and the loop below would not end.
  if (oldText.empty()) return 0;
  int replaced = 0;
  // The search goes on past the text just put in, so replacing "a" by "aa" ends after one pass
  // over each "a".
  for (size_t at = m_str.find(oldText); at != Buffer::npos; at = m_str.find(oldText, at + newText.size())) {
    m_str.replace(at, oldText.size(), newText);
    ++replaced;
  }
  return replaced;
}

#ifdef _WIN32
void CString::Format(PCXSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  // Measuring uses up an argument list, and args is still needed for the writing.
  va_list measure;
  va_copy(measure, args);
  int length = _vscwprintf(pszFormat, measure);
  va_end(measure);
  Buffer text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
  _vsnwprintf(&text[0], text.size(), pszFormat, args);
  va_end(args);
  text.resize(static_cast<size_t>(std::max(length, 0)));
  // Swapped in last, so an argument that points into this string stays readable while the text is
  // made.
  m_str.swap(text);
}
#endif
