/*
 * Turns UTF-8 host paths, given directly or through an environment variable, into wide Windows
 * paths.
 */
#include "HostPath.h"

#include <windows.h>

#include <cstdlib>
#include <stdexcept>

std::wstring FromHostPath(const std::string& strHostPath) {
  int nChars = ::MultiByteToWideChar(CP_UTF8, 0, strHostPath.data(), static_cast<int>(strHostPath.size()), nullptr, 0);
  std::wstring strPath(static_cast<size_t>(nChars), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, strHostPath.data(), static_cast<int>(strHostPath.size()), &strPath[0], nChars);
  // "/work/a" becomes "Z:\work\a"; a value without a leading slash, such as "Q:", keeps its form.
  if (strPath.empty() || strPath[0] != L'/') return strPath;
  for (wchar_t& ch : strPath)
    if (ch == L'/') ch = L'\\';
  return L"Z:" + strPath;
}

std::wstring HostPathFromEnvironment(const char* pszName) {
  const char* pszValue = std::getenv(pszName);
  if (pszValue == nullptr || *pszValue == '\0') throw std::runtime_error(std::string(pszName) + " is not set");
  return FromHostPath(pszValue);
}
