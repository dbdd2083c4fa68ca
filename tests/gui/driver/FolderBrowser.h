// The shell's folder browser of another process, worked through its tree view the way a user
// picks a folder: expand, select, OK.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

class CFolderBrowser {
 public:
  static constexpr int kTreeId = 0x3741;
  static constexpr int kTitleId = 0x3742;

  explicit CFolderBrowser(HWND hDialog);

  HWND Window() const { return m_hDialog; }
  std::wstring Title() const;
  // Selects a file-system folder such as C:\quarvel-gui-1\src or Q:\ in the tree: the drive under
  // the computer item, then each folder name. False, with the reason, when an item is missing.
  bool SelectPath(const std::wstring& strPath, std::string* pstrWhy);
  void Ok() const;
  void Cancel() const;

 private:
  using CItemTest = std::function<bool(const std::wstring&)>;
  HTREEITEM Next(HTREEITEM hItem, UINT nRelation) const;
  // The first child of hParent (expanded first) whose text passes bTest; nullptr, with the texts
  // seen in *pstrSeen, when none does.
  HTREEITEM FindChild(HTREEITEM hParent, const CItemTest& bTest, std::string* pstrSeen) const;
  // The drive's item under whichever child of the Desktop holds the drives (its text is Wine's
  // and follows the language).
  HTREEITEM FindDrive(const std::wstring& strDrive, std::string* pstrWhy) const;
  std::wstring ItemText(HTREEITEM hItem) const;

  HWND m_hDialog;
  HWND m_hTree;
  DWORD m_dwProcessId = 0;
};
