#include "FolderCheck.h"

#include "afxpath.h"

#include <cerrno>
#include <sys/stat.h>

// stat follows links: a link to a folder is a folder, a link to nowhere is missing.
FolderState CheckFolder(const CString& strPath) {
  struct stat info;
  if (::stat(AfxPathToNative(strPath).c_str(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? FOLDER_MISSING : FOLDER_PRESENT;
  }
  return S_ISDIR(info.st_mode) ? FOLDER_PRESENT : FOLDER_NOT_A_FOLDER;
}
