// Without resources the framework's strings are built in, from the list the .rc is made of too.
#include "afxres.h"
#include "afxstr.h"

BOOL AfxFindString(UINT nID, PCXSTR* ppText, int* pnLength) {
  switch (nID) {
#define AFX_STRING_CASE(id, text)                                       \
  case id:                                                              \
    *ppText = _T(text);                                                 \
    *pnLength = static_cast<int>(sizeof(_T(text)) / sizeof(XCHAR)) - 1; \
    return TRUE;
    AFX_STRING_LIST(AFX_STRING_CASE)
#undef AFX_STRING_CASE
  }
  return FALSE;
}
