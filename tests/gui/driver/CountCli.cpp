/*
 * Turns ticked boxes and a folder into a command line, and runs the counter with its standard
 * output going into a pipe. The output is read to its end, stripped of trailing line ends and
 * decoded from UTF-8.
 */
#include "CountCli.h"

#include "ChildProcess.h"
#include "HostPath.h"
#include "Wait.h"

#include <stdexcept>

std::wstring CountArguments(const std::set<int>& boxes, const std::wstring& strFolder) {
  static const wchar_t* const kExtensions[] = {L"c", L"cpp", L"h", L"java", L"cs", L"py"};
  std::wstring strExtensions;
  for (int i = 0; i < 6; ++i) {
    // Box 1001 + i selects kExtensions[i], so boxes 1001 and 1003 give "--ext c,h ".
    if (boxes.count(1001 + i) == 0) continue;
    if (!strExtensions.empty()) strExtensions += L",";
    strExtensions += kExtensions[i];
  }
  std::wstring strArgs;
  if (!strExtensions.empty()) strArgs += L"--ext " + strExtensions + L" ";
  if (boxes.count(1007)) strArgs += L"--all ";
  if (boxes.count(1008)) strArgs += L"-r ";
  // Backslashes before the closing quote are doubled, or the quote would be taken literally.
  std::wstring strQuoted = strFolder;
  for (size_t n = strFolder.size(); n > 0 && strFolder[n - 1] == L'\\'; --n) strQuoted += L'\\';
  return strArgs + L"\"" + strQuoted + L"\"";
}

std::wstring RunQuarvelCount(const std::wstring& strArgs) {
  // Both pipe ends start out inheritable; the read end is then withdrawn so that the child gets
  // only the write end.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE hRead = nullptr, hWrite = nullptr;
  if (!::CreatePipe(&hRead, &hWrite, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
  ::SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
  std::string strOut;
  {
    // Our copy of the write end is closed once the child has its own, or the read loop would never
    // see the pipe end.
    CChildProcess counter(HostPathFromEnvironment("QUARVEL_COUNT_EXE"), strArgs, hWrite);
    ::CloseHandle(hWrite);
    char buf[512];
    // Reading comes before waiting, because a child facing a full pipe could not exit.
    for (DWORD nRead = 0; ::ReadFile(hRead, buf, sizeof buf, &nRead, nullptr) && nRead > 0;) strOut.append(buf, nRead);
    ::CloseHandle(hRead);
    if (!counter.WaitForExit(kWaitMs)) throw std::runtime_error("quarvel-count did not end");
  }
  while (!strOut.empty() && (strOut.back() == '\n' || strOut.back() == '\r')) strOut.pop_back();
  // The first call only measures; empty output gives 0 and an empty string.
  int nChars = ::MultiByteToWideChar(CP_UTF8, 0, strOut.data(), static_cast<int>(strOut.size()), nullptr, 0);
  std::wstring strText(static_cast<size_t>(nChars), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, strOut.data(), static_cast<int>(strOut.size()), &strText[0], nChars);
  return strText;
}
