// The command line of quarvel-count: what to count, how, and how to show it.
#pragma once

#include "QuarvelEngine.h"
#include "afxstr.h"

#include <vector>

class CCountArgs {
 public:
  enum Action { ACTION_COUNT, ACTION_HELP, ACTION_VERSION, ACTION_LANGUAGES };

  // FALSE when the arguments are no valid use of the program; m_strError then names the mistake.
  // Long options take their value as "--ext=c" or "--ext c", short ones as "-j4" or "-j 4", and
  // short options may share one dash ("-rj4"); "--" ends the options.
  BOOL Parse(const CStringVector& args);

  CCountArgs() { m_request.m_pExclusion = &m_exclusion; }
  CCountArgs(const CCountArgs&) = delete;
  CCountArgs& operator=(const CCountArgs&) = delete;

  Action m_action = ACTION_COUNT;
  CCountRequest m_request{ScanOptions()};
  CExclusion m_exclusion;
  CStringVector m_folders;  // in the order given
  int m_nJobs = 0;                 // 0: one per processor
  BOOL m_bByKind = FALSE;
  BOOL m_bFiles = FALSE;
  BOOL m_bJson = FALSE;
  CString m_strError;

  // FALSE, with m_strError, when a path given to --exclude begins with the absolute path of the
  // folder counted: as a path from that folder it could never match what the user meant.
  BOOL CheckExclusionsAgainst(const CString& strFolder);

  // TRUE when some kind of entry is chosen, so that anything can be counted at all.
  BOOL ChoosesAKind() const { return m_request.m_kinds.ChoosesAny(); }

 private:
  struct LongOption;
  BOOL TakeLongOption(const CStringVector& args, size_t& i);
  BOOL TakeShortOptions(const CStringVector& args, size_t& i);
  BOOL TakeFolder(const CString& strFolder);

  BOOL SetHelp(const CString&);
  BOOL SetVersion(const CString&);
  BOOL SetLanguages(const CString&);
  BOOL SetAll(const CString&);
  BOOL SetSubfolders(const CString&);
  BOOL SetByKind(const CString&);
  BOOL SetFiles(const CString&);
  BOOL SetJson(const CString&);
  BOOL SetGitignore(const CString&);
  BOOL SetNoFollow(const CString&);
  BOOL SetOneFileSystem(const CString&);
  BOOL SetKeepGoing(const CString&);
  BOOL SetCode(const CString&);
  BOOL TakeFlag(XCHAR ch);
  BOOL TakeExtensions(const CString& strList);
  BOOL TakeExtension(const CString& strName);
  BOOL TakeExclusion(const CString& strWildcard);
  BOOL TakeJobs(const CString& strCount);

  BOOL Fail(const CString& strMistake);

};

// The --help text, ending in a line break.
CString CountUsage();
