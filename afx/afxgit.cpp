/*
 * Spells object ids as text and raises git failures as exceptions allocated on the heap.
 */
#include "afxgit.h"

#include <new>

CString CGitId::Hex() const {
  static const char DIGITS[] = "0123456789abcdef";
  CString strHex;
  for (unsigned char b : m_ab) {
    // The high four bits go first: byte 0x3f gives '3', then 'f'.
    strHex += static_cast<XCHAR>(DIGITS[b >> 4]);
    strHex += static_cast<XCHAR>(DIGITS[b & 15]);
  }
  return strHex;
}

BOOL CGitException::GetErrorMessage(PXSTR pszError, UINT nMaxError, UINT*) const {
  AfxCopyErrorText(m_strText, pszError, nMaxError);
  return TRUE;
}

void AfxThrowGitException(const CString& strText, BOOL bUsage) {
  CGitException* e = new (std::nothrow) CGitException(strText, bUsage);
  if (e == nullptr) AfxThrowMemoryException();
  throw e;
}
