/*
 * Builds a tree of test files under a root and takes it down at destruction. An owned root is
 * removed whole, while a given parent stays but loses everything in it, including what was there
 * before. Relative names are taken as UTF-8.
 */
#include "FixtureTree.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

CFixtureTree::CFixtureTree(const std::wstring& strParent, bool bUseParent) : m_bOwnsRoot(!bUseParent) {
  static int s_nTrees = 0;
  m_root = fs::path(strParent);
  if (m_bOwnsRoot) {
    // The process id keeps concurrent runs apart and the counter keeps trees of one process apart:
    // the second tree of process 812 ends in "812-2".
    m_root /= L"quarvel-gui-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++s_nTrees);
    fs::create_directories(m_root);
  }
}

CFixtureTree::~CFixtureTree() {
  // A destructor must not throw: what cannot be removed stays, in a temporary place.
  std::error_code error;
  if (m_bOwnsRoot) {
    fs::remove_all(m_root, error);
    return;
  }
  // A successful increment clears the error, so an entry that could not be removed does not end
  // the loop.
  for (fs::directory_iterator it(m_root, error), end; !error && it != end; it.increment(error))
    fs::remove_all(it->path(), error);
}

void CFixtureTree::AddFile(const std::string& strRelative, int nLines) const {
  const fs::path path = (m_root / fs::u8path(strRelative)).make_preferred();
  fs::create_directories(path.parent_path());
  // Binary mode keeps each "\r\n" as written; text mode would add another carriage return.
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < nLines; ++i) out << "line " << i << "\r\n";
  // Flushing here brings out write errors that the stream's destructor would swallow.
  if (!out.flush()) throw std::runtime_error("could not write " + path.string());
}

void CFixtureTree::AddLineFeeds(const std::string& strRelative, size_t nBytes) const {
  const fs::path path = (m_root / fs::u8path(strRelative)).make_preferred();
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  // Writing in chunks of 1 MiB bounds the memory used: 2.5 MiB takes two full chunks and a half
  // one.
  const std::string strChunk(1 << 20, '\n');
  for (size_t nLeft = nBytes; nLeft > 0 && out;) {
    size_t nPart = std::min(nLeft, strChunk.size());
    out.write(strChunk.data(), static_cast<std::streamsize>(nPart));
    nLeft -= nPart;
  }
  if (!out.flush()) throw std::runtime_error("could not write " + path.string());
}

// The target must already exist, and so must the link's folder, which is not created here.
void CFixtureTree::AddHardLink(const std::string& strRelative, const std::string& strTarget) const {
  fs::create_hard_link((m_root / fs::u8path(strTarget)).make_preferred(),
                       (m_root / fs::u8path(strRelative)).make_preferred());
}

void CFixtureTree::AddFolder(const std::string& strRelative) const {
  fs::create_directories((m_root / fs::u8path(strRelative)).make_preferred());
}

// Keeps the root itself, and throws on failure, unlike the destructor.
void CFixtureTree::Clear() const {
  for (const fs::directory_entry& entry : fs::directory_iterator(m_root)) fs::remove_all(entry.path());
}
