#include "CountArgs.h"

#include "QuarvelEngine.h"

namespace {

const int MAX_JOBS = 1024;

// "c, cpp, h, java, cs, py": the dialog's kinds, from its table.
CString ExtensionNames() {
  CString strNames;
  for (int kind = 0; kind < KIND_ALL; ++kind) {
    if (kind > 0) strNames += _T(", ");
    strNames += g_kinds[kind].m_pszName;
  }
  return strNames;
}

// Why an --ext name can name no extension, or an empty text.
CString ExtensionMistake(const CString& strName) {
  if (strName.IsEmpty()) return _T("--ext has an empty entry");
  for (int i = 0; i < strName.GetLength(); ++i) {
    XCHAR ch = strName[i];
    if (ch == _T('.')) return _T("--ext takes extensions without their dot, not \"") + strName + _T("\"");
    if (ch == _T('*') || ch == _T('?') || ch == _T('[') || ch == _T(']')) {
      return _T("--ext takes extensions, not wildcards: \"") + strName + _T("\"");
    }
    if (ch == _T('/') || ch == _T('\\') || ch == _T(' ')) return _T("--ext takes extensions, not \"") + strName + _T("\"");
  }
  return CString();
}

CString Trimmed(const CString& strText) {
  int nFirst = 0;
  int nEnd = strText.GetLength();
  while (nFirst < nEnd && strText[nFirst] == _T(' ')) ++nFirst;
  while (nEnd > nFirst && strText[nEnd - 1] == _T(' ')) --nEnd;
  return strText.Mid(nFirst, nEnd - nFirst);
}

}  // namespace

struct CCountArgs::LongOption {
  PCXSTR m_pszName;
  BOOL m_bTakesValue;
  BOOL (CCountArgs::*m_pTake)(const CString& strValue);
};

CString CountUsage() {
  return _T(
             "Usage: quarvel-count [OPTION]... FOLDER...\n"
             "Count the lines of the files in each FOLDER as the Quarvel dialog does: every file of a\n"
             "chosen kind adds one more than its number of lines, and \"Total Line Count : N\" is printed.\n"
             "\n"
             "  --ext=LIST         count names ending in these extensions, a comma list such as\n"
             "                       ") +
         ExtensionNames() + _T(
             " (the dialog's six) or any other,\n"
             "                       each a kind of its own (case matters; no dot)\n"
             "  --all              count every entry (the dialog's *.* box)\n"
             "  -r, --subfolders   walk the subfolders too\n"
             "  --exclude=PATTERN  pass over entries that match: not counted, folders not entered;\n"
             "                       repeatable. Without a '/', the name, in the platform's\n"
             "                       wildcards; with one, the path from FOLDER, in git's ignore\n"
             "                       rules ('/' first anchors it to FOLDER, '/' last takes\n"
             "                       folders only, '**' spans folders); '!' first takes back\n"
             "                       what an earlier one, or --gitignore, passed over\n"
             "  --gitignore        pass over what git would ignore: the .gitignore files of the\n"
             "                       tree, each repository's exclude file and the user's\n"
             "                       excludes file (core.excludesFile); never enter .git\n"
             "  -P, --no-follow    follow no link, to a file or a folder\n"
             "  -x, --one-file-system\n"
             "                     enter no folder on another file system than FOLDER's\n"
             "  -k, --keep-going   on a failure, say so and go on; exit status 1 at the end\n"
             "  -j, --jobs=N       list folders and measure files on N threads, 1 to 1024 (default:\n"
             "                       one per processor it may run on); the result is the same for\n"
             "                       every N\n"
             "  --by-kind          files and amount for each kind, then the total\n"
             "  --files            each counted file's amount and path, a tab between, in walk order\n"
             "  --json             the result as one JSON object on one line\n"
             "  --code             also code, comment and blank lines, in every report, by the\n"
             "                       language of each file's extension\n"
             "  --languages        list the extensions whose code and comments --code knows, a\n"
             "                       line each: the extension, a tab, its language\n"
             "  -h, --help         display this help and exit\n"
             "  --version          output version information and exit\n"
             "\n"
             "With no --ext and no --all nothing is chosen: the total is 0, as in the dialog, and a\n"
             "warning says so. A FOLDER is made absolute before it is counted.\n"
             "With several FOLDERs each is counted on its own and gets a line \"FOLDER: Total Line\n"
             "Count : N\", then the sum follows as \"Total Line Count : N\"; --json then prints\n"
             "{\"folders\":[...],\"total\":N}. Without --keep-going a failure in any FOLDER ends the\n"
             "whole count: its text and where the count stopped go to standard error, and nothing\n"
             "goes to standard output.\n"
             "\n"
             "Exit status:\n"
             "  0    the count finished and its result was written\n"
             "  1    the count failed, or its result could not be written\n"
             "  2    the command line was wrong, or a FOLDER is missing or not a folder\n"
             "  130  interrupted by Ctrl+C\n");
}

