/*
 * Tells the two kinds of --exclude pattern apart, turns the path kind into a CPathPattern, and
 * recognizes a pattern written as an absolute path to the folder counted. The functions keep no
 * state, and strMistake is set only when parsing returns FALSE.
 */
#include "rules/ExcludePattern.h"

#include "afxpath.h"

namespace {

// A path as a pattern written by a user may spell it: '/' between parts, and on Windows in any case.
CString ComparableForm(const CString& strPath) {
  CString strForm;
  for (int i = 0; i < strPath.GetLength(); ++i) {
    XCHAR ch = AfxFoldUserCase(strPath[i]);
    strForm += AfxIsUserSeparator(ch) || AfxIsPathSeparator(ch) ? _T('/') : ch;
  }
  return strForm;
}

}  // namespace

BOOL IsTakeBack(const CString& strPattern) { return !strPattern.IsEmpty() && strPattern[0] == _T('!'); }

BOOL IsPathPattern(const CString& strPattern) {
  for (int i = 0; i < strPattern.GetLength(); ++i) {
    if (AfxIsUserSeparator(strPattern[i])) return TRUE;
  }
  return FALSE;
}

BOOL ParseExcludePattern(const CString& strPattern, CPathPattern& pattern, CString& strMistake) {
  CString strLine;
  for (int i = 0; i < strPattern.GetLength(); ++i) {
    strLine += AfxIsUserSeparator(strPattern[i]) ? _T('/') : strPattern[i];
  }
  // The '!' comes off for the checks only; Parse is given strLine with it.
  CString strBody = IsTakeBack(strLine) ? strLine.Mid(1) : strLine;
  if (AfxIsAbsoluteForUser(strBody)) {
    strMistake = _T("an absolute path never matches: give the path from the folder counted");
    return FALSE;
  }
  // Looks at whole parts, so "a/../b" is refused and "a/..b" is not. A closing slash gives an
  // empty last part, which passes.
  for (int iPart = 0; iPart <= strBody.GetLength();) {
    int iSlash = strBody.Find(_T('/'), iPart);
    if (iSlash < 0) iSlash = strBody.GetLength();
    CString strPart = strBody.Mid(iPart, iSlash - iPart);
    if (strPart == _T(".") || strPart == _T("..")) {
      strMistake = _T("a . or .. part never matches: give the path from the folder counted");
      return FALSE;
    }
    iPart = iSlash + 1;
  }
  if (!pattern.Parse(strLine)) {
    strMistake = _T("a blank or a # comment holds no pattern");
    return FALSE;
  }
  return TRUE;
}

BOOL ExcludeNamesFolderPath(const CString& strExclude, const CString& strFolder) {
  CString strRaw = AfxWithoutClosingSeparator(strFolder);
  // At a root both readings name the same path.
  if (strRaw.GetLength() <= AfxDriveLength(strRaw) + 1) return FALSE;
  CString strPath = ComparableForm(strRaw);
  CString strPattern = ComparableForm(IsTakeBack(strExclude) ? strExclude.Mid(1) : strExclude);
  auto beginsWith = [&](const CString& strStart) -> BOOL {
    int n = strStart.GetLength();
    // The match has to end at a part: for /src, "/src" and "/src/build" begin with it but "/srcs"
    // does not. An empty start would match everything, so it is turned down first.
    if (n == 0 || strPattern.Left(n) != strStart) return FALSE;
    return strPattern.GetLength() == n || strPattern[n] == '/';
  };
  // On Windows the folder may be written without its drive, as "\\src\\build" for C:\\src.
  return beginsWith(strPath) || beginsWith(strPath.Mid(AfxDriveLength(strPath)));
}
