// Two revisions compared file by file, for the lines each language gained and lost: git's own line
// diff, with its rename detection, each line classed as code, comment or blank in its own file.
#pragma once

#include "CountRequest.h"
#include "FileMeasure.h"
#include "RevisionCounter.h"
#include "afxgit.h"

// One path of either revision that a count of that revision counts (by the request's rules, of a
// known language). Where a file keeps its language, m_added holds the lines of NEW that the diff
// added and m_removed those of OLD it removed, by their class; a line the diff kept whose class
// changed (a comment opened above it) is removed in its old class and added in its new, so that
// m_added - m_removed is NEW's split less OLD's. A file that changes language, binary data, or
// lines git and the count divide otherwise: every line removed and every line added.
struct CFileChange {
  const CLanguage* m_pOld;  // nullptr: not counted in OLD
  const CLanguage* m_pNew;  // nullptr: not counted in NEW
  CLineSplit m_added;
  CLineSplit m_removed;
  CString m_strOldPath;
  CString m_strNewPath;
};

// Tells take of every change, in the diff's order; a file unchanged is not told (a count of NEW
// holds it), nor one whose mode alone changed. Only the trees that differ are read; the files'
// lines are compared on up to nJobs threads. Measures the counter holds are taken from it, and
// those made are given to it. Raises as CRevisionCounter::Count does for an object that is
// missing or damaged.
void DiffRevisions(const CCountRequest& request, CGitRepository& repository, CRevisionCounter& counter, int nJobs,
                   const CGitId& oldTree, const CGitId& newTree, const std::function<void(const CFileChange&)>& take);
