// The files a count meets that may have more than one name (hard links, links followed, paths
// that overlap), kept by identity until the walk is done: each then counts once, under the first
// of its names in path order, so that which name counts depends neither on a folder's listing
// order nor on the number of jobs.
#pragma once

#include "CountSums.h"

#include <functional>
#include <unordered_map>
#include <vector>

struct CCountRequest;
class CWalkObserver;

struct CFileIdentityHash {
  size_t operator()(const CFileIdentity& identity) const {
    return std::hash<LONGLONG>()(identity.m_nIndex) ^ (std::hash<LONGLONG>()(identity.m_nVolume) << 1);
  }
};

class CFileNames {
 public:
  // Whether the request keeps this measured file here rather than adding it to the sums at once:
  // it counts (see m_bEachFileOnce), and another name may reach it.
  static BOOL Holds(const CCountRequest& request, const CFileMeasure& measure);

  // A name of a file that Holds; what it adds waits for Settle.
  void Meet(Kind kind, const CString& strPath, const CFileMeasure& measure);

  // Once a call's walk is done: each file first met since the last Settle joins the sums under its
  // first name in path order, told to the observer as counted (when it wants that file); then the
  // observer hears of every other name met since, in path order, as counted already. A file settled
  // before keeps the name it counted under.
  void Settle(CCountSums& sums, CWalkObserver* pObserver);

 private:
  struct CName {
    Kind m_kind;
    CString m_strPath;
    CFileMeasure m_measure;
  };
  struct CFile {
    CName m_counted;  // its first name in path order so far; its path let go once settled
    BOOL m_bSettled;
  };
  std::unordered_map<CFileIdentity, CFile, CFileIdentityHash, std::equal_to<CFileIdentity>,
                     CAfxAllocator<std::pair<const CFileIdentity, CFile>>>
      m_files;
  std::vector<CFile*, CAfxAllocator<CFile*>> m_pending;  // met first since the last Settle
  std::vector<CName, CAfxAllocator<CName>> m_others;     // met since, of files counted under another name
};
