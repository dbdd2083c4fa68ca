#include "OptionTable.h"

namespace {

const int HELP_COLUMN = 21;          // where an option's help starts
const int HELP_GOES_ON = HELP_COLUMN + 2;  // where its further lines start

BOOL Fail(CString& strError, const CString& strMistake) {
  strError = strMistake;
  return FALSE;
}

// "  -r, --subfolders", "  --ext=LIST".
CString Names(const COption& option) {
  CString strNames(_T("  "));
  if (option.m_chShort != 0) strNames += CString(_T("-")) + option.m_chShort + _T(", ");
  strNames += CString(_T("--")) + option.m_pszLong;
  if (option.m_pszValue != nullptr) strNames += CString(_T("=")) + option.m_pszValue;
  return strNames;
}

}  // namespace

BOOL COptionTable::Parse(const CStringVector& args, const std::function<BOOL(const CString&)>& takeOperand,
                         const std::function<BOOL()>& isDone, CString& strError) const {
  BOOL bOptionsEnded = FALSE;
  for (size_t i = 0; i < args.size() && !isDone(); ++i) {
    const CString& arg = args[i];
    BOOL bTaken;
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
  CString strName = nEquals < 0 ? arg.Mid(2) : arg.Mid(2, nEquals - 2);
  for (const COption& option : m_options) {
    if (strName != option.m_pszLong) continue;
    if (option.m_pszValue == nullptr) {
      if (nEquals >= 0) return Fail(strError, _T("--") + strName + _T(" takes no value"));
      return option.m_take(CString());
    }
    if (nEquals >= 0) return option.m_take(arg.Mid(nEquals + 1));
    if (i + 1 >= args.size()) return Fail(strError, _T("a value must follow --") + strName);
    return option.m_take(args[++i]);
  }
  return Fail(strError, _T("unknown option: ") + (nEquals < 0 ? arg : arg.Left(nEquals)));
}

// Flags share one dash; an option with a value takes the rest of the argument, or else the next one.
BOOL COptionTable::TakeShorts(const CStringVector& args, size_t& i, const std::function<BOOL()>& isDone, CString& strError) const {
  const CString& arg = args[i];
  for (int at = 1; at < arg.GetLength(); ++at) {
    XCHAR ch = arg[at];
    const COption* pFound = nullptr;
    for (const COption& option : m_options) {
      if (option.m_chShort == ch) pFound = &option;
    }
    if (pFound == nullptr) return Fail(strError, _T("unknown option: -") + CString(&ch, 1));
    if (pFound->m_pszValue == nullptr) {
      if (!pFound->m_take(CString())) return FALSE;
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
    strHelp += strNames.GetLength() <= HELP_COLUMN - 2 ? strNames + CString(_T(' '), HELP_COLUMN - strNames.GetLength())
                                                      : strNames + _T("\n") + CString(_T(' '), HELP_COLUMN);
    int nStart = 0;
    for (int nBreak; (nBreak = option.m_strHelp.Find(_T('\n'), nStart)) >= 0; nStart = nBreak + 1) {
      strHelp += option.m_strHelp.Mid(nStart, nBreak + 1 - nStart) + CString(_T(' '), HELP_GOES_ON);
    }
    strHelp += option.m_strHelp.Mid(nStart) + _T("\n");
  }
  return strHelp;
}
