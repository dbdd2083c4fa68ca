// The command line of quarvel-count: what to count, how, and how to show it.
#pragma once

#include "NameExclusion.h"
#include "ScanOptions.h"
#include "afxstr.h"

#include <vector>

class CCountArgs {
 public:
  enum Action { ACTION_COUNT, ACTION_HELP, ACTION_VERSION };

  // FALSE when the arguments are no valid use of the program; m_strError then names the mistake.
  // Long options take their value as "--ext=c" or "--ext c", short ones as "-j4" or "-j 4", and
  // short options may share one dash ("-rj4"); "--" ends the options.
  BOOL Parse(const std::vector<CString>& args);

  Action m_action = ACTION_COUNT;
  ScanOptions m_options;
  CNameExclusion m_exclusion;
  std::vector<CString> m_folders;  // in the order given
  int m_nJobs = 0;                 // 0: one per processor
  BOOL m_bByKind = FALSE;
  BOOL m_bFiles = FALSE;
  BOOL m_bJson = FALSE;
  CString m_strError;

  // TRUE when some kind of entry is chosen, so that anything can be counted at all.
  BOOL ChoosesAKind() const;

 private:
  struct LongOption;
  BOOL TakeLongOption(const std::vector<CString>& args, size_t& i);
  BOOL TakeShortOptions(const std::vector<CString>& args, size_t& i);
  BOOL TakeFolder(const CString& strFolder);

  BOOL SetHelp(const CString&);
  BOOL SetVersion(const CString&);
  BOOL SetAll(const CString&);
  BOOL SetSubfolders(const CString&);
  BOOL SetByKind(const CString&);
  BOOL SetFiles(const CString&);
  BOOL SetJson(const CString&);
  BOOL TakeExtensions(const CString& strList);
  BOOL TakeExclusion(const CString& strWildcard);
  BOOL TakeJobs(const CString& strCount);

  BOOL Fail(const CString& strMistake);
};

// The --help text, ending in a line break.
CString CountUsage();
