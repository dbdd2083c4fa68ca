/*
 * Turns the arguments of a command line into a count request, and builds the table that
 * --languages prints. Each option is a table row whose last part is a callback into this object.
 * The table's parse runs these callbacks, and they fill m_request, m_exclusion, m_nJobs or
 * m_action. A callback that refuses its value goes through Fail, which leaves the message in
 * m_strError. Checks that need the whole command line wait until the table's parse has succeeded.
 */
#include "CommandArgs.h"

#include <algorithm>
#include <string>

namespace {

// The help of --jobs and the message in TakeJobs spell this limit out as 1024, so all three must
// change together.
const int MAX_JOBS = 1024;

// Drops only spaces, so a tab stays. For text of spaces alone nFirst reaches nEnd, the second loop
// does not run, and the result is empty.
CString Trimmed(const CString& strText) {
  int nFirst = 0;
  int nEnd = strText.GetLength();
  while (nFirst < nEnd && strText[nFirst] == _T(' ')) ++nFirst;
  while (nEnd > nFirst && strText[nEnd - 1] == _T(' ')) --nEnd;
  return strText.Mid(nFirst, nEnd - nFirst);
}

// The name with A to Z as a to z, so that names sort whatever their case.
CString Folded(PCXSTR pszName) {
  CString strFolded;
  for (; *pszName != 0; ++pszName) {
    XCHAR ch = *pszName;
    strFolded += ch >= _T('A') && ch <= _T('Z') ? static_cast<XCHAR>(ch - _T('A') + _T('a')) : ch;
  }
  return strFolded;
}

// "ABAP", "ActionScript", "Ada": by the folded names, and by the units where those are the same.
BOOL NameComesFirst(const CLanguage* a, const CLanguage* b) {
  std::basic_string<XCHAR> strA(Folded(a->m_pszName).GetString()), strB(Folded(b->m_pszName).GetString());
  // std::sort keeps no order among equals, so the unfolded names decide a tie and the listing
  // stays the same from run to run.
  return strA != strB ? strA < strB : std::basic_string<XCHAR>(a->m_pszName) < std::basic_string<XCHAR>(b->m_pszName);
}

}  // namespace

CString LanguageTable() {
  CAfxVector<const CLanguage*> languages;
  for (int i = 0; i < LanguageCount(); ++i) languages.push_back(&LanguageAt(i));
  std::sort(languages.begin(), languages.end(), NameComesFirst);
  CString strList;
  for (const CLanguage* pLanguage : languages) {
    strList += CString(pLanguage->m_pszName) + _T("\t") + LanguageWords(pLanguage->m_pszExtensions, _T(' ')) + _T("\t") +
               LanguageWords(pLanguage->m_pszFileNames, _T(' ')) + _T("\t") +
               LanguageWords(pLanguage->m_pszInterpreters, _T(' ')) + _T("\n");
  }
  return strList;
}

BOOL CCommandArgs::Parse(const CStringVector& args) {
  BOOL bParsed = Table().Parse(
      args, [this](const CString& strOperand) { return TakeOperand(strOperand); },
      [this] { return m_action != ACTION_COUNT; }, m_strError);
  // Help, version and languages need no operand, so the closing checks apply to a count alone.
  // When the parse itself fails they are skipped too, which keeps its message from being
  // overwritten.
  return bParsed && (m_action != ACTION_COUNT || (CheckComplete() && CheckTakeBacks()));
}

// Has to wait for the last argument, because an option that sets m_bGitignore may come after the
// '!' pattern it makes valid.
BOOL CCommandArgs::CheckTakeBacks() {
  CString strEarlyTakeBack = m_exclusion.TakeBackBeforeAnyExclusion();
  if (strEarlyTakeBack.IsEmpty() || m_request.m_bGitignore) return TRUE;
  return Fail(_T("--exclude ") + strEarlyTakeBack + _T(": a leading '!' takes back what an --exclude before it or ") +
              m_strIgnoreRulesName + _T(" passes over, and none does"));
}

