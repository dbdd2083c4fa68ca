#include "rules/EntryRules.h"

#include "rules/IgnoreFile.h"
#include "rules/WorkTree.h"
#include "afxgitpath.h"
#include "afxpath.h"

void CEntryRules::StartAt(const CString& strTopFolder) {
  if (m_request.m_bOneFileSystem) m_bTopKnown = AfxGetPathIdentity(strTopFolder, m_top);
}

BOOL CEntryRules::IsPassedOver(const CFileFind& finder, const CFolderPlace& place) const {
  const CString& strName = finder.GetFileName();
  if (strName.IsEmpty()) return FALSE;
  BOOL bLink = finder.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT);
  if (bLink && !m_request.m_bFollowLinks) return TRUE;
  // Git takes a link for a file, whatever it leads to.
  BOOL bFolder = !bLink && finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY);
  CString strRelative = m_bPaths ? place.m_strRelative + strName : CString();
  if (m_request.m_bGitignore && AfxIsGitFolderName(strName)) return TRUE;
  // The user's word first, as git reads the command line's patterns before the ignore files.
  CExclusion::Verdict verdict = m_request.m_pExclusion != nullptr
                                    ? m_request.m_pExclusion->Judge(strName, strRelative, bFolder)
                                    : CExclusion::NOT_MATCHED;
  if (verdict != CExclusion::NOT_MATCHED) return verdict == CExclusion::EXCLUDED;
  return m_request.m_bGitignore && place.m_pIgnore != nullptr &&
         place.m_pIgnore->Match(strRelative, bFolder) == CIgnoreRules::IGNORED;
}

BOOL CEntryRules::IsWalkedSubfolder(const CFileFind& finder) const {
  if (!m_request.m_bSubfolders || !finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  const CString& strName = finder.GetFileName();
  return strName != _T(".") && strName != _T("..");
}

BOOL CEntryRules::MayEnter(const CString& strFolder) const {
  if (!m_request.m_bOneFileSystem || !m_bTopKnown) return TRUE;
  CFileIdentity folder;
  return AfxGetPathIdentity(strFolder, folder) && folder.m_nVolume == m_top.m_nVolume;
}

void CEntryRules::LoadIgnoreRules(CIgnoreRules& rules, const CString& strFolder, BOOL bTop,
                                  CRuleFileOpener& opener) const {
  BOOL bDotIgnore = m_request.m_bDotIgnore;
  if (bTop) LoadTopIgnoreRules(rules, strFolder, bDotIgnore, opener);
  else StartNestedRepository(rules, strFolder, opener);
  BOOL bGitignore = !m_request.m_bGitignoreInWorkTreeOnly || rules.IsInRepository();
  LoadFolderIgnoreFiles(rules, strFolder, bGitignore, bDotIgnore, opener);
}
