#include "WorkTree.h"

#include "IgnoreFile.h"
#include "afxfile.h"
#include "afxpath.h"

#include <new>

namespace {

BOOL PathExists(const CString& strPath) {
  CFileIdentity identity;
  return AfxGetPathIdentity(strPath, identity);
}

// Makes an absolute folder (no closing separator unless a root) its parent; FALSE for a root.
BOOL GoUp(CString& strFolder) {
  int nRoot = AfxDriveLength(strFolder) + 1;  // "/" or "C:\\"
  int n = strFolder.GetLength();
  if (n <= nRoot) return FALSE;
  int i = n - 1;
  while (i >= nRoot && !AfxIsPathSeparator(strFolder[i])) --i;
  strFolder = strFolder.Left(i >= nRoot ? i : nRoot);
  return TRUE;
}

// The nearest folder at or above the folder that holds a .git, folder or file; FALSE in none.
BOOL FindWorkTreeTop(const CString& strFolder, CString& strTop) {
  strTop = strFolder;
  while (!PathExists(AfxJoinPath(strTop, _T(".git")))) {
    if (!GoUp(strTop)) return FALSE;
  }
  return TRUE;
}

// The parts of strFolder below strTop, each closed by '/': "src/lib/".
CString PartsBelow(const CString& strTop, const CString& strFolder) {
  CString strParts;
  for (int i = strTop.GetLength(); i < strFolder.GetLength(); ++i) {
    if (!AfxIsPathSeparator(strFolder[i])) strParts += strFolder[i];
    else if (!strParts.IsEmpty() && strParts[strParts.GetLength() - 1] != '/') strParts += _T('/');
  }
  if (!strParts.IsEmpty() && strParts[strParts.GetLength() - 1] != '/') strParts += _T('/');
  return strParts;
}

}  // namespace

CIgnoreRules::Verdict CRulesAbove::Match(const CGitBytes& pathFromCounted, BOOL bFolder) const {
  return MatchFromTop(m_countedFromTop + pathFromCounted, bFolder);
}

CIgnoreRules::Verdict CRulesAbove::MatchFromTop(const CGitBytes& pathFromTop, BOOL bFolder) const {
  size_t nNameAt = NameStart(pathFromTop);
  for (const CAboveFile& file : m_files) {
    CIgnoreRules::Verdict verdict = MatchBelow(file.m_patterns, file.m_baseFromTop, pathFromTop, nNameAt, bFolder);
    if (verdict != CIgnoreRules::NOT_MATCHED) return verdict;
  }
  return CIgnoreRules::NOT_MATCHED;
}

void CRulesAbove::Load(const CString& strPath, const CGitBytes& baseFromTop) {
  CFileText text;
  if (!ReadIgnoreFile(strPath, text)) return;
  m_files.emplace_front();
  m_files.front().m_baseFromTop = baseFromTop;
  AppendPatternLines(text.data(), text.size(), m_files.front().m_patterns);
}

void LoadTopIgnoreRules(CIgnoreRules& rules, const CString& strTopFolder) {
  CString strCounted = AfxWithoutClosingSeparator(strTopFolder);
  CString strTop;
  if (!FindWorkTreeTop(strCounted, strTop)) strTop = strCounted;  // in no work tree: only its own files
  std::unique_ptr<CRulesAbove> pAbove(new (std::nothrow) CRulesAbove);
  if (!pAbove) AfxThrowMemoryException();
  CString strFromTop = PartsBelow(strTop, strCounted);
  pAbove->m_countedFromTop = AfxGitBytesOf(strFromTop);
  pAbove->Load(AfxJoinPath(AfxJoinPath(AfxJoinPath(strTop, _T(".git")), _T("info")), _T("exclude")), CGitBytes());
  // Down from the top to the counted folder's parent; the counted folder's own file is the caller's.
  CString strFolder = strTop;
  for (int iPart = 0; iPart < strFromTop.GetLength();) {
    pAbove->Load(AfxJoinPath(strFolder, _T(".gitignore")), AfxGitBytesOf(strFromTop.Left(iPart)));
    int iSlash = strFromTop.Find(_T('/'), iPart);
    strFolder = AfxJoinPath(strFolder, strFromTop.Mid(iPart, iSlash - iPart));
    // git reads no rules below a folder it ignores: all of it is ignored.
    if (pAbove->MatchFromTop(AfxGitBytesOf(strFromTop.Left(iSlash)), TRUE) == CIgnoreRules::IGNORED) {
      pAbove->m_bEverythingIgnored = TRUE;
      break;
    }
    iPart = iSlash + 1;
  }
  rules.SetRulesAbove(std::move(pAbove));
}
