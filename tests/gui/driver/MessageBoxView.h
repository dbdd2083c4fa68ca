// A message box of another process as the driver sees it: caption, text, icon static, buttons.
#pragma once

#include <windows.h>

#include <string>

class CMessageBoxView {
 public:
  // Wine's message box: the text in static 0xFFFF, the icon in static 1088 (Windows uses 20).
  static constexpr int kTextId = 0xFFFF;
  static constexpr int kIconId = 1088;

  explicit CMessageBoxView(HWND hBox) : m_hBox(hBox) {}

  HWND Window() const { return m_hBox; }
  // A dialog with a text static is a message box (the folder browser has a tree instead).
  static bool IsMessageBox(HWND hDialog) { return ::GetDlgItem(hDialog, kTextId) != nullptr; }
  std::wstring Caption() const;
  std::wstring Text() const;
  bool HasIcon() const;
  // The push buttons' ids, in order, e.g. "1" for OK alone.
  std::string ButtonIds() const;
  void Press(int nButtonId) const;

 private:
  HWND m_hBox;
};
