/*
 * Finds another process's dialogs and reads or prods its windows from outside. The dialog search
 * enumerates top-level windows, keeps the visible dialogs of one process and picks by owner, once
 * or repeatedly until the timeout. Calls that need an answer from the other thread carry a time
 * limit, so a stuck program cannot hold the driver forever.
 */
#include "WindowQuery.h"

#include "Wait.h"

namespace {

struct CProcessFilter {
  DWORD dwProcessId;
  std::vector<HWND> dialogs;
};

// Called by EnumWindows for each top-level window, with the filter passed in lParam; returning
// TRUE keeps the enumeration going.
BOOL CALLBACK CollectDialog(HWND hWnd, LPARAM lParam) {
  auto* pFilter = reinterpret_cast<CProcessFilter*>(lParam);
  DWORD dwProcessId = 0;
  ::GetWindowThreadProcessId(hWnd, &dwProcessId);
  if (dwProcessId == pFilter->dwProcessId && ::IsWindowVisible(hWnd) && ClassName(hWnd) == L"#32770")
    pFilter->dialogs.push_back(hWnd);
  return TRUE;
}

// The visible top-level dialogs (#32770) of a process, in Z order.
std::vector<HWND> DialogsOfProcess(DWORD dwProcessId) {
  CProcessFilter filter{dwProcessId, {}};
  ::EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&filter));
  return filter.dialogs;
}

HWND FindOwnedDialog(DWORD dwProcessId, HWND hOwner) {
  // The list is in Z order, so the topmost match wins.
  for (HWND hDialog : DialogsOfProcess(dwProcessId))
    if (::GetWindow(hDialog, GW_OWNER) == hOwner) return hDialog;
  return nullptr;
}

}  // namespace

HWND DialogOwnedBy(DWORD dwProcessId, HWND hOwner, bool bWait) {
  HWND hFound = nullptr;
  // The test also stores what it found, so hFound holds the last search's result and is null after
  // a timeout.
  auto bFound = [&] { return (hFound = FindOwnedDialog(dwProcessId, hOwner)) != nullptr; };
  if (bWait) WaitUntil(bFound); else bFound();
  return hFound;
}

std::wstring WindowText(HWND hWnd) {
  DWORD_PTR nLength = 0;
  if (!::SendMessageTimeoutW(hWnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kWaitMs, &nLength)) return L"<no answer>";
  // WM_GETTEXT counts the ending null in its buffer size but not in its result: "Quarvel" needs 8
  // characters and returns 7, to which the string is then cut.
  std::wstring strText(nLength + 1, L'\0');
  DWORD_PTR nCopied = 0;
  ::SendMessageTimeoutW(hWnd, WM_GETTEXT, strText.size(), reinterpret_cast<LPARAM>(&strText[0]),
                        SMTO_ABORTIFHUNG, kWaitMs, &nCopied);
  strText.resize(nCopied);
  return strText;
}

std::wstring ClassName(HWND hWnd) {
  wchar_t szName[256];
  int nLength = ::GetClassNameW(hWnd, szName, 256);
  return std::wstring(szName, nLength > 0 ? nLength : 0);
}

DWORD Style(HWND hWnd) { return static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE)); }
DWORD ExStyle(HWND hWnd) { return static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_EXSTYLE)); }
int ControlId(HWND hWnd) { return static_cast<int>(::GetWindowLongW(hWnd, GWL_ID)); }

std::vector<HWND> Children(HWND hParent) {
  std::vector<HWND> children;
  for (HWND hChild = ::GetWindow(hParent, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    children.push_back(hChild);
  return children;
}

RECT RectInParent(HWND hChild) {
  // The rectangle is mapped as two points, its top left and bottom right corners.
  RECT rect = ScreenRect(hChild);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hChild), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT ClientRect(HWND hWnd) {
  RECT rect{};
  ::GetClientRect(hWnd, &rect);
  return rect;
}

RECT ScreenRect(HWND hWnd) {
  RECT rect{};
  ::GetWindowRect(hWnd, &rect);
  return rect;
}

HWND FocusOfThread(HWND hWnd) {
  GUITHREADINFO info{};
  // GetGUIThreadInfo fails unless the size is set first.
  info.cbSize = sizeof info;
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(hWnd, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

bool WaitForIdleLoop(HWND hWnd) {
  DWORD_PTR nResult = 0;
  // WM_NULL does nothing in the receiver, so a reply shows only that its thread is taking
  // messages. SMTO_NORMAL waits out the whole time even if the system considers the thread hung.
  return ::SendMessageTimeoutW(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, &nResult) != 0;
}

void PressKey(HWND hTarget, UINT nVirtualKey) {
  // The scan code sits in bits 16 to 23 above a repeat count of 1. Enter, with scan code 0x1C,
  // gives 0x001C0001 for the press; the release adds bits 30 and 31 (was down, now going up) and
  // gives 0xC01C0001.
  const LPARAM nScan = static_cast<LPARAM>(::MapVirtualKeyW(nVirtualKey, MAPVK_VK_TO_VSC)) << 16;
  ::PostMessageW(hTarget, WM_KEYDOWN, nVirtualKey, 1 | nScan);
  ::PostMessageW(hTarget, WM_KEYUP, nVirtualKey, 1 | nScan | (1u << 30) | (1u << 31));
}

std::string Narrow(const std::wstring& str) {
  // With an explicit length no ending null is counted, so nBytes is exactly the size of the text.
  int nBytes = ::WideCharToMultiByte(CP_UTF8, 0, str.data(), static_cast<int>(str.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(nBytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, str.data(), static_cast<int>(str.size()), &bytes[0], nBytes, nullptr, nullptr);
  return bytes;
}
