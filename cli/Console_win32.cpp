/*
 * Does the console's work through Win32 handles, choosing the form of the output by where the
 * stream leads. Write passes its text to WriteText, which sends UTF-16 to a console and UTF-8
 * through WriteAll to anything else. On failure the thread's last error is kept in g_nWriteError
 * for LastWriteFailure, so it has to be fetched before another call replaces it. ReadText goes the
 * other way, from UTF-8 bytes to UTF-16 units.
 */
#include "Console.h"

#include <string>

namespace {

DWORD g_nWriteError = 0;

HANDLE StreamHandle(CConsole::Stream stream) {
  return ::GetStdHandle(stream == CConsole::STREAM_OUT ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

BOOL WriteAll(HANDLE hStream, const char* p, DWORD nLeft) {
  while (nLeft > 0) {
    DWORD nWritten = 0;
    if (!::WriteFile(hStream, p, nLeft, &nWritten, nullptr)) return FALSE;
    // A WriteFile that succeeds but takes nothing would loop for ever and leaves no error of its
    // own, so one is set for Write to pick up.
    if (nWritten == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return FALSE;
    }
    p += nWritten;
    nLeft -= nWritten;
  }
  return TRUE;
}

// A console takes UTF-16 as it is; a pipe or a file gets UTF-8, with LF line ends as on POSIX.
BOOL WriteText(CConsole::Stream stream, const CString& strText) {
  HANDLE hStream = StreamHandle(stream);
  // Empty text has to leave here, because further down an empty conversion result counts as a
  // failure.
  if (strText.IsEmpty()) return TRUE;
  if (CConsole::IsTerminal(stream)) {
    DWORD nWritten = 0;
    return ::WriteConsoleW(hStream, strText.GetString(), static_cast<DWORD>(strText.GetLength()), &nWritten,
                           nullptr);
  }
  CUtf8 bytes = AfxToUtf8(strText);
  if (bytes.empty()) return FALSE;
  return WriteAll(hStream, bytes.data(), static_cast<DWORD>(bytes.size()));
}

BOOL ReadAll(HANDLE hFile, std::basic_string<char, std::char_traits<char>, CAfxAllocator<char>>& bytes) {
  char buffer[64 * 1024];
  for (;;) {
    DWORD nRead = 0;
    // When the writer closes its end of a pipe, ReadFile fails with ERROR_BROKEN_PIPE; that is the
    // normal end of piped input, not an error.
    if (!::ReadFile(hFile, buffer, sizeof buffer, &nRead, nullptr)) return ::GetLastError() == ERROR_BROKEN_PIPE;
    if (nRead == 0) return TRUE;
    bytes.append(buffer, nRead);
  }
}

// Runs on a thread of its own that the system starts for the event; the process ends here, at
// once: nothing waits to be flushed, and the other threads may hold locks that a clean exit needs.
BOOL WINAPI OnCtrlEvent(DWORD nEvent) {
  // FALSE passes other events, such as closing the console, on to the next handler.
  if (nEvent != CTRL_C_EVENT && nEvent != CTRL_BREAK_EVENT) return FALSE;
  int nLength = CConsole::StatusLength();
  if (nLength > 0) {
    // Room for 512 spaces and a carriage return at either end. With a length of 3, the spaces take
    // places 1 to 3, the last return place 4, and 5 units are written.
    WCHAR szWipe[514];
    if (nLength > 512) nLength = 512;
    szWipe[0] = L'\r';
    for (int i = 1; i <= nLength; ++i) szWipe[i] = L' ';
    szWipe[nLength + 1] = L'\r';
    DWORD nWritten = 0;
    ::WriteConsoleW(StreamHandle(CConsole::STREAM_ERR), szWipe, static_cast<DWORD>(nLength + 2), &nWritten, nullptr);
  }
  ::TerminateProcess(::GetCurrentProcess(), 130);
  return TRUE;
}

}  // namespace

BOOL CConsole::Write(Stream stream, const CString& strText) {
  if (WriteText(stream, strText)) return TRUE;
  g_nWriteError = ::GetLastError();
  return FALSE;
}

CString CConsole::LastWriteFailure() { return ErrorText(g_nWriteError); }

CString CConsole::ErrorText(LONGLONG lError) {
  WCHAR szReason[256];
  DWORD dwError = static_cast<DWORD>(lError);
  // The system's text may hold inserts such as %1; with no arguments to fill them, they must be
  // left as they stand. The line break that ends such a text is cut off below.
  DWORD nLength = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   dwError, 0, szReason, 256, nullptr);
  while (nLength > 0 && (szReason[nLength - 1] == L'\r' || szReason[nLength - 1] == L'\n')) --nLength;
  // A code the system has no text for is still shown by its number, as in "error 12345".
  if (nLength == 0) return _T("error ") + CString(std::to_wstring(dwError).c_str());
  return CString(szReason, static_cast<int>(nLength));
}

BOOL CConsole::IsTerminal(Stream stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(StreamHandle(stream), &mode) ? TRUE : FALSE;
}

int CConsole::TerminalWidth() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(StreamHandle(STREAM_ERR), &info)) return 0;
  // Both edges belong to the window, hence the 1: Left 0 and Right 119 make 120 columns.
  return info.srWindow.Right - info.srWindow.Left + 1;
}

void CConsole::EndOnInterrupt() { ::SetConsoleCtrlHandler(OnCtrlEvent, TRUE); }

int wmain(int argc, wchar_t** argv) { return ConsoleMain(CStringVector(argv + 1, argv + argc)); }

BOOL CConsole::ReadText(const CString& strSource, CString& strText, LONGLONG* plError) {
  BOOL bStdin = strSource == _T("-");
  HANDLE hFile = bStdin ? ::GetStdHandle(STD_INPUT_HANDLE)
                        : ::CreateFileW(strSource, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
  // The two calls fail differently: CreateFileW gives INVALID_HANDLE_VALUE, while GetStdHandle may
  // also give null when the process has no standard input.
  if (hFile == INVALID_HANDLE_VALUE || hFile == nullptr) {
    *plError = ::GetLastError();
    return FALSE;
  }
  std::basic_string<char, std::char_traits<char>, CAfxAllocator<char>> bytes;
  BOOL bRead = ReadAll(hFile, bytes);
  *plError = bRead ? 0 : ::GetLastError();
  // Closed only after the error was fetched, and only if opened here: standard input belongs to
  // the process.
  if (!bStdin) ::CloseHandle(hFile);
  if (!bRead) return FALSE;
  // The first call only measures, the second fills. The length is passed, so no terminator is
  // counted, and empty input gives 0 units and skips the second call.
  int nUnits = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::basic_string<XCHAR, std::char_traits<XCHAR>, CAfxAllocator<XCHAR>> units(static_cast<size_t>(nUnits), 0);
  if (nUnits > 0) ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &units[0], nUnits);
  strText = CString(units.data(), nUnits);
  return TRUE;
}
