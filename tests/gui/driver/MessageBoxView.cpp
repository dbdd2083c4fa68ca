/*
 * Reads a message box's parts by control id at each call and stores only the window handle, so the
 * box must still be open.
 */
#include "MessageBoxView.h"

#include "WindowQuery.h"

std::wstring CMessageBoxView::Caption() const { return WindowText(m_hBox); }

std::wstring CMessageBoxView::Text() const { return WindowText(::GetDlgItem(m_hBox, kTextId)); }

bool CMessageBoxView::HasIcon() const {
  HWND hIcon = ::GetDlgItem(m_hBox, kIconId);
  // SS_ICON is one value of the type field, not a flag of its own, hence the mask.
  return hIcon != nullptr && ::IsWindowVisible(hIcon) && (Style(hIcon) & SS_TYPEMASK) == SS_ICON;
}

std::string CMessageBoxView::ButtonIds() const {
  std::string strIds;
  for (HWND hChild : Children(m_hBox)) {
    if (ClassName(hChild) != L"Button" || !::IsWindowVisible(hChild)) continue;
    if (!strIds.empty()) strIds += ",";
    strIds += std::to_string(ControlId(hChild));
  }
  return strIds;
}

void CMessageBoxView::Press(int nButtonId) const { ::PostMessageW(::GetDlgItem(m_hBox, nButtonId), BM_CLICK, 0, 0); }
