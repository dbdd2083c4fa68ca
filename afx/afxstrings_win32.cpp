#include "afxstr.h"

BOOL AfxFindString(UINT nID, PCXSTR* ppText, int* pnLength) {
  // With a zero length LoadStringW hands out a pointer into the resource itself.
  PCXSTR resource = nullptr;
  int length = ::LoadStringW(::GetModuleHandleW(nullptr), nID, reinterpret_cast<LPWSTR>(&resource), 0);
  if (length <= 0) return FALSE;
  *ppText = resource;
  *pnLength = length;
  return TRUE;
}
