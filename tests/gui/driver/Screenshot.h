// Pictures of what the window system shows, for people to look at: which icon a message box
// carries, whether Korean text renders, the layout.
#pragma once

#include <windows.h>

#include <string>

// Saves the screen area of hWnd (frame included) as strName.png in the folder that
// QUARVEL_SCREENSHOT_DIR names (a host path; made when missing); returns the file's path, or
// throws std::runtime_error.
std::wstring SaveScreenshot(HWND hWnd, const std::wstring& strName);
