// Reading another process's windows from outside: texts, classes, styles, rectangles, focus.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The one visible top-level dialog of the process owned by hOwner (nullptr: with no owner);
// nullptr while there is none. Waits up to the driver's timeout when bWait is set.
HWND DialogOwnedBy(DWORD dwProcessId, HWND hOwner, bool bWait = true);

// WM_GETTEXT, which the window system marshals between processes.
std::wstring WindowText(HWND hWnd);
std::wstring ClassName(HWND hWnd);
DWORD Style(HWND hWnd);
DWORD ExStyle(HWND hWnd);
int ControlId(HWND hWnd);
// The child windows of hParent in Z order, which for a dialog is the template's order.
std::vector<HWND> Children(HWND hParent);
// hChild's window rectangle in the client coordinates of its parent.
RECT RectInParent(HWND hChild);
RECT ClientRect(HWND hWnd);
RECT ScreenRect(HWND hWnd);
// The window with the keyboard focus in the thread that owns hWnd.
HWND FocusOfThread(HWND hWnd);
// Returns once the thread that owns hWnd has taken a sent message, that is once it waits in a
// message loop again; false if it did not within the timeout.
bool WaitForIdleLoop(HWND hWnd);

// Posts what a key press makes of Enter, Esc, Tab or F1 to the window with the focus; the
// dialog manager of the target's modal loop acts on it as on a real key.
void PressKey(HWND hTarget, UINT nVirtualKey);

// A UTF-8 copy for test messages.
std::string Narrow(const std::wstring& str);
