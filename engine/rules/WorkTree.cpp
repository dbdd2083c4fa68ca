#include "rules/WorkTree.h"

#include "rules/GitConfig.h"
#include "rules/IgnoreFile.h"
#include "afxenv.h"
#include "afxfile.h"
#include "afxgitpath.h"
#include "afxpath.h"

#include <new>

namespace {

// A look that is cheap on every platform: whether anything answers at the path.
BOOL PathExists(const CString& strPath) {
  LONGLONG nIndex = 0;
  return AfxGetPathFileIndex(strPath, nIndex);
}

CString GitPath(const CString& strFolder) { return AfxJoinPath(strFolder, _T(".git")); }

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
  while (!PathExists(GitPath(strTop))) {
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

// A path that git wrote, taken from strBase when it is relative.
CString ResolvedFrom(const CString& strBase, const CString& strPath) {
  BOOL bAbsolute = !strPath.IsEmpty() && (AfxIsPathSeparator(strPath[0]) || AfxDriveLength(strPath) > 0);
  CString strJoined = bAbsolute ? strPath : AfxJoinPath(strBase, strPath);
  CString strFull;
  return AfxFullPath(strJoined, strFull) ? strFull : strJoined;
}

// The first line of a small file git wrote, without its line end; FALSE when it does not open.
BOOL ReadFirstLine(const CString& strPath, CString& strLine, CRuleFileOpener& opener) {
  CFileText text;
  if (!ReadIgnoreFile(strPath, text, opener)) return FALSE;
  size_t nEnd = 0;
  while (nEnd < text.size() && text[nEnd] != '\n' && text[nEnd] != '\r') ++nEnd;
  strLine = AfxPathFromGitBytes(text.data(), nEnd);
  return TRUE;
}

// Where a work tree's own index lies: the .git folder, or for a .git file ("gitdir: PATH", as
// --separate-git-dir, submodules and linked worktrees write it) the folder it names.
CString GitDirOf(const CString& strTop, CRuleFileOpener& opener) {
  CString strGitDir = GitPath(strTop);
  const CString strPrefix = _T("gitdir: ");
  CString strLine;
  if (ReadFirstLine(strGitDir, strLine, opener) && strLine.Left(strPrefix.GetLength()) == strPrefix) {
    strGitDir = ResolvedFrom(strTop, strLine.Mid(strPrefix.GetLength()));
  }
  return strGitDir;
}

// Where the repository of a work tree keeps its exclude file and its config: its git folder, and
// for a linked worktree the main repository's ("commondir").
CString CommonDirOf(const CString& strGitDir, CRuleFileOpener& opener) {
  CString strCommon;
  if (ReadFirstLine(AfxJoinPath(strGitDir, _T("commondir")), strCommon, opener)) return ResolvedFrom(strGitDir, strCommon);
  return strGitDir;
}

void ReadConfigFile(CGitConfig& config, const CString& strPath, CRuleFileOpener& opener) {
  CFileText text;
  if (ReadIgnoreFile(strPath, text, opener)) config.Read(text.data(), text.size());
}

// git's own folder of the user's settings: $XDG_CONFIG_HOME/git, else ~/.config/git.
BOOL UserGitFolder(CString& strFolder) {
  CString strBase;
  if (AfxGetEnvironmentPath(_T("XDG_CONFIG_HOME"), strBase)) {
    strFolder = AfxJoinPath(strBase, _T("git"));
    return TRUE;
  }
  CString strHome;
  if (!AfxGetHomeFolder(strHome)) return FALSE;
  strFolder = AfxJoinPath(AfxJoinPath(strHome, _T(".config")), _T("git"));
  return TRUE;
}

// The global configuration, then the repository's: the last one read wins.
CGitConfig ReadConfig(const CString& strCommonDir, CRuleFileOpener& opener) {
  CGitConfig config;
  CString strUserGit, strHome;
  if (UserGitFolder(strUserGit)) ReadConfigFile(config, AfxJoinPath(strUserGit, _T("config")), opener);
  if (AfxGetHomeFolder(strHome)) ReadConfigFile(config, AfxJoinPath(strHome, _T(".gitconfig")), opener);
  ReadConfigFile(config, AfxJoinPath(strCommonDir, _T("config")), opener);
  return config;
}

// core.excludesFile, "~/" taken as the home folder and a relative path from the top; by default
// the user's git folder's "ignore". FALSE when there is none.
BOOL ExcludesFileOf(const CGitConfig& config, const CString& strTop, CString& strPath) {
  if (!config.m_bExcludesFileSet) {
    CString strUserGit;
    if (!UserGitFolder(strUserGit)) return FALSE;
    strPath = AfxJoinPath(strUserGit, _T("ignore"));
    return TRUE;
  }
  const CString& strValue = config.m_strExcludesFile;
  if (strValue.IsEmpty()) return FALSE;
  CString strHome;
  if (strValue.Left(2) == _T("~/") && AfxGetHomeFolder(strHome)) {
    strPath = AfxJoinPath(strHome, strValue.Mid(2));
    return TRUE;
  }
  strPath = ResolvedFrom(strTop, strValue);
  return TRUE;
}

}  // namespace

// Builds the rules of one repository from the weakest up: the excludes file, the exclude file,
// then (for the folder counted) the .gitignore files from the top down.
class CRepositoryLoader {
 public:
  CRepositoryLoader(const CString& strTop, CRuleFileOpener& opener) : m_strTop(strTop), m_opener(opener) {}

