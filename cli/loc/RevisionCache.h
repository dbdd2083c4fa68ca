// A revision counter's blob measures kept between runs in the user's cache, one file a repository
// and measuring rules, unless --no-cache.
#pragma once

#include "LocArgs.h"
#include "RevisionCounter.h"

class CRevisionCache {
 public:
  CRevisionCache(const CLocArgs& parsed, const CGitRepository& repository);

  // The measures kept before, into the counter. A file that cannot be trusted (cut short, damaged,
  // another program's) is set aside with a warning, and the count goes on without it.
  void LoadInto(CRevisionCounter& counter);
  // The counter's measures, when it read blobs that the file lacked. A cache that cannot be
  // written is told, and the count stands.
  void SaveFrom(const CRevisionCounter& counter);

 private:
  std::string m_strKey;
  CString m_strPath;  // empty: no cache
};
