// Real folders and files for the tests, in a fresh folder under the system's temporary folder.
#pragma once

#include "CStringPrint.h"
#include "afxpath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

inline CString ToCString(const fs::path& path) {
#ifdef _WIN32
  return CString(path.wstring().c_str());
#else
  return AfxPathFromNative(path.native().data(), path.native().size());
#endif
}

// n lines of text: a file that adds n + 1.
inline std::string Lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "line\r\n";
  return text;
}

// Makes a folder the current one while the object lives.
class CCurrentFolder {
 public:
  explicit CCurrentFolder(const fs::path& folder) : m_previous(fs::current_path()) { fs::current_path(folder); }
  ~CCurrentFolder() {
    std::error_code error;
    fs::current_path(m_previous, error);
    if (error) ADD_FAILURE() << "could not go back to " << m_previous << ": " << error.message();
  }
  CCurrentFolder(const CCurrentFolder&) = delete;
  CCurrentFolder& operator=(const CCurrentFolder&) = delete;

 private:
  fs::path m_previous;
};

class CTempTree {
 public:
  CTempTree() {
    static int s_nTrees = 0;
#ifdef _WIN32
    int nProcess = _getpid();
#else
    int nProcess = ::getpid();
#endif
#ifndef _WIN32
    // Readable by all, whatever the caller's mask: some tests read the tree as another user.
    ::umask(022);
#endif
    m_root = fs::temp_directory_path() / ("quarvel-" + std::to_string(nProcess) + "-" + std::to_string(++s_nTrees));
    fs::create_directories(m_root);
    m_root = fs::canonical(m_root).make_preferred();
  }

  ~CTempTree() {
    std::error_code error;
    fs::remove_all(m_root, error);
    if (error) ADD_FAILURE() << "could not remove " << m_root << ": " << error.message();
  }

  CTempTree(const CTempTree&) = delete;
  CTempTree& operator=(const CTempTree&) = delete;

  // A path inside the tree; strRelative is written with '/'.
  fs::path Path(const std::string& strRelative = "") const {
    return strRelative.empty() ? m_root : (m_root / fs::u8path(strRelative)).make_preferred();
  }
  CString Folder(const std::string& strRelative = "") const { return ToCString(Path(strRelative)); }
  CString Pattern(const std::string& strRelative = "") const {
    return Folder(strRelative) + AFX_PATH_SEP + _T("*.*");
  }

  fs::path AddFolder(const std::string& strRelative) const {
    fs::path path = Path(strRelative);
    fs::create_directories(path);
    return path;
  }

  // Makes nested folders whose absolute path has exactly nLength UTF-16 units; gives their path
  // relative to the tree.
  std::string AddFolderOfLength(int nLength) const {
    std::string relative;
    for (int nLeft = nLength - Folder().GetLength(); nLeft > 0;) {
      int nName = nLeft - 1 <= 150 ? nLeft - 1 : 100;  // never leaves a single character over
      relative += (relative.empty() ? "" : "/") + std::string(static_cast<size_t>(nName), 'd');
      nLeft -= nName + 1;
    }
    AddFolder(relative);
    if (Folder(relative).GetLength() != nLength) throw std::logic_error("folder of the wrong length");
    return relative;
  }
  // A folder holding a.c whose pattern, written without a drive letter, has 259 characters: its
  // listing starts, but the folder part of its root has 256. Gives the folder relative to the tree
  // and, in strPattern, that pattern, which names the tree's drive only while it is the current one.
  std::string AddFolderWithTooLongRoot(CString& strPattern) const {
    int nDrive = AfxDriveLength(Folder());
    std::string deep = AddFolderOfLength(MAX_PATH - 1 - 4 + nDrive);
    AddFile(deep + "/a.c", "line\r\n");
    strPattern = (Folder(deep) + AFX_PATH_SEP + _T("*.*")).Mid(nDrive);
    return deep;
  }


  fs::path AddFile(const std::string& strRelative, const std::string& bytes) const {
    return WriteFile(Path(strRelative), bytes);
  }

  static fs::path WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("could not write " + path.string());
    return path;
  }

 private:
  fs::path m_root;
};
