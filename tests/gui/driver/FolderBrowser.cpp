/*
 * Works the tree view of a dialog in another process through window messages that carry a time
 * limit. SelectPath splits the path, finds the drive's item and walks down one folder name at a
 * time, expanding each level before comparing its texts. Item handles belong to the other process
 * and travel through messages unchanged, while item texts need memory over there, which ItemText
 * borrows for each call. Ok and Cancel only post a click, so a caller that needs the dialog gone
 * has to wait for that itself.
 */
#include "FolderBrowser.h"

#include "RemoteBuffer.h"
#include "Wait.h"
#include "WindowQuery.h"


#include <sstream>

namespace {

// A call that times out leaves the initial 0, which callers read as a null item or as FALSE.
LRESULT Send(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR nResult = 0;
  ::SendMessageTimeoutW(hWnd, nMessage, wParam, lParam, SMTO_ABORTIFHUNG, kWaitMs, &nResult);
  return static_cast<LRESULT>(nResult);
}

// Empty parts are dropped, so "Q:\" gives only "Q:" and "C:\a\b" gives "C:", "a" and "b".
std::vector<std::wstring> SplitPath(const std::wstring& strPath) {
  std::vector<std::wstring> parts;
  std::wstringstream stream(strPath);
  for (std::wstring strPart; std::getline(stream, strPart, L'\\');)
    if (!strPart.empty()) parts.push_back(strPart);
  return parts;
}

}  // namespace

CFolderBrowser::CFolderBrowser(HWND hDialog) : m_hDialog(hDialog), m_hTree(::GetDlgItem(hDialog, kTreeId)) {
  ::GetWindowThreadProcessId(hDialog, &m_dwProcessId);
}

std::wstring CFolderBrowser::Title() const { return WindowText(::GetDlgItem(m_hDialog, kTitleId)); }

HTREEITEM CFolderBrowser::Next(HTREEITEM hItem, UINT nRelation) const {
  return reinterpret_cast<HTREEITEM>(Send(m_hTree, TVM_GETNEXTITEM, nRelation, reinterpret_cast<LPARAM>(hItem)));
}

std::wstring CFolderBrowser::ItemText(HTREEITEM hItem) const {
  constexpr int kChars = 260;
  // One remote block holds the TVITEMW and, right behind it, the text. The tree view writes
  // through pszText in its own process, so that pointer must be a remote address.
  CRemoteBuffer remote(m_dwProcessId, sizeof(TVITEMW) + kChars * sizeof(wchar_t));
  TVITEMW item{};
  item.mask = TVIF_TEXT | TVIF_HANDLE;
  item.hItem = hItem;
  item.pszText = static_cast<wchar_t*>(remote.At(sizeof(TVITEMW)));
  item.cchTextMax = kChars;
  remote.Write(0, &item, sizeof item);
  const wchar_t szNothing = L'\0';
  remote.Write(sizeof(TVITEMW), &szNothing, sizeof szNothing);
  if (!Send(m_hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.At()))) return L"";
  wchar_t szText[kChars];
  remote.Read(sizeof(TVITEMW), szText, sizeof szText);
  // Ends the string by force, even if all 260 characters were filled.
  szText[kChars - 1] = L'\0';
  return szText;
}

HTREEITEM CFolderBrowser::FindChild(HTREEITEM hParent, const CItemTest& bTest, std::string* pstrSeen) const {
  // The expansion comes first because the shell's tree may add a folder's children only when it is
  // expanded.
  Send(m_hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hParent));
  for (HTREEITEM hChild = Next(hParent, TVGN_CHILD); hChild != nullptr; hChild = Next(hChild, TVGN_NEXT)) {
    std::wstring strText = ItemText(hChild);
    if (bTest(strText)) return hChild;
    *pstrSeen += " \"" + Narrow(strText) + "\"";
  }
  return nullptr;
}

HTREEITEM CFolderBrowser::FindDrive(const std::wstring& strDrive, std::string* pstrWhy) const {
  // The drive item reads " (C:)" in Wine, "Label (C:)" elsewhere.
  const std::wstring strTail = L"(" + strDrive + L")";
  // For "C:" the tail is "(C:)". The size check comes first because the subtraction would wrap
  // around on a shorter text.
  auto bDrive = [&strTail](const std::wstring& str) {
    return str.size() >= strTail.size() && str.compare(str.size() - strTail.size(), strTail.size(), strTail) == 0;
  };
  const HTREEITEM hDesktop = Next(nullptr, TVGN_ROOT);
  for (HTREEITEM hPlace = Next(hDesktop, TVGN_CHILD); hPlace != nullptr; hPlace = Next(hPlace, TVGN_NEXT)) {
    std::string strSeen;
    if (HTREEITEM hDrive = FindChild(hPlace, bDrive, &strSeen)) return hDrive;
  }
  *pstrWhy = "no item for the drive " + Narrow(strDrive) + " under the Desktop's children";
  return nullptr;
}

bool CFolderBrowser::SelectPath(const std::wstring& strPath, std::string* pstrWhy) {
  std::vector<std::wstring> parts = SplitPath(strPath);
  if (parts.empty()) {
    *pstrWhy = "no path";
    return false;
  }
  HTREEITEM hItem = FindDrive(parts[0], pstrWhy);
  // Part 0 was the drive, so the walk starts at 1. Names must match exactly, case included, and
  // the first miss ends the loop with its reason already written.
  for (size_t i = 1; hItem != nullptr && i < parts.size(); ++i) {
    std::string strSeen;
    hItem = FindChild(hItem, [&](const std::wstring& str) { return str == parts[i]; }, &strSeen);
    if (hItem == nullptr) *pstrWhy = "no item \"" + Narrow(parts[i]) + "\" among" + strSeen;
  }
  if (hItem == nullptr) return false;
  Send(m_hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hItem));
  // Reads the caret back, since a sent selection alone does not prove that the tree took it.
  if (Next(nullptr, TVGN_CARET) != hItem) {
    *pstrWhy = "the tree did not take the selection";
    return false;
  }
  return true;
}

// Posted, not sent, so the driver does not block while the click's handler runs.
void CFolderBrowser::Ok() const { ::PostMessageW(::GetDlgItem(m_hDialog, IDOK), BM_CLICK, 0, 0); }

void CFolderBrowser::Cancel() const { ::PostMessageW(::GetDlgItem(m_hDialog, IDCANCEL), BM_CLICK, 0, 0); }