COption CCommandArgs::ExtOption(const CString& strHelp, BOOL bAllIsTaken) {
  return {_T("ext"), 0, _T("LIST"), strHelp, [this, bAllIsTaken](const CString& strList) {
            return TakeList(strList, [this, bAllIsTaken](const CString& strName) { return TakeExtension(strName, bAllIsTaken); });
          }};
}

COption CCommandArgs::ExcludeOption(PCXSTR pszTop) {
  const CString strTop(pszTop);
  return {_T("exclude"), 0, _T("PATTERN"),
          _T("pass over entries that match: not counted, folders not entered;\n"
             "repeatable. Without a '/', the name, in the platform's\n"
             "wildcards; with one, the path from ") + strTop + _T(", in git's ignore\n"
             "rules ('/' first anchors it to ") + strTop + _T(", '/' last takes\n"
             "folders only, '**' spans folders); '!' first takes back\n"
             "what an earlier one, or ") + m_strIgnoreRulesName + _T(", passed over"),
          [this](const CString& strPattern) { return TakeExclusion(strPattern); }};
}

COption CCommandArgs::OneFileSystemOption(PCXSTR pszTop) {
  return {_T("one-file-system"), _T('x'), nullptr, _T("enter no folder on another file system than ") + CString(pszTop) + _T("'s"),
          Sets(m_request.m_bOneFileSystem)};
}

COption CCommandArgs::KeepGoingOption() {
  return {_T("keep-going"), _T('k'), nullptr, _T("on a failure, say so and go on; exit status 1 at the end"),
          Sets(m_request.m_bKeepGoing)};
}

COption CCommandArgs::JobsOption() {
  return {_T("jobs"), _T('j'), _T("N"),
          _T("list folders and measure files on N threads, 1 to 1024 (default:\n"
             "one per processor it may run on, and up to 32 when the files\n"
             "come from the disk, not the cache); the result is the same for\n"
             "every N"),
          [this](const CString& strCount) { return TakeJobs(strCount); }};
}

COption CCommandArgs::LanguagesOption(const CString& strHelp) {
  return {_T("languages"), 0, nullptr, strHelp, [this](const CString&) {
            m_action = ACTION_LANGUAGES;
            return TRUE;
          }};
}

COption CCommandArgs::HelpOption() {
  return {_T("help"), _T('h'), nullptr, _T("display this help and exit"), [this](const CString&) {
            m_action = ACTION_HELP;
            return TRUE;
          }};
}

COption CCommandArgs::VersionOption() {
  return {_T("version"), 0, nullptr, _T("output version information and exit"), [this](const CString&) {
            m_action = ACTION_VERSION;
            return TRUE;
          }};
}

// The row is taken by value, so the alias goes on a copy and the caller's row stays as it was.
COption CCommandArgs::Aliased(COption option, PCXSTR pszAlias) {
  option.m_pszAlias = pszAlias;
  return option;
}

// The callback holds a reference to the flag, not a copy, so the flag must outlive every table row
// made with it.
std::function<BOOL(const CString&)> CCommandArgs::Sets(BOOL& bFlag, BOOL bValue) {
  return [&bFlag, bValue](const CString&) {
    bFlag = bValue;
    return TRUE;
  };
}

// With "c, h" the comma is found at 1, so "c" goes first. Then start is 2 and the rest, " h", goes
// trimmed as "h". An empty list or a comma at the end still hands over an empty name, which
// takeName must judge. The first refusal ends the walk, but names taken before it stay taken.
BOOL CCommandArgs::TakeList(const CString& strList, const std::function<BOOL(const CString&)>& takeName) {
  int start = 0;
  for (;;) {
    int comma = strList.Find(_T(','), start);
    if (!takeName(Trimmed(comma < 0 ? strList.Mid(start) : strList.Mid(start, comma - start)))) return FALSE;
    if (comma < 0) return TRUE;
    start = comma + 1;
  }
}

