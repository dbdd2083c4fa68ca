/*
 * Measures the font's base units once, on a probe dialog, then converts rectangles with MulDiv,
 * which rounds to the nearest integer. The way back searches for integers that map to exactly the
 * given pixels.
 */
#include "DialogUnits.h"

#include <stdexcept>
#include <vector>

namespace {

INT_PTR CALLBACK IgnoreMessages(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The do-while form also appends the terminating null that the template needs.
void Append(std::vector<WORD>& words, const wchar_t* psz) {
  do words.push_back(*psz); while (*psz++ != L'\0');
}

// An extended template with no controls and the main dialog's font.
std::vector<WORD> ShellFontTemplate() {
  // Without WS_VISIBLE the probe stays hidden; DS_SETFONT announces the font data after the title.
  const DWORD dwStyle = WS_POPUP | DS_SETFONT | DS_FIXEDSYS;
  std::vector<WORD> words = {1, 0xFFFF, 0, 0, 0, 0, LOWORD(dwStyle), HIWORD(dwStyle), 0, 0, 0, 100, 100,
                             0, 0, 0, 8, 0, 0x0100};  // ..., no menu, no class, no title, 8 pt, weight 0, not italic, charset 1
  Append(words, L"MS Shell Dlg");
  return words;
}

// The integer c for which MulDiv(c, nBase, nDiv) == nPixels, if there is one.
std::optional<int> Inverse(int nPixels, int nBase, int nDiv) {
  // Rounding can put the guess off by one, so its neighbours are tried too. With nBase 6 and nDiv
  // 4, 5 pixels give 3, but 4 pixels give nothing: 2 maps to 3 and 3 maps to 5.
  const int nGuess = ::MulDiv(nPixels, nDiv, nBase);
  for (int c = nGuess - 1; c <= nGuess + 1; ++c)
    if (::MulDiv(c, nBase, nDiv) == nPixels) return c;
  return std::nullopt;
}

}  // namespace

CDialogUnits::CDialogUnits() {
  std::vector<WORD> words = ShellFontTemplate();
  HWND hProbe = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                             nullptr, IgnoreMessages, 0);
  if (hProbe == nullptr) throw std::runtime_error("could not create the probe dialog");
  // Four horizontal and eight vertical dialog units make one base unit each, so the mapped corner
  // is the base units themselves.
  RECT rect{0, 0, 4, 8};
  ::MapDialogRect(hProbe, &rect);
  ::DestroyWindow(hProbe);
  m_nBaseX = rect.right;
  m_nBaseY = rect.bottom;
}

RECT CDialogUnits::ToPixels(const CDialogRect& rect) const {
  // Size is rounded apart from position: with base 6, x 1 and cx 1 end at 2 + 2 = 4, while mapping
  // the edge 2 directly would give 3.
  const int x = ::MulDiv(rect.x, m_nBaseX, 4), y = ::MulDiv(rect.y, m_nBaseY, 8);
  return RECT{x, y, x + ::MulDiv(rect.cx, m_nBaseX, 4), y + ::MulDiv(rect.cy, m_nBaseY, 8)};
}

std::optional<CDialogRect> CDialogUnits::ToDialogUnits(const RECT& rect) const {
  auto x = Inverse(rect.left, m_nBaseX, 4), y = Inverse(rect.top, m_nBaseY, 8);
  auto cx = Inverse(rect.right - rect.left, m_nBaseX, 4), cy = Inverse(rect.bottom - rect.top, m_nBaseY, 8);
  if (!x || !y || !cx || !cy) return std::nullopt;
  return CDialogRect{*x, *y, *cx, *cy};
}
