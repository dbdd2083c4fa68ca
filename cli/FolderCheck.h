// What a FOLDER argument names, looked at before anything is counted.
#pragma once

#include "afxstr.h"

enum FolderState {
  FOLDER_PRESENT,       // a folder, or a path that cannot be looked at: the count then meets it as the dialog would
  FOLDER_MISSING,       // nothing is there
  FOLDER_NOT_A_FOLDER,  // a file, a device
};

FolderState CheckFolder(const CString& strPath);
