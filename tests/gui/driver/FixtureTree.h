// A folder tree with files of known line counts, made for one test and removed after it.
#pragma once

#include <filesystem>
#include <string>

class CFixtureTree {
 public:
  // A fresh folder named after the process under strParent (C:\ by default, so the browser
  // reaches it in two steps); with bUseParent the folder strParent itself (a drive root).
  explicit CFixtureTree(const std::wstring& strParent = L"C:\\", bool bUseParent = false);
  ~CFixtureTree();
  CFixtureTree(const CFixtureTree&) = delete;
  CFixtureTree& operator=(const CFixtureTree&) = delete;

  std::wstring Folder() const { return m_root.wstring(); }
  // A file of nLines lines ended by CR LF, which adds nLines + 1; strRelative is written with '/'.
  void AddFile(const std::string& strRelative, int nLines) const;
  // A file of nBytes line feeds alone, which adds nBytes + 1.
  void AddLineFeeds(const std::string& strRelative, size_t nBytes) const;
  // One more name for the file strTarget (a hard link), in the same folder tree.
  void AddHardLink(const std::string& strRelative, const std::string& strTarget) const;
  void AddFolder(const std::string& strRelative) const;
  // Removes everything inside the tree's folder.
  void Clear() const;

 private:
  std::filesystem::path m_root;
  bool m_bOwnsRoot;
};
