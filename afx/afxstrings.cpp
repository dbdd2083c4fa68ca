/*
 * Copies a table string by its length; a missing one leaves the old text.
 */
#include "afxstr.h"

BOOL CString::LoadString(UINT nID) {
  PCXSTR text = nullptr;
  int length = 0;
  if (!AfxFindString(nID, &text, &length)) return FALSE;
  m_str.assign(text, static_cast<size_t>(length));
  return TRUE;
}
