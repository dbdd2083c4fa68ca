// Without resources the framework's strings are built in, from the same list the .rc files use.
#include "afxres.h"
#include "afxstr.h"

BOOL CString::LoadString(UINT nID) {
  switch (nID) {
#define AFX_STRING_CASE(id, text) \
  case id:                        \
    *this = _T(text);             \
    return TRUE;
    AFX_STRING_LIST(AFX_STRING_CASE)
#undef AFX_STRING_CASE
  }
  return FALSE;
}
