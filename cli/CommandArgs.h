// What the command lines of quarvel-count and quarvel-loc share: the request they fill, the
// options both take (each written once, with its help), and the parse by a program's table.
#pragma once

#include "OptionTable.h"
#include "QuarvelEngine.h"
#include "afxstr.h"

#include <vector>

// What --languages prints in both programs: a language a line, sorted by name whatever its case,
// its name, then tab-separated its extensions, its file names and its #! interpreters, each a
// space-separated list. The shell's completion reads the first two fields.
CString LanguageTable();

class CCommandArgs {
 public:
  enum Action { ACTION_COUNT, ACTION_HELP, ACTION_VERSION, ACTION_LANGUAGES };

  CCommandArgs() { m_request.m_pExclusion = &m_exclusion; }
  virtual ~CCommandArgs() = default;
  CCommandArgs(const CCommandArgs&) = delete;
  CCommandArgs& operator=(const CCommandArgs&) = delete;

  // FALSE when the arguments are no valid use of the program; m_strError then names the mistake.
  BOOL Parse(const CStringVector& args);
  // The option lines of --help.
  CString OptionsHelp() { return Table().Help(); }

  // FALSE, with m_strError, when a path given to --exclude begins with the absolute path of the
  // folder counted: as a path from that folder it could never match what the user meant.
  BOOL CheckExclusionsAgainst(const CString& strFolder);

  Action m_action = ACTION_COUNT;
  CCountRequest m_request{ScanOptions()};
  CExclusion m_exclusion;
  int m_nJobs = 0;  // 0: one per processor
  CString m_strError;

 protected:
  // The program's table, in the order of its help.
  virtual CAfxVector<COption> Options() = 0;
  virtual BOOL TakeOperand(const CString& strOperand) = 0;
  // After the last argument: FALSE, with m_strError, when something needed is missing.
  virtual BOOL CheckComplete() { return TRUE; }

  // What the program's ignore rules are called, for the help and the mistakes of --exclude '!'.
  CString m_strIgnoreRulesName = _T("--gitignore");

  // The rows both programs have. pszTop names what a path pattern starts from: "FOLDER", "PATH".
  // bAllIsTaken: "all" names --all, so it is no extension.
  COption ExtOption(const CString& strHelp, BOOL bAllIsTaken);
  COption ExcludeOption(PCXSTR pszTop);
  COption OneFileSystemOption(PCXSTR pszTop);
  COption KeepGoingOption();
  COption JobsOption();
  COption LanguagesOption(const CString& strHelp);
  COption HelpOption();
  COption VersionOption();

  // The row under a second long name too, as other counters spell it.
  static COption Aliased(COption option, PCXSTR pszAlias);
  // Sets a flag and goes on: for a table row whose whole action is that.
  static std::function<BOOL(const CString&)> Sets(BOOL& bFlag, BOOL bValue = TRUE);
  // Each name of a comma list, spaces around it dropped ("c, h"), to takeName.
  static BOOL TakeList(const CString& strList, const std::function<BOOL(const CString&)>& takeName);
  BOOL Fail(const CString& strMistake);
  // Why a name given to pszOption ("--ext") can name no extension; empty when it can.
  static CString ExtensionMistake(PCXSTR pszOption, const CString& strName);
  // Passes over what strPattern matches, as --exclude does; strGiven names it in a mistake.
  BOOL AddExclusion(const CString& strGiven, const CString& strPattern);

 private:
  COptionTable Table() { return COptionTable(Options()); }
  BOOL TakeExtension(const CString& strName, BOOL bAllIsTaken);
  BOOL TakeExclusion(const CString& strPattern);
  // A leading '!' that could take nothing back is a mistake.
  BOOL CheckTakeBacks();
  BOOL TakeJobs(const CString& strCount);
};
