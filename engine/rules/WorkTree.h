// Finding the repository a folder belongs to, and loading the rules that hold there beyond the
// folder's own files (CRulesAbove).
#pragma once

#include "rules/IgnoreRules.h"
#include "afxgitindex.h"

// opener, below: how the walk that loads the rules opens their files.
class CRuleFileOpener;

// Gives the rules of the folder counted (strTopFolder, absolute) what holds there from higher up;
// the caller loads the folder's own .gitignore after. bDotIgnore: .ignore files are read too.
// pfnReadIndex: how a work tree's index is read, to know what it tracks; nullptr: read none.
void LoadTopIgnoreRules(CIgnoreRules& rules, const CString& strTopFolder, BOOL bDotIgnore,
                        AFX_READ_GIT_INDEX pfnReadIndex, CRuleFileOpener& opener);
// A folder below the folder counted that holds its own .git starts its repository's rules: the
// rules of the folders above stop there. FALSE, changing nothing, for any other folder.
BOOL StartNestedRepository(CIgnoreRules& rules, const CString& strFolder, AFX_READ_GIT_INDEX pfnReadIndex,
                           CRuleFileOpener& opener);
