/*
 * Counts the files of one revision's tree from a git repository's objects and prints the report.
 * RunRevisionCount resolves the revision to a tree, loads the cache into a counter, finds the
 * wanted paths in the tree, then counts them in turn into one shared result, whose sums the tally
 * takes for the report. The helpers for the folder, the thread count and the failure status serve
 * the diff and history runs too.
 */
#include "RevisionCount.h"

#include "LanguageTally.h"
#include "LocReport.h"
#include "Program.h"
#include "afxgit.h"
#include "afxpath.h"
#include "afxthread.h"
#include "RevisionCache.h"
#include "RevisionCounter.h"

namespace {

// A PATH as given and where it lies in the tree.
struct TreeTarget {
  CString m_strGiven;
  // Empty for the whole tree, as when no PATH was given.
  CString m_strInTree;
};

// Every PATH found in the tree before anything is counted; FALSE, told, when one is missing.
BOOL FindTreeTargets(const CStringVector& given, CRevisionCounter& counter, const CGitId& tree,
                     CAfxVector<TreeTarget>& targets) {
  BOOL bAllFound = TRUE;
  for (const CString& strGiven : given) {
    TreeTarget target{strGiven, CRevisionCounter::TreePath(strGiven)};
    if (counter.Find(tree, target.m_strInTree) == CRevisionCounter::PATH_MISSING) {
      Tell(strGiven + _T(": no such file or folder"));
      // The loop goes on, so one run tells each missing path; on FALSE the caller drops the
      // targets.
      bAllFound = FALSE;
    }
    targets.push_back(target);
  }
  return bAllFound;
}

}  // namespace

int TellRevisionFailure(const CException* e, BOOL bTold) {
  const CGitException* pGit = dynamic_cast<const CGitException*>(e);
  // A usage mistake is told even when bTold is set, and ends in EXIT_USAGE rather than
  // EXIT_FAILED.
  if (pGit != nullptr && pGit->m_bUsage) {
    Tell(pGit->m_strText);
    return EXIT_USAGE;
  }
  if (!bTold) TellText(e);
  return EXIT_FAILED;
}

int RevisionJobs(const CLocArgs& parsed) {
  return parsed.m_nJobs > 0 ? parsed.m_nJobs : CWorkerThreads::ProcessorsAvailable();
}

BOOL FindRepositoryFolder(const CLocArgs& parsed, CString& strFolder) {
  if (AfxFullPath(parsed.m_strRepository.IsEmpty() ? CString(_T(".")) : parsed.m_strRepository, strFolder)) return TRUE;
  Tell(parsed.m_strRepository + _T(": no such folder"));
  return FALSE;
}

int RunRevisionCount(CLocArgs& parsed) {
  // Two paths such as src and src/lib reach the same files; this is set before the counter is
  // built from m_request.
  parsed.m_request.m_bPathsMayOverlap = parsed.m_paths.size() > 1;
  CLanguageTally tally(CLanguageTally::Wants{parsed.m_bFiles, parsed.m_bUnknown, parsed.m_bVerbose});
  CFailureReport report(tally);
  CCountResult result;
  try {
    CString strFolder;
    if (!FindRepositoryFolder(parsed, strFolder)) return EXIT_USAGE;
    CGitRepository repository(strFolder);
    CGitId tree = repository.TreeOf(parsed.m_strRevision);
    CRevisionCounter counter(parsed.m_request, repository, RevisionJobs(parsed));
    CRevisionCache cache(parsed, repository);
    cache.LoadInto(counter);
    CAfxVector<TreeTarget> targets;
    if (parsed.m_paths.empty()) targets.push_back(TreeTarget{CString(), CString()});
    else if (!FindTreeTargets(parsed.m_paths, counter, tree, targets)) return EXIT_USAGE;
    for (const TreeTarget& target : targets) {
      tally.ShowPathsAs(CPathShown{target.m_strInTree, target.m_strGiven});
      counter.Count(tree, target.m_strInTree, result, &report);
    }
    cache.SaveFrom(counter);
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    return TellRevisionFailure(e, report.m_bTold);
  }
  // The result gathers over all targets, so its sums go in once, after the loop: added inside it,
  // the first target's would count again with the second.
  tally.AddSums(result.m_sums);
  if (tally.Languages().empty()) Tell(_T("found no file of a known language"));
  CString strPassedOver = tally.PassedOverSummary(result.m_passedOver);
  if (!strPassedOver.IsEmpty()) Tell(strPassedOver);
  LocForm form;
  form.m_format = parsed.m_format;
  form.m_sort = parsed.m_sort;
  form.m_bFiles = parsed.m_bFiles;
  return Print(FormatLocReport(tally, form), result.m_nFailures > 0 ? EXIT_FAILED : EXIT_COUNTED);
}
