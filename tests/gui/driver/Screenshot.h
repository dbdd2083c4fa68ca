// Pictures of what the window system shows, for people to look at: which icon a message box
// carries, whether Korean text renders, the layout.
#pragma once

#include <windows.h>

#include <string>

// The folder for pictures, from QUARVEL_SCREENSHOT_DIR (a host path); made when missing.
std::wstring ScreenshotFolder();
// Saves the screen area of hWnd (frame included) as strName.png in the screenshot folder;
// returns the file's path, or throws std::runtime_error.
std::wstring SaveScreenshot(HWND hWnd, const std::wstring& strName);
