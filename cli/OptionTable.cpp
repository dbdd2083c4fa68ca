/*
 * Reads a command line against a table of options and lays out the same table as help. Parse walks
 * the arguments and hands each to TakeLong, TakeShorts or the operand taker; the first two find
 * the option and call its m_take with the value. They share Parse's index by reference, so an
 * option that uses up the next argument moves the walk past it. A mistake found here is put in
 * strError and comes back as FALSE, which ends the parse at once. Options taken before the mistake
 * have already had their effect.
 */
#include "OptionTable.h"

#include <algorithm>

namespace {

const int HELP_COLUMN = 21;          // where an option's help starts
const int HELP_GOES_ON = HELP_COLUMN + 2;  // where its further lines start

// Gives FALSE back so that a caller can name the mistake and return in one statement.
BOOL Fail(CString& strError, const CString& strMistake) {
  strError = strMistake;
  return FALSE;
}

// "--ext=LIST", "--subfolders".
CString LongName(PCXSTR pszLong, const COption& option) {
  CString strName = CString(_T("--")) + pszLong;
  if (option.m_pszValue != nullptr) strName += CString(_T("=")) + option.m_pszValue;
  return strName;
}

// "  -r, --subfolders", "  --ext=LIST, --include-ext=LIST".
CString Names(const COption& option) {
  CString strNames(_T("  "));
  if (option.m_chShort != 0) strNames += CString(_T("-")) + option.m_chShort + _T(", ");
  strNames += LongName(option.m_pszLong, option);
  if (option.m_pszAlias != nullptr) strNames += _T(", ") + LongName(option.m_pszAlias, option);
  return strNames;
}

// The option's long names: its own, then the alias if it has one.
CAfxVector<CString> LongNames(const COption& option) {
  CAfxVector<CString> names{option.m_pszLong};
  if (option.m_pszAlias != nullptr) names.push_back(option.m_pszAlias);
  return names;
}

// The edits (a character put in, left out, changed, or two swapped) that make one name the other.
int EditDistance(const CString& a, const CString& b) {
  const int n = a.GetLength(), m = b.GetLength();
  // d[i][j] holds the edits between the first i characters of a and the first j of b. Row and
  // column 0 stand for an empty beginning, where every character has to be put in or left out.
  CAfxVector<CAfxVector<int>> d(n + 1, CAfxVector<int>(m + 1));
  for (int i = 0; i <= n; ++i) d[i][0] = i;
  for (int j = 0; j <= m; ++j) d[0][j] = j;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= m; ++j) {
      // The cheapest of leaving out a character of a, putting in one of b, or changing one into
      // the other, which costs nothing when they are equal.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // Two neighbours in the wrong order count as one edit: "fiels" is 1 away from "files", where
      // two changes would make it 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[n][m];
}

// How many edits a mistyped name may be away from the one meant: one in a short name, two beyond.
int EditsAllowed(const CString& strName) { return strName.GetLength() <= 4 ? 1 : 2; }

}  // namespace

BOOL COptionTable::Parse(const CStringVector& args, const std::function<BOOL(const CString&)>& takeOperand,
                         const std::function<BOOL()>& isDone, CString& strError) const {
  BOOL bOptionsEnded = FALSE;
  // isDone is asked before each argument, so once an option such as --help has settled the matter,
  // mistakes further on are not reported.
  for (size_t i = 0; i < args.size() && !isDone(); ++i) {
    const CString& arg = args[i];
    BOOL bTaken;
    // An empty argument and a lone "-" are operands too, being too short to name an option. After
    // "--" everything is, whatever it starts with.
    if (bOptionsEnded || arg.GetLength() < 2 || arg[0] != _T('-')) bTaken = takeOperand(arg);
    else if (arg == _T("--")) bTaken = bOptionsEnded = TRUE;
    else if (arg[1] == _T('-')) bTaken = TakeLong(args, i, strError);
    else bTaken = TakeShorts(args, i, isDone, strError);
    if (!bTaken) return FALSE;
  }
  return TRUE;
}

BOOL COptionTable::TakeLong(const CStringVector& args, size_t& i, CString& strError) const {
  const CString& arg = args[i];
  int nEquals = arg.Find(_T('='));
  // Only the first equals sign divides: "--ext=c" has it at 5, so the name is the 3 characters
  // from 2 and the value starts at 6. Later ones stay in the value.
  const COption* pOption = FindLong(nEquals < 0 ? arg.Mid(2) : arg.Mid(2, nEquals - 2), strError);
  if (pOption == nullptr) return FALSE;
  const CString strName = CString(_T("--")) + pOption->m_pszLong;
  if (pOption->m_pszValue == nullptr) {
    if (nEquals >= 0) return Fail(strError, strName + _T(" takes no value"));
    return pOption->m_take(CString());
  }
  if (nEquals >= 0) return pOption->m_take(arg.Mid(nEquals + 1));
  // Must come before the next argument is looked at, or an option whose value was left out would
  // swallow it.
  if (pOption->m_bValueOptional) return pOption->m_take(CString());
  if (i + 1 >= args.size()) return Fail(strError, _T("a value must follow ") + strName);
  // Taken as the value even if it starts with a dash. Moving i keeps Parse from reading it again.
  return pOption->m_take(args[++i]);
}

