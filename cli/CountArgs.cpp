/*
 * Describes the command line of quarvel-count as a table whose rows write straight into this
 * object. Switches that steer the walk go to m_request, those that shape the report to the
 * object's own members. Words that are not options arrive at TakeOperand, which collects the
 * folders, and CheckComplete turns down a command line that named none. CountUsage prints the same
 * table between its own paragraphs, so an option added to the table appears in --help without
 * further work.
 */
#include "CountArgs.h"

#include "QuarvelEngine.h"

namespace {

// "c, cpp, h, java, cs, py": the dialog's kinds, from its table.
CString ExtensionNames() {
  CString strNames;
  // Stops before KIND_ALL, so the help names just the kinds that have an extension and follows
  // g_kinds when that table changes. The test on kind puts a comma before each name but the first.
  for (int kind = 0; kind < KIND_ALL; ++kind) {
    if (kind > 0) strNames += _T(", ");
    strNames += g_kinds[kind].m_pszName;
  }
  return strNames;
}

}  // namespace

// The order of the rows is the order of the lines in --help. Some rows capture this, so the table
// must not be used after the CCountArgs it came from is gone. Where two rows are given the same
// field, as --follow and --no-follow are with m_bFollowLinks, neither excludes the other and the
// later one on the command line holds.
CAfxVector<COption> CCountArgs::Options() {
  return {
      ExtOption(_T("count names ending in these extensions, a comma list such as\n") + ExtensionNames() +
                    _T(" (the dialog's six) or any other,\n"
                       "each a kind of its own (case matters; no dot)"),
                TRUE),
      {_T("all"), 0, nullptr, _T("count every entry (the dialog's *.* box)"),
       [this](const CString&) {
         // Only records the choice in the request; nothing is walked while options are being read.
         m_request.m_kinds.ChooseAll();
         return TRUE;
       }},
      {_T("subfolders"), _T('r'), nullptr, _T("walk the subfolders too"), Sets(m_request.m_bSubfolders)},
      ExcludeOption(_T("FOLDER")),
      {_T("gitignore"), 0, nullptr,
       _T("pass over what git would ignore: the .gitignore files of the\n"
          "tree, each repository's exclude file and the user's\n"
          "excludes file (core.excludesFile); never enter .git"),
       Sets(m_request.m_bGitignore)},
      {_T("follow"), _T('L'), nullptr, _T("follow links to files and folders (the default, as the dialog\ndoes); the last of -L and -P holds"),
       Sets(m_request.m_bFollowLinks)},
      {_T("no-follow"), _T('P'), nullptr, _T("follow no link, to a file or a folder"), Sets(m_request.m_bFollowLinks, FALSE)},
      OneFileSystemOption(_T("FOLDER")),
      KeepGoingOption(),
      JobsOption(),
      {_T("by-kind"), 0, nullptr, _T("files and amount for each kind, then the total"), Sets(m_bByKind)},
      {_T("files"), 0, nullptr, _T("each counted file's amount and path, a tab between, in walk order"), Sets(m_bFiles)},
      {_T("output"), _T('o'), _T("FORMAT"), _T("the result as text|json (default: text); json is one object on\none line"),
       [this](const CString& strFormat) {
         // The comparison is exact, so "JSON" or an empty value is a usage mistake. The test comes
         // before the assignment, which leaves m_bJson as it was when the value is refused.
         if (strFormat != _T("text") && strFormat != _T("json")) {
           return Fail(_T("--output takes text|json, not \"") + strFormat + _T("\""));
         }
         // Assigned for both formats, not just set for json, so that a later option can take back
         // an earlier one: "-o json -o text" ends as text.
         m_bJson = strFormat == _T("json");
         return TRUE;
       }},
      {_T("json"), 0, nullptr, _T("the same as -o json"), Sets(m_bJson)},
      {_T("code"), 0, nullptr,
       _T("also code, comment and blank lines, in every report, by the\n"
          "language of each file's name, extension or #! line"),
       Sets(m_request.m_bSplitLines)},
      LanguagesOption(_T("list the languages --code knows, sorted by name, a line each:\n"
                         "its name, then tab-separated its extensions, file names and\n"
                         "interpreters")),
      HelpOption(),
      VersionOption(),
  };
}

BOOL CCountArgs::TakeOperand(const CString& strFolder) {
  // An empty operand easily comes from a quoted shell variable that is not set; it is refused here
  // by name instead of being taken for some folder.
  if (strFolder.IsEmpty()) return Fail(_T("FOLDER is empty: name a folder (. for the current one)"));
  // Order and repeats are kept: a folder named twice stands in the list twice.
  m_folders.push_back(strFolder);
  return TRUE;
}

// Fail is reached only when the list is empty, and its result is then the answer.
BOOL CCountArgs::CheckComplete() { return !m_folders.empty() || Fail(_T("no FOLDER given")); }

CString CountUsage() {
  // A throwaway object, made only because the option table is built by a member; no arguments are
  // parsed into it.
  CCountArgs args;
  return _T(
             "Usage: quarvel-count [OPTION]... FOLDER...\n"
             "Count the lines of the files in each FOLDER as the Quarvel dialog does: every file of a\n"
             "chosen kind adds one more than its number of lines, and \"Total Line Count : N\" is printed.\n"
             "\n") +
         args.OptionsHelp() + _T(
             "\n"
             "With no --ext and no --all nothing is chosen: the total is 0, as in the dialog, and a\n"
             "warning says so. A FOLDER is made absolute before it is counted.\n"
             "With several FOLDERs each is counted on its own and gets a line \"FOLDER: Total Line\n"
             "Count : N\", then the sum follows as \"Total Line Count : N\"; --json then prints\n"
             "{\"folders\":[...],\"total\":N}. A name's control characters are escaped as ls -b\n"
             "shows them (\\n, \\t; a byte that is not UTF-8 as \\377), so that each --files line is\n"
             "one file. In JSON, a path with bytes that are not UTF-8 has U+FFFD for each in\n"
             "\"path\", and \"path_bytes\" beside it, its bytes as numbers; \"folder\" writes such a\n"
             "byte as a lone surrogate (\\udcff). Without --keep-going a failure in any FOLDER ends the\n"
             "whole count: its text and where the count stopped go to standard error, and nothing\n"
             "goes to standard output.\n"
             "\n"
             "Exit status:\n"
             "  0    the count finished and its result was written\n"
             "  1    the count failed, or its result could not be written\n"
             "  2    the command line was wrong, or a FOLDER is missing or not a folder\n"
             "  130  interrupted by Ctrl+C\n");
}
