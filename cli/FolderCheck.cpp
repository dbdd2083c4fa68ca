/*
 * Sorts a path by its kind; one of unknown kind passes as present, like a folder.
 */
#include "FolderCheck.h"

#include "afxpathkind.h"

FolderState CheckFolder(const CString& strPath) {
  switch (AfxGetPathKind(strPath)) {
    case AFX_PATH_NOTHING: return FOLDER_MISSING;
    case AFX_PATH_OTHER: return FOLDER_NOT_A_FOLDER;
    case AFX_PATH_FOLDER:
    case AFX_PATH_UNKNOWN: break;
  }
  return FOLDER_PRESENT;
}
