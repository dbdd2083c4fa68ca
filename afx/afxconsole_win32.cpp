#include "afxconsole.h"

#include <windows.h>

namespace {

AFX_COLUMNS_FN g_pfnInterruptColumns = nullptr;

HANDLE StreamHandle(AFX_STD_STREAM stream) {
  return ::GetStdHandle(stream == AFX_STDOUT ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

BOOL WriteAll(HANDLE hStream, const char* p, DWORD nLeft) {
  while (nLeft > 0) {
    DWORD nWritten = 0;
    if (!::WriteFile(hStream, p, nLeft, &nWritten, nullptr)) return FALSE;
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
BOOL WriteText(AFX_STD_STREAM stream, const CString& strText) {
  HANDLE hStream = StreamHandle(stream);
  if (strText.IsEmpty()) return TRUE;
  if (AfxIsConsole(stream)) {
    DWORD nWritten = 0;
    return ::WriteConsoleW(hStream, strText.GetString(), static_cast<DWORD>(strText.GetLength()), &nWritten,
                           nullptr);
  }
  CUtf8 bytes = AfxToUtf8(strText);
  if (bytes.empty()) return FALSE;
  return WriteAll(hStream, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// Runs on a thread of its own that the system starts for the event; the process ends here, at
// once: nothing waits to be flushed, and the other threads may hold locks that a clean exit needs.
BOOL WINAPI OnCtrlEvent(DWORD nEvent) {
  if (nEvent != CTRL_C_EVENT && nEvent != CTRL_BREAK_EVENT) return FALSE;
  int nColumns = g_pfnInterruptColumns();
  if (nColumns > 0) {
    WCHAR szWipe[514];
    if (nColumns > 512) nColumns = 512;
    szWipe[0] = L'\r';
    for (int i = 1; i <= nColumns; ++i) szWipe[i] = L' ';
    szWipe[nColumns + 1] = L'\r';
    DWORD nWritten = 0;
    ::WriteConsoleW(StreamHandle(AFX_STDERR), szWipe, static_cast<DWORD>(nColumns + 2), &nWritten, nullptr);
  }
  ::TerminateProcess(::GetCurrentProcess(), 130);
  return TRUE;
}

}  // namespace

BOOL AfxWriteStdStream(AFX_STD_STREAM stream, const CString& strText, LONGLONG* pOsError) {
  if (WriteText(stream, strText)) return TRUE;
  *pOsError = ::GetLastError();
  return FALSE;
}

BOOL AfxIsConsole(AFX_STD_STREAM stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(StreamHandle(stream), &mode) ? TRUE : FALSE;
}

int AfxConsoleColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(StreamHandle(AFX_STDERR), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

void AfxEndOnInterrupt(AFX_COLUMNS_FN pfnColumns) {
  g_pfnInterruptColumns = pfnColumns;
  ::SetConsoleCtrlHandler(OnCtrlEvent, TRUE);
}
