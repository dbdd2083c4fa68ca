/*
 * Asks Windows for the message, trims its closing line break and falls back to the number.
 */
#include "afxerror.h"

#include <windows.h>

#include <string>

CString AfxErrorText(LONGLONG lOsError) {
  WCHAR szReason[256];
  DWORD dwError = static_cast<DWORD>(lOsError);
  DWORD nLength = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   dwError, 0, szReason, 256, nullptr);
  while (nLength > 0 && (szReason[nLength - 1] == L'\r' || szReason[nLength - 1] == L'\n')) --nLength;
  // A code without a system text, say 99999, reads "error 99999".
  if (nLength == 0) return _T("error ") + CString(std::to_wstring(dwError).c_str());
  return CString(szReason, static_cast<int>(nLength));
}