BOOL CCountArgs::Parse(const CStringVector& args) {
  BOOL bOptionsEnded = FALSE;
  for (size_t i = 0; i < args.size() && m_action == ACTION_COUNT; ++i) {
    const CString& arg = args[i];
    BOOL bTaken;
    if (bOptionsEnded || arg.GetLength() < 2 || arg[0] != _T('-')) bTaken = TakeFolder(arg);
    else if (arg == _T("--")) bTaken = bOptionsEnded = TRUE;
    else if (arg[1] == _T('-')) bTaken = TakeLongOption(args, i);
    else bTaken = TakeShortOptions(args, i);
    if (!bTaken) return FALSE;
  }
  if (m_action == ACTION_COUNT && m_folders.empty()) return Fail(_T("no FOLDER given"));
  CString strEarlyTakeBack = m_exclusion.TakeBackBeforeAnyExclusion();
  if (!strEarlyTakeBack.IsEmpty() && !m_request.m_bGitignore) {
    return Fail(_T("--exclude ") + strEarlyTakeBack +
                _T(": a leading '!' takes back what an --exclude before it or --gitignore passes over, and none does"));
  }
  return TRUE;
}

BOOL CCountArgs::TakeLongOption(const CStringVector& args, size_t& i) {
  static const LongOption options[] = {
      {_T("help"), FALSE, &CCountArgs::SetHelp},         {_T("version"), FALSE, &CCountArgs::SetVersion},
      {_T("ext"), TRUE, &CCountArgs::TakeExtensions},    {_T("all"), FALSE, &CCountArgs::SetAll},
      {_T("subfolders"), FALSE, &CCountArgs::SetSubfolders}, {_T("exclude"), TRUE, &CCountArgs::TakeExclusion},
      {_T("jobs"), TRUE, &CCountArgs::TakeJobs},         {_T("by-kind"), FALSE, &CCountArgs::SetByKind},
      {_T("files"), FALSE, &CCountArgs::SetFiles},       {_T("json"), FALSE, &CCountArgs::SetJson},
      {_T("gitignore"), FALSE, &CCountArgs::SetGitignore}, {_T("no-follow"), FALSE, &CCountArgs::SetNoFollow},
      {_T("one-file-system"), FALSE, &CCountArgs::SetOneFileSystem},
      {_T("keep-going"), FALSE, &CCountArgs::SetKeepGoing}, {_T("code"), FALSE, &CCountArgs::SetCode},
      {_T("languages"), FALSE, &CCountArgs::SetLanguages},
  };
  const CString& arg = args[i];
  int nEquals = arg.Find(_T('='));
  CString strName = nEquals < 0 ? arg.Mid(2) : arg.Mid(2, nEquals - 2);
  for (const LongOption& option : options) {
    if (strName != option.m_pszName) continue;
    if (!option.m_bTakesValue) {
      if (nEquals >= 0) return Fail(_T("--") + strName + _T(" takes no value"));
      return (this->*option.m_pTake)(CString());
    }
    if (nEquals >= 0) return (this->*option.m_pTake)(arg.Mid(nEquals + 1));
    if (i + 1 >= args.size()) return Fail(_T("a value must follow --") + strName);
    return (this->*option.m_pTake)(args[++i]);
  }
  return Fail(_T("unknown option: ") + (nEquals < 0 ? arg : arg.Left(nEquals)));
}

// Flags share one dash; -j takes the rest of the argument as its value, or else the next one.
BOOL CCountArgs::TakeShortOptions(const CStringVector& args, size_t& i) {
  const CString& arg = args[i];
  for (int at = 1; at < arg.GetLength(); ++at) {
    XCHAR ch = arg[at];
    if (TakeFlag(ch)) {
      continue;
    } else if (ch == _T('h')) {
      return SetHelp(CString());
    } else if (ch == _T('j')) {
      if (at + 1 < arg.GetLength()) return TakeJobs(arg.Mid(at + 1));
      if (i + 1 >= args.size()) return Fail(_T("a value must follow -j"));
      return TakeJobs(args[++i]);
    } else {
      return Fail(_T("unknown option: -") + CString(&ch, 1));
    }
  }
  return TRUE;
}