CString CCommandArgs::ExtensionMistake(PCXSTR pszOption, const CString& strName) {
  const CString strOption(pszOption);
  if (strName.IsEmpty()) return strOption + _T(" has an empty entry");
  // The first offending character picks the message: "*.c" is called a wildcard, ".c" an extension
  // with its dot.
  for (int i = 0; i < strName.GetLength(); ++i) {
    XCHAR ch = strName[i];
    if (ch == _T('.')) return strOption + _T(" takes extensions without their dot, not \"") + strName + _T("\"");
    if (ch == _T('*') || ch == _T('?') || ch == _T('[') || ch == _T(']')) {
      return strOption + _T(" takes extensions, not wildcards: \"") + strName + _T("\"");
    }
    if (ch == _T('/') || ch == _T('\\') || ch == _T(' ')) return strOption + _T(" takes extensions, not \"") + strName + _T("\"");
  }
  return CString();
}

BOOL CCommandArgs::TakeExtension(const CString& strName, BOOL bAllIsTaken) {
  CString strMistake = ExtensionMistake(_T("--ext"), strName);
  if (!strMistake.IsEmpty()) return Fail(strMistake);
  // The comparison is exact, so only lower-case "all" is refused here.
  if (bAllIsTaken && strName == _T("all")) return Fail(_T("--ext takes extensions; every entry is --all"));
  m_request.m_kinds.ChooseExtension(strName);
  return TRUE;
}

// A pattern with a separator anywhere is a path from the top folder, by git's rules; one without
// is a name.
BOOL CCommandArgs::TakeExclusion(const CString& strPattern) {
  if (strPattern.IsEmpty()) return Fail(_T("--exclude needs a pattern"));
  return AddExclusion(_T("--exclude ") + strPattern, strPattern);
}

BOOL CCommandArgs::AddExclusion(const CString& strGiven, const CString& strPattern) {
  CString strMistake;
  // Add words the mistake without saying which option it came from, so strGiven is put in front.
  if (!m_exclusion.Add(strPattern, strMistake)) return Fail(strGiven + _T(": ") + strMistake);
  return TRUE;
}

BOOL CCommandArgs::CheckExclusionsAgainst(const CString& strFolder) {
  CString strPattern = m_exclusion.PatternNamingFolder(strFolder);
  if (strPattern.IsEmpty()) return TRUE;
  return Fail(_T("--exclude ") + strPattern + _T(": a path from FOLDER is wanted, not the absolute path of ") + strFolder +
              _T(" (a leading '/' means FOLDER itself)"));
}

BOOL CCommandArgs::TakeJobs(const CString& strCount) {
  int nJobs = 0;
  for (int i = 0; i < strCount.GetLength(); ++i) {
    XCHAR ch = strCount[i];
    // Once past the limit, nJobs stays at 1025 whatever follows: "4x2" gives 4, 1025, 1025. No
    // product exceeds 1024 * 10 + 9, so a long row of digits cannot overflow.
    if (ch < _T('0') || ch > _T('9') || nJobs > MAX_JOBS) nJobs = MAX_JOBS + 1;
    else nJobs = nJobs * 10 + (ch - _T('0'));
  }
  // Empty text leaves nJobs at 0 and is refused like "0". m_nJobs is set only after this test, so
  // a refused value never reaches it.
  if (nJobs < 1 || nJobs > MAX_JOBS) return Fail(_T("--jobs takes a number from 1 to 1024, not \"") + strCount + _T("\""));
  m_nJobs = nJobs;
  return TRUE;
}

// The result is always FALSE, so that a caller can record the mistake and refuse in one return
// statement. A later call replaces the earlier message.
BOOL CCommandArgs::Fail(const CString& strMistake) {
  m_strError = strMistake;
  return FALSE;
}
