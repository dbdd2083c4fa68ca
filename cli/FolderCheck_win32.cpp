/*
 * Sorts a path by its file attributes.
 */
#include "FolderCheck.h"

FolderState CheckFolder(const CString& strPath) {
  DWORD nAttributes = ::GetFileAttributesW(strPath.GetString());
  if (nAttributes == INVALID_FILE_ATTRIBUTES) {
    DWORD nError = ::GetLastError();
    BOOL bMissing = nError == ERROR_FILE_NOT_FOUND || nError == ERROR_PATH_NOT_FOUND ||
                    nError == ERROR_INVALID_NAME || nError == ERROR_BAD_NETPATH;
    // An error outside the four above, such as denied access, counts as present, so the walk
    // itself meets and reports it.
    return bMissing ? FOLDER_MISSING : FOLDER_PRESENT;
  }
  return (nAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FOLDER_PRESENT : FOLDER_NOT_A_FOLDER;
}