// The flags that take no value: -r, -P, -x, -k.
BOOL CCountArgs::TakeFlag(XCHAR ch) {
  if (ch == _T('r')) return SetSubfolders(CString());
  if (ch == _T('P')) return SetNoFollow(CString());
  if (ch == _T('x')) return SetOneFileSystem(CString());
  if (ch == _T('k')) return SetKeepGoing(CString());
  return FALSE;
}

BOOL CCountArgs::TakeFolder(const CString& strFolder) {
  if (strFolder.IsEmpty()) return Fail(_T("FOLDER is empty: name a folder (. for the current one)"));
  m_folders.push_back(strFolder);
  return TRUE;
}

BOOL CCountArgs::SetHelp(const CString&) {
  m_action = ACTION_HELP;
  return TRUE;
}

BOOL CCountArgs::SetLanguages(const CString&) {
  m_action = ACTION_LANGUAGES;
  return TRUE;
}

BOOL CCountArgs::SetVersion(const CString&) {
  m_action = ACTION_VERSION;
  return TRUE;
}

BOOL CCountArgs::SetAll(const CString&) {
  m_request.m_kinds.ChooseAll();
  return TRUE;
}
BOOL CCountArgs::SetSubfolders(const CString&) { return m_request.m_bSubfolders = TRUE; }
BOOL CCountArgs::SetGitignore(const CString&) { return m_request.m_bGitignore = TRUE; }
BOOL CCountArgs::SetNoFollow(const CString&) {
  m_request.m_bFollowLinks = FALSE;
  return TRUE;
}
BOOL CCountArgs::SetOneFileSystem(const CString&) { return m_request.m_bOneFileSystem = TRUE; }
BOOL CCountArgs::SetKeepGoing(const CString&) { return m_request.m_bKeepGoing = TRUE; }
BOOL CCountArgs::SetCode(const CString&) { return m_request.m_bSplitLines = TRUE; }
BOOL CCountArgs::SetByKind(const CString&) { return m_bByKind = TRUE; }
BOOL CCountArgs::SetFiles(const CString&) { return m_bFiles = TRUE; }
BOOL CCountArgs::SetJson(const CString&) { return m_bJson = TRUE; }

// A comma list; spaces around a name are allowed ("c, h").
BOOL CCountArgs::TakeExtensions(const CString& strList) {
  int start = 0;
  for (;;) {
    int comma = strList.Find(_T(','), start);
    if (!TakeExtension(Trimmed(comma < 0 ? strList.Mid(start) : strList.Mid(start, comma - start)))) return FALSE;
    if (comma < 0) return TRUE;
    start = comma + 1;
  }
}

BOOL CCountArgs::TakeExtension(const CString& strName) {
  CString strMistake = ExtensionMistake(strName);
  if (!strMistake.IsEmpty()) return Fail(strMistake);
  if (strName == _T("all")) return Fail(_T("--ext takes extensions; every entry is --all"));
  m_request.m_kinds.ChooseExtension(strName);
  return TRUE;
}

// A pattern with a separator anywhere is a path from FOLDER, by git's rules; one without is a name.
BOOL CCountArgs::TakeExclusion(const CString& strPattern) {
  if (strPattern.IsEmpty()) return Fail(_T("--exclude needs a pattern"));
  CString strMistake;
  if (!m_exclusion.Add(strPattern, strMistake)) return Fail(_T("--exclude ") + strPattern + _T(": ") + strMistake);
  return TRUE;
}

BOOL CCountArgs::CheckExclusionsAgainst(const CString& strFolder) {
  CString strPattern = m_exclusion.PatternNamingFolder(strFolder);
  if (strPattern.IsEmpty()) return TRUE;
  return Fail(_T("--exclude ") + strPattern + _T(": a path from FOLDER is wanted, not the absolute path of ") + strFolder +
              _T(" (a leading '/' means FOLDER itself)"));
}

BOOL CCountArgs::TakeJobs(const CString& strCount) {
  int nJobs = 0;
  for (int i = 0; i < strCount.GetLength(); ++i) {
    XCHAR ch = strCount[i];
    if (ch < _T('0') || ch > _T('9') || nJobs > MAX_JOBS) nJobs = MAX_JOBS + 1;
    else nJobs = nJobs * 10 + (ch - _T('0'));
  }
  if (nJobs < 1 || nJobs > MAX_JOBS) return Fail(_T("--jobs takes a number from 1 to 1024, not \"") + strCount + _T("\""));
  m_nJobs = nJobs;
  return TRUE;
}

BOOL CCountArgs::Fail(const CString& strMistake) {
  m_strError = strMistake;
  return FALSE;
}
