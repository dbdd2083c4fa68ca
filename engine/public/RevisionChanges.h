// Two revisions, or a revision and a folder, or two folders, compared file by file, for the lines
// each language gained and lost: git's own line diff (between revisions with its rename
// detection), each line classed as code, comment or blank in its own file.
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

// A file that a count of a folder counted: its path from the folder, '/' between its parts, as a
// tree writes it; the path it is read by; its measure.
struct CFolderFile {
  CString m_strPath;
  CString m_strFull;
  CFileMeasure m_measure;
};

// One side of a diff: a revision's tree, or (m_pFiles) the files a count of a folder counted.
struct CDiffSide {
  CGitId m_tree;
  const CAfxVector<CFolderFile>* m_pFiles;
};

// As DiffRevisions, where a side or both are folders. The files are paired by path, git finding
// renames only between trees; a pair is the same where its bytes are (a folder's files are read
// and hashed as git hashes a blob on up to nJobs threads). repository and counter serve a tree
// side (both nullptr when neither is one): its blobs are taken as a count of it takes them, their
// measures from the counter where it holds them. Raises as DiffRevisions does, and names a
// folder's file that can no longer be read.
void DiffByPath(const CCountRequest& request, CGitRepository* pRepository, const CRevisionCounter* pCounter, int nJobs,
                const CDiffSide& oldSide, const CDiffSide& newSide, const std::function<void(const CFileChange&)>& take);
