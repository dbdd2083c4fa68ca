/*
 * Decides which entries of a folder listing a walk skips and which subfolders it may go into, and
 * prepares the ignore rules those decisions read. LoadIgnoreRules fills the rules of a folder when
 * it is entered; the verdicts on its entries then reach them through the CFolderPlace passed in.
 * StartAt has to run before MayEnter, which compares volumes with the one noted there. The other
 * members are const and leave the object as it was.
 */
#include "rules/EntryRules.h"

#include "rules/IgnoreFile.h"
#include "rules/WorkTree.h"
#include "afxgitpath.h"
#include "afxpath.h"

void CEntryRules::StartAt(const CString& strTopFolder) {
  // If the identity cannot be read, m_bTopKnown stays FALSE and MayEnter lets every folder in.
  if (m_request.m_bOneFileSystem) m_bTopKnown = AfxGetPathIdentity(strTopFolder, m_top);
}

namespace {

BOOL IsVersionControlName(const CString& strName) {
  return AfxIsGitFolderName(strName) || strName == _T(".hg") || strName == _T(".svn") || strName == _T(".bzr");
}

BOOL IsDotOrDotDot(const CString& strName) { return strName == _T(".") || strName == _T(".."); }

}  // namespace

BOOL CEntryRules::IsPassedOver(const CFileFind& finder, const CFolderPlace& place, CPassedOver::Cause& cause) const {
  if (!Judge(finder, place, cause)) return FALSE;
  // Changed only after Judge has decided: "." begins with a dot, so Judge reports it as hidden.
  // When hidden entries are wanted, "." can come back FALSE, and IsWalkedSubfolder is what keeps
  // the walk from entering it.
  if (IsDotOrDotDot(finder.GetFileName())) cause = CPassedOver::selfOrParent;
  return TRUE;
}

BOOL CEntryRules::IsPassedOverByName(const CCountRequest& request, const CString& strName, CPassedOver::Cause& cause) {
  // Tested before the hidden names, so that .git is reported as version control and not as hidden.
  if ((request.m_bGitignore && AfxIsGitFolderName(strName)) ||
      (request.m_bVersionControlPassedOver && IsVersionControlName(strName))) {
    cause = CPassedOver::versionControl;
    return TRUE;
  }
  if (!request.m_bHiddenToo && strName[0] == _T('.')) {
    cause = CPassedOver::hidden;
    return TRUE;
  }
  return FALSE;
}

BOOL CEntryRules::Judge(const CFileFind& finder, const CFolderPlace& place, CPassedOver::Cause& cause) const {
  const CString& strName = finder.GetFileName();
  if (strName.IsEmpty()) return FALSE;
  // A link that is followed goes on to the tests below, where IsFolder still takes it for a file.
  if (finder.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT) && !m_request.m_bFollowLinks) {
    cause = CPassedOver::link;
    return TRUE;
  }
  BOOL bFolder = IsFolder(finder);
  if (IsPassedOverByName(m_request, strName, cause)) return TRUE;
  // The user's word first, as git reads the command line's patterns before the ignore files.
  CExclusion::Verdict verdict = m_request.m_pExclusion != nullptr
                                    ? m_request.m_pExclusion->Judge(strName, PathOf(place, finder), bFolder)
                                    : CExclusion::NOT_MATCHED;
  if (verdict == CExclusion::EXCLUDED) {
    cause = CPassedOver::excluded;
    return TRUE;
  }
  // A pattern that takes back skips the ignore files: "!keep.log" wins over a .gitignore with
  // "*.log". It cannot bring back a link or a hidden name, which have returned above.
  if (verdict == CExclusion::NOT_MATCHED && m_request.m_bGitignore && place.m_pIgnore != nullptr &&
      place.m_pIgnore->MatchEntry(strName, bFolder) == CIgnoreRules::IGNORED) {
    cause = CPassedOver::ignored;
    return TRUE;
  }
  // Set even when the result is FALSE, so cause means something only with TRUE. Folders pass, as
  // they may hold chosen files.
  cause = CPassedOver::notChosen;
  return m_request.m_bUnchosenPassedOver && !finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY) && CountedKind(finder) == KIND_NONE;
}

CPassedOver CEntryRules::Explain(const CFileFind& finder, const CFolderPlace& place, CPassedOver::Cause cause) const {
  CPassedOver passed{cause, finder.GetFilePath(), CString(), 0, CString()};
  if (cause != CPassedOver::ignored) return passed;
  const CPathPattern* pDecider = nullptr;
  // Matches again with the same name and folder flag as Judge, this time asking for the deciding
  // pattern. m_pIgnore is not null here, since Judge gives this cause only after testing it.
  place.m_pIgnore->MatchEntry(finder.GetFileName(), IsFolder(finder), &pDecider);
  if (pDecider == nullptr) return passed;
  passed.m_strRuleFile = pDecider->Source();
  passed.m_nRuleLine = pDecider->Line();
  passed.m_strRule = pDecider->Text();
  return passed;
}

CString CEntryRules::PathOf(const CFolderPlace& place, const CFileFind& finder) const {
  if (!m_bPaths) return CString();
  CAfxVector<const CFolderPlace*> way;  // up from the entry's folder
  // Stops before the top folder, which has no parent. For c.txt in b in a, way holds b, a, and
  // reading it backwards gives "a/b/c.txt".
  for (const CFolderPlace* p = &place; p->m_pParent != nullptr; p = p->m_pParent) way.push_back(p);
  CString strPath;
  for (auto it = way.rbegin(); it != way.rend(); ++it) {
    strPath += (*it)->m_strName;
    strPath += _T('/');
  }
  strPath += finder.GetFileName();
  return strPath;
}

BOOL CEntryRules::IsWalkedSubfolder(const CFileFind& finder) const {
  if (!m_request.m_bSubfolders || !finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  const CString& strName = finder.GetFileName();
  return strName != _T(".") && strName != _T("..");
}

BOOL CEntryRules::MayEnter(const CString& strFolder) const {
  if (!m_request.m_bOneFileSystem || !m_bTopKnown) return TRUE;
  CFileIdentity folder;
  // A folder whose identity cannot be read is stayed out of.
  return AfxGetPathIdentity(strFolder, folder) && folder.m_nVolume == m_top.m_nVolume;
}

void CEntryRules::LoadIgnoreRules(CIgnoreRules& rules, const CString& strFolder, BOOL bTop,
                                  const CRuleFilesListed& listed, CRuleFileOpener& opener) const {
  BOOL bDotIgnore = m_request.m_bDotIgnore;
  AFX_READ_GIT_INDEX pfnReadIndex = m_request.m_pfnReadIndex;
  if (bTop) LoadTopIgnoreRules(rules, strFolder, bDotIgnore, pfnReadIndex, opener);
  else if (!listed.m_bGit || !StartNestedRepository(rules, strFolder, pfnReadIndex, opener)) rules.TakeParentVerdict();
  // Entered for the files the index tracks alone: git reads no rules here.
  if (rules.IsInsideIgnored()) return;
  // Asked after the repository step above, which may have changed the answer. It limits .gitignore
  // only; .ignore is read outside a repository too.
  BOOL bGitignore = !m_request.m_bGitignoreInWorkTreeOnly || rules.IsInRepository();
  LoadFolderIgnoreFiles(rules, strFolder, bGitignore && listed.m_bGitignore, bDotIgnore && listed.m_bDotIgnore, opener);
}
