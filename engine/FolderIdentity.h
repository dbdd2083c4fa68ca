// Which folder a path leads to, whatever links lead there: the walk enters none twice on one path.
#pragma once

#include "afxstr.h"

struct FolderIdentity {
  LONGLONG m_nVolume = 0;  // device (POSIX) or volume serial number (Windows)
  LONGLONG m_nIndex = 0;   // inode (POSIX) or file index (Windows)

  friend bool operator==(const FolderIdentity& a, const FolderIdentity& b) {
    return a.m_nVolume == b.m_nVolume && a.m_nIndex == b.m_nIndex;
  }
};

// FALSE when the folder's identity cannot be read.
BOOL GetFolderIdentity(const CString& strFolder, FolderIdentity& identity);
