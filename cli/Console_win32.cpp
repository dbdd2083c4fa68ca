#include "Console.h"

namespace {

HANDLE StreamHandle(CConsole::Stream stream) {
  return ::GetStdHandle(stream == CConsole::STREAM_OUT ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

BOOL WriteAll(HANDLE hStream, const char* p, DWORD nLeft) {
  while (nLeft > 0) {
    DWORD nWritten = 0;
    if (!::WriteFile(hStream, p, nLeft, &nWritten, nullptr) || nWritten == 0) return FALSE;
    p += nWritten;
    nLeft -= nWritten;
  }
  return TRUE;
}

}  // namespace

// A console takes UTF-16 as it is; a pipe or a file gets UTF-8, with LF line ends as on POSIX.
BOOL CConsole::Write(Stream stream, const CString& strText) {
  HANDLE hStream = StreamHandle(stream);
  if (strText.IsEmpty()) return TRUE;
  if (IsTerminal(stream)) {
    DWORD nWritten = 0;
    return ::WriteConsoleW(hStream, strText.GetString(), static_cast<DWORD>(strText.GetLength()), &nWritten,
                           nullptr);
  }
  int nBytes = ::WideCharToMultiByte(CP_UTF8, 0, strText.GetString(), strText.GetLength(), nullptr, 0, nullptr,
                                     nullptr);
  if (nBytes <= 0) return FALSE;
  std::basic_string<char, std::char_traits<char>, CAfxAllocator<char>> bytes(static_cast<size_t>(nBytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, strText.GetString(), strText.GetLength(), &bytes[0], nBytes, nullptr,
                        nullptr);
  return WriteAll(hStream, bytes.data(), static_cast<DWORD>(nBytes));
}

BOOL CConsole::IsTerminal(Stream stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(StreamHandle(stream), &mode) ? TRUE : FALSE;
}
