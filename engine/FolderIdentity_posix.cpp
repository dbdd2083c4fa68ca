/*
 * Identifies a folder by device and inode; stat follows links, so a link and its target compare
 * equal.
 */
#include "FolderIdentity.h"

#include "afxpath.h"

#include <sys/stat.h>

BOOL GetFolderIdentity(const CString& strFolder, FolderIdentity& identity) {
  struct stat st;
  if (::stat(AfxPathToNative(strFolder).c_str(), &st) != 0) return FALSE;
  identity.m_nVolume = static_cast<LONGLONG>(st.st_dev);
  identity.m_nIndex = static_cast<LONGLONG>(st.st_ino);
  return TRUE;
}
