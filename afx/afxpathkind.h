// What a path names, asked of the system before anything is opened.
#pragma once

#include "afxstr.h"

enum AFX_PATH_KIND {
  AFX_PATH_FOLDER,   // a folder
  AFX_PATH_OTHER,    // a file, a device
  AFX_PATH_NOTHING,  // nothing is there
  AFX_PATH_UNKNOWN,  // the system would not say: a folder on the way may not be searched, say
};

// On POSIX links are followed: a link to a folder is a folder, a link to nowhere is nothing.
AFX_PATH_KIND AfxGetPathKind(const CString& strPath);
