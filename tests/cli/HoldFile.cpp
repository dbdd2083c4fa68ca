// Holds a file open without sharing, as another Windows program does, until its standard input
// ends: the command-line tests under Wine run it beside the counter, in the same Wine server.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  HANDLE hFile = ::CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return 1;
  DWORD nDone = 0;
  if (!::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "held\n", 5, &nDone, nullptr)) return 1;
  char buf[64];
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buf, sizeof buf, &nDone, nullptr) && nDone > 0) {
  }
  ::CloseHandle(hFile);
  return 0;
}
