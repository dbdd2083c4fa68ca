// The eight option flags of the count: which kinds of name are counted (the table of kinds in
// Kinds.h names the first seven) and whether subfolders are walked.
#pragma once

#include "afxtypes.h"

struct ScanOptions {
  BOOL m_bExtC = FALSE;
  BOOL m_bExtCpp = FALSE;
  BOOL m_bExtH = FALSE;
  BOOL m_bExtJava = FALSE;
  BOOL m_bExtCs = FALSE;
  BOOL m_bExtPy = FALSE;
  BOOL m_bAllFiles = FALSE;
  BOOL m_bSubfolders = FALSE;  // takes no part in the name filter; governs descent alone
};
