// CString in test messages: UTF-8, and GoogleTest prints both sides of EXPECT_EQ with it.
#pragma once

#include "afxpath.h"

#include <ostream>
#include <string>

// UTF-8, for messages and for comparing with expected texts.
inline std::string Narrow(const CString& str) {
#ifdef _WIN32
  int nBytes = ::WideCharToMultiByte(CP_UTF8, 0, str, str.GetLength(), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(nBytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, str, str.GetLength(), &bytes[0], nBytes, nullptr, nullptr);
  return bytes;
#else
  CNativePath bytes = AfxPathToNative(str);
  return std::string(bytes.data(), bytes.size());
#endif
}

inline void PrintTo(const CString& str, std::ostream* os) { *os << '"' << Narrow(str) << '"'; }
