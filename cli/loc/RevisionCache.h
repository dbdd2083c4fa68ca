// A revision counter's blob measures and folder sums kept between runs in the user's cache, a file
// of each a repository and set of rules, unless --no-cache.
#pragma once

#include "LocArgs.h"
#include "RevisionCounter.h"

#include <functional>
#include <string>

class CRevisionCache {
 public:
  CRevisionCache(const CLocArgs& parsed, const CGitRepository& repository);

  // What was kept before, into the counter. A file that cannot be trusted (cut short, damaged,
  // another program's) is set aside with a warning, and the count goes on without it.
  void LoadInto(CRevisionCounter& counter);
  // Each file apart: a run whose folders' sums answer it need read no measure.
  void LoadFolderSumsInto(CRevisionCounter& counter);
  void LoadMeasuresInto(CRevisionCounter& counter);
  // The counter's measures and sums, each file when the counter read blobs or counted folders that
  // it lacked; the measures only where they were loaded, so that none kept is lost. A cache that
  // cannot be written is told, and the count stands.
  void SaveFrom(const CRevisionCounter& counter);

 private:
  // One file of the cache: what it holds, its key, and where it lies (empty: no cache).
  struct CFile {
    PCXSTR m_pszWhat;
    std::string m_strKey;
    CString m_strPath;
  };
  // The file's bytes into the counter by take, which says whether they were whole.
  static void Load(const CFile& file, const std::function<BOOL(const std::string&)>& take);
  static void Save(const CFile& file, const std::function<std::string()>& make);

  CFile m_measures;
  CFile m_folders;
  BOOL m_bMeasuresLoaded = FALSE;
};