  // pfnReadIndex: how the index is read, or nullptr to read none.
  std::unique_ptr<CRulesAbove> LoadRepositoryFiles(AFX_READ_GIT_INDEX pfnReadIndex) {
    std::unique_ptr<CRulesAbove> pAbove(new (std::nothrow) CRulesAbove);
    if (!pAbove) AfxThrowMemoryException();
    CString strGitDir = GitDirOf(m_strTop, m_opener);
    if (pfnReadIndex != nullptr) pAbove->TakeTracked(pfnReadIndex, AfxJoinPath(strGitDir, _T("index")));
    CString strCommonDir = CommonDirOf(strGitDir, m_opener);
    CGitConfig config = ReadConfig(strCommonDir, m_opener);
    pAbove->m_bFoldCase = config.m_bIgnoreCase;
    CString strExcludesFile;
    if (ExcludesFileOf(config, m_strTop, strExcludesFile)) Load(*pAbove, strExcludesFile);
    Load(*pAbove, AfxJoinPath(AfxJoinPath(strCommonDir, _T("info")), _T("exclude")));
    return pAbove;
  }

  // Down from the top to the counted folder's parent; the counted folder's own files are the caller's.
  void LoadFoldersDownTo(CRulesAbove& above, const CString& strFromTop, BOOL bDotIgnore) {
    above.StartAt(AfxGitBytesOf(strFromTop));
    CString strFolder = m_strTop;
    for (int iPart = 0; iPart < strFromTop.GetLength();) {
      CGitBytes base = AfxGitBytesOf(strFromTop.Left(iPart));
      CPatternList& gitPatterns = above.AddStrongest(base);
      AppendFolderIgnoreFiles(gitPatterns, above.AddStrongest(base, CIgnoreRules::DOT_IGNORE_RANK), strFolder,
                              bDotIgnore, above.m_bFoldCase, m_opener);
      int iSlash = strFromTop.Find(_T('/'), iPart);
      strFolder = AfxJoinPath(strFolder, strFromTop.Mid(iPart, iSlash - iPart));
      // git reads no rules below a folder it ignores: all of it is ignored.
      if (above.MatchFromTop(AfxGitBytesOf(strFromTop.Left(iSlash)), TRUE, nullptr) == CIgnoreRules::IGNORED) {
        above.m_bEverythingIgnored = TRUE;
        break;
      }
      iPart = iSlash + 1;
    }
  }

 private:
  void Load(CRulesAbove& above, const CString& strPath) {
    CFileText text;
    if (!ReadIgnoreFile(strPath, text, m_opener)) return;
    AppendPatternLines(text.data(), text.size(), above.AddStrongest(CGitBytes()), above.m_bFoldCase, strPath);
  }

  const CString& m_strTop;
  CRuleFileOpener& m_opener;
};

void LoadTopIgnoreRules(CIgnoreRules& rules, const CString& strTopFolder, BOOL bDotIgnore,
                        AFX_READ_GIT_INDEX pfnReadIndex, CRuleFileOpener& opener) {
  // git works from the real path: a link into a work tree leads to its rules.
  CString strCounted = AfxWithoutClosingSeparator(strTopFolder);
  CString strReal;
  if (AfxRealPath(strCounted, strReal)) strCounted = AfxWithoutClosingSeparator(strReal);
  CString strTop;
  if (!FindWorkTreeTop(strCounted, strTop)) {
    // In no work tree: only its own files, and theirs below it.
    std::unique_ptr<CRulesAbove> pAbove(new (std::nothrow) CRulesAbove);
    if (!pAbove) AfxThrowMemoryException();
    rules.StartRepository(std::move(pAbove), FALSE);
    return;
  }
  CRepositoryLoader loader(strTop, opener);
  std::unique_ptr<CRulesAbove> pAbove = loader.LoadRepositoryFiles(pfnReadIndex);
  loader.LoadFoldersDownTo(*pAbove, PartsBelow(strTop, strCounted), bDotIgnore);
  rules.StartRepository(std::move(pAbove));
}

BOOL StartNestedRepository(CIgnoreRules& rules, const CString& strFolder, AFX_READ_GIT_INDEX pfnReadIndex,
                           CRuleFileOpener& opener) {
  if (!PathExists(GitPath(strFolder))) return FALSE;
  rules.StartRepository(CRepositoryLoader(strFolder, opener).LoadRepositoryFiles(pfnReadIndex));
  return TRUE;
}