// The result points into m_options and is good only as long as the table is.
const COption* COptionTable::FindLong(const CString& strName, CString& strError) const {
  CAfxVector<const COption*> started;
  CString strStarted;
  for (const COption& option : m_options) {
    for (const CString& strLong : LongNames(option)) {
      // A whole name wins at once, even if longer names start with it or have already been
      // gathered.
      if (strLong == strName) return &option;
      if (strName.IsEmpty() || strLong.Left(strName.GetLength()) != strName) continue;
      strStarted += (strStarted.IsEmpty() ? _T("") : _T(", ")) + (_T("--") + strLong);
      // An option whose name and alias both start so is entered once, and so does not become
      // ambiguous with itself.
      if (std::find(started.begin(), started.end(), &option) == started.end()) started.push_back(&option);
    }
  }
  if (started.size() == 1) return started[0];
  if (started.empty()) Fail(strError, _T("unknown option: --") + strName + Suggestion(strName));
  else Fail(strError, _T("--") + strName + _T(" is ambiguous: ") + strStarted);
  return nullptr;
}

CString COptionTable::Suggestion(const CString& strName) const {
  // Starts one beyond the limit. Names at that distance may still be gathered, but the test at the
  // end drops them.
  int nClosest = EditsAllowed(strName) + 1;
  CString strClosest;
  for (const COption& option : m_options) {
    for (const CString& strLong : LongNames(option)) {
      int nEdits = EditDistance(strName, strLong);
      if (nEdits > nClosest) continue;
      // A closer name replaces those found so far, an equally close one is joined to them with "
      // or ".
      strClosest = (nEdits < nClosest || strClosest.IsEmpty() ? CString() : strClosest + _T(" or ")) + _T("--") + strLong;
      nClosest = nEdits;
    }
  }
  return nClosest <= EditsAllowed(strName) ? _T("; did you mean ") + strClosest + _T("?") : CString();
}

// Flags share one dash; an option with a value takes the rest of the argument, or else the next one.
BOOL COptionTable::TakeShorts(const CStringVector& args, size_t& i, const std::function<BOOL()>& isDone, CString& strError) const {
  const CString& arg = args[i];
  // With "-rj4", r is a flag and the loop goes on to j, which takes a value and so receives the
  // rest, "4".
  for (int at = 1; at < arg.GetLength(); ++at) {
    XCHAR ch = arg[at];
    const COption* pFound = nullptr;
    for (const COption& option : m_options) {
      if (option.m_chShort == ch) pFound = &option;
    }
    if (pFound == nullptr) return Fail(strError, _T("unknown option: -") + CString(&ch, 1));
    if (pFound->m_pszValue == nullptr) {
      if (!pFound->m_take(CString())) return FALSE;
      // Letters after the one that settled the matter are not looked at, as with whole arguments
      // in Parse.
      if (isDone()) return TRUE;
      continue;
    }
    if (at + 1 < arg.GetLength()) return pFound->m_take(arg.Mid(at + 1));
    if (i + 1 >= args.size()) return Fail(strError, _T("a value must follow -") + CString(&ch, 1));
    return pFound->m_take(args[++i]);
  }
  return TRUE;
}

// Names too wide for their column stand on a line of their own, as GNU programs lay them out and
// help2man reads them.
CString COptionTable::Help() const {
  CString strHelp;
  for (const COption& option : m_options) {
    CString strNames = Names(option);
    // Up to 19 characters leave at least two spaces before the help. "  -r, --subfolders" has 18
    // and gets 3.
    strHelp += strNames.GetLength() <= HELP_COLUMN - 2 ? strNames + CString(_T(' '), HELP_COLUMN - strNames.GetLength())
                                                      : strNames + _T("\n") + CString(_T(' '), HELP_COLUMN);
    int nStart = 0;
    // Each piece is copied with its line break and followed by the indent of the next line; the
    // last piece, or the whole of a one-line help, is added after the loop.
    for (int nBreak; (nBreak = option.m_strHelp.Find(_T('\n'), nStart)) >= 0; nStart = nBreak + 1) {
      strHelp += option.m_strHelp.Mid(nStart, nBreak + 1 - nStart) + CString(_T(' '), HELP_GOES_ON);
    }
    strHelp += option.m_strHelp.Mid(nStart) + _T("\n");
  }
  return strHelp;
}
