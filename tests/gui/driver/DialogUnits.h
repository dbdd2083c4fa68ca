// Dialog units of the template font "MS Shell Dlg", 8 points, in this prefix. The base units come
// from MapDialogRect on a hidden dialog of our own with that font: GetDialogBaseUnits speaks of the
// system font, not of a dialog's, and MapDialogRect works only on a dialog of one's own process.
#pragma once

#include <windows.h>

#include <optional>

struct CDialogRect {
  int x, y, cx, cy;
  bool operator==(const CDialogRect& other) const {
    return x == other.x && y == other.y && cx == other.cx && cy == other.cy;
  }
};

class CDialogUnits {
 public:
  CDialogUnits();

  // What the dialog manager makes of a template's x, y, cx and cy: each mapped on its own.
  RECT ToPixels(const CDialogRect& rect) const;
  // The dialog rectangle whose pixels are exactly these, if there is one.
  std::optional<CDialogRect> ToDialogUnits(const RECT& rect) const;

 private:
  int m_nBaseX = 0;
  int m_nBaseY = 0;
};
