#include "walk/FolderVisit.h"

#include "public/QuarvelEngine.h"
#include "afxexcept.h"

#include <utility>

CFolderVisit::CFolderVisit(const CFolderVisit* pParent, const CString& strFolder, const CString& strPattern,
                           const CString& strName)
    : m_pParent(pParent), m_strFolder(strFolder), m_strPattern(strPattern),
      m_ignore(pParent != nullptr ? &pParent->m_ignore : nullptr, strName) {
  m_place.m_pParent = pParent != nullptr ? &pParent->m_place : nullptr;
  m_place.m_strName = strName;
  m_look.Look(m_strFolder, pParent != nullptr ? pParent->m_finder.GetOpenHint() : COpenHint());
}

CString CFolderVisit::Folder() const {
  return m_strFolder.IsEmpty() ? AfxWithoutClosingSeparator(m_finder.GetRoot()) : m_strFolder;
}

namespace {

// Frees the string's memory, which assigning an empty string would keep.
void LetGo(CString& str) { CString gone(std::move(str)); }

BOOL IsOnItsOwnPath(const CFolderVisit& visit) {
  for (const CFolderVisit* p = visit.m_pParent; p != nullptr; p = p->m_pParent) {
    if (p->m_look.MayBeSameAs(visit.m_look) && p->m_look.IsSameAs(visit.m_look, p->Folder(), visit.Folder())) return TRUE;
  }
  return FALSE;
}

void StartListing(CFolderVisit& visit, const CFileFind* pFoundBy) {
  CString strPattern = visit.m_strPattern.IsEmpty() ? MakeSearchPattern(visit.m_strFolder) : visit.m_strPattern;
  LetGo(visit.m_strPattern);
  BOOL bStarted;
  try {
    bStarted = pFoundBy != nullptr ? visit.m_finder.FindSubfolder(strPattern, *pFoundBy) : visit.m_finder.FindFile(strPattern);
  } catch (CException*) {
    visit.m_lListError = visit.m_finder.GetStartError();
    throw;
  }
  visit.m_lListError = visit.m_finder.GetStartError();
  // Below the top, the listing's root holds the path from now on, shared with the listings above.
  if (bStarted && visit.m_pParent != nullptr) LetGo(visit.m_strFolder);
}

// The listing, started before the rules, spares them a look for each file that is not there.
CRuleFilesListed ListedRuleFiles(const CFileFind& finder) {
  CRuleFilesListed listed;
  listed.m_bGit = finder.MayHold(_T(".git"));
  listed.m_bGitignore = finder.MayHold(_T(".gitignore"));
  listed.m_bDotIgnore = finder.MayHold(_T(".ignore"));
  return listed;
}

}  // namespace

BOOL EnterFolder(const CEntryRules& rules, CFolderVisit& visit, const CFileFind* pFoundBy, CRuleFileOpener& opener) {
  if (IsOnItsOwnPath(visit) || !rules.MayEnter(visit.m_strFolder)) return FALSE;
  StartListing(visit, pFoundBy);
  if (rules.Request().m_bGitignore) {
    LONGLONG lListError = visit.m_lListError;
    // A failure of the rules is the folder's own, whatever its listing did.
    visit.m_lListError = 0;
    rules.LoadIgnoreRules(visit.m_ignore, visit.Folder(), visit.m_pParent == nullptr, ListedRuleFiles(visit.m_finder),
                          opener);
    visit.m_lListError = lListError;
    visit.m_place.m_pIgnore = &visit.m_ignore;
  }
  return TRUE;
}

BOOL TellFailure(const CCountRequest& request, CWalkObserver* pObserver, CCountResult& result, const CException& e,
                 const CString& strWhere, LONGLONG lListError) {
  BOOL bGoOn = request.m_bKeepGoing && dynamic_cast<const CMemoryException*>(&e) == nullptr;
  if (pObserver != nullptr) pObserver->OnFailure(CWalkFailure{e, strWhere, lListError, bGoOn});
  if (bGoOn) ++result.m_nFailures;
  return bGoOn;
}
