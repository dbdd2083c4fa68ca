// The command line of quarvel-count: what to count, how, and how to show it.
#pragma once

#include "ScanOptions.h"
#include "afxstr.h"

#include <vector>

class CCountArgs {
 public:
  enum Action { ACTION_COUNT, ACTION_HELP, ACTION_VERSION };

  // FALSE when the arguments are no valid use of the program; m_strError then says why.
  BOOL Parse(const std::vector<CString>& args);

  Action m_action = ACTION_COUNT;
  ScanOptions m_options;
  CString m_strFolder;
  int m_nJobs = 0;  // 0: one per processor
  BOOL m_bByKind = FALSE;
  BOOL m_bJson = FALSE;
  CString m_strError;

 private:
  BOOL TakeOption(const std::vector<CString>& args, size_t& i);
  BOOL TakeExtensions(const CString& strList);
  BOOL TakeJobs(const CString& strCount);
  BOOL Fail(PCXSTR pszWhy, const CString& strWhat);
};

// The usage text, ending in a line break.
CString CountUsage();
