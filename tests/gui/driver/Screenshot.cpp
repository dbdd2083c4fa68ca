/*
 * Saves a window's area of the screen as a PNG file. SaveScreenshot forces a repaint, copies the
 * pixels with GDI, then hands the bitmap to GDI+ for encoding. GDI+ runs only for the length of
 * one call.
 */
#include "Screenshot.h"

#include "HostPath.h"
#include "WindowQuery.h"

#include <gdiplus.h>

#include <stdexcept>

namespace {

// The PNG encoder of GDI+ (image/png).
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// Ties GDI+ to a scope, so it is also shut down when a later step throws.
class CGdiPlus {
 public:
  CGdiPlus() {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&m_nToken, &input, nullptr) != Gdiplus::Ok) throw std::runtime_error("GdiplusStartup failed");
  }
  ~CGdiPlus() { Gdiplus::GdiplusShutdown(m_nToken); }

 private:
  ULONG_PTR m_nToken = 0;
};

// A copy of the screen's pixels under rect.
HBITMAP CopyScreen(const RECT& rect) {
  const int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
  HDC hScreen = ::GetDC(nullptr);
  HDC hMemory = ::CreateCompatibleDC(hScreen);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
  HGDIOBJ hOld = ::SelectObject(hMemory, hBitmap);
  // The source is the screen and not the window, so whatever covers the window is in the picture
  // too.
  BOOL bCopied = ::BitBlt(hMemory, 0, 0, cx, cy, hScreen, rect.left, rect.top, SRCCOPY);
  ::SelectObject(hMemory, hOld);
  ::DeleteDC(hMemory);
  ::ReleaseDC(nullptr, hScreen);
  if (!bCopied) {
    ::DeleteObject(hBitmap);
    throw std::runtime_error("BitBlt from the screen failed");
  }
  // The caller owns the bitmap and must delete it.
  return hBitmap;
}

std::wstring ScreenshotFolder() {
  // The result of making the folder is ignored because it usually exists already; an unusable
  // folder shows up when the file is saved.
  std::wstring strFolder = HostPathFromEnvironment("QUARVEL_SCREENSHOT_DIR");
  ::CreateDirectoryW(strFolder.c_str(), nullptr);
  return strFolder;
}

}  // namespace

std::wstring SaveScreenshot(HWND hWnd, const std::wstring& strName) {
  // Let the window finish painting before its pixels are taken.
  ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  WaitForIdleLoop(hWnd);
  const std::wstring strPath = ScreenshotFolder() + L"\\" + strName + L".png";
  // Must outlive pBitmap, which is disposed of below before this object's destructor shuts GDI+
  // down.
  CGdiPlus gdiplus;
  HBITMAP hBitmap = CopyScreen(ScreenRect(hWnd));
  Gdiplus::GpBitmap* pBitmap = nullptr;
  Gdiplus::Status status = Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(hBitmap, nullptr, &pBitmap);
  if (status == Gdiplus::Ok) {
    status = Gdiplus::DllExports::GdipSaveImageToFile(pBitmap, strPath.c_str(), &kPngEncoder, nullptr);
    Gdiplus::DllExports::GdipDisposeImage(pBitmap);
  }
  ::DeleteObject(hBitmap);
  // Thrown only after the clean-up, for a failure of either the conversion or the save.
  if (status != Gdiplus::Ok) throw std::runtime_error("could not save " + Narrow(strPath) + ", GDI+ status " + std::to_string(status));
  return strPath;
}
