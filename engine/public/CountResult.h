// What a count found, and what it tells as it goes.
#pragma once

#include "CountSums.h"
#include "FileNames.h"
#include "afxexcept.h"

// Where a failure met the walk, and what it was: the walk owns the failure, the observer only
// looks at it while it is told.
struct CWalkFailure {
  const CException& m_error;
  // The folder whose listing failed or whose name is too long, or the file whose read failed.
  CString m_strWhere;
  // For a folder that could not be listed: the platform's reason; 0 otherwise, or when none is known.
  LONGLONG m_lListError = 0;
  BOOL m_bCountGoesOn = FALSE;  // keep-going was asked: the count goes on with the next entry
};

// An entry of a listing that the walk neither counted nor entered, and why.
struct CPassedOver {
  // notChosen: a file whose name no kind chosen matches, with m_bUnchosenPassedOver.
  // selfOrParent: "." or "..", which a listing may hold, is never told.
  enum Cause { link, versionControl, hidden, excluded, ignored, notChosen, selfOrParent, CAUSES };
  Cause m_cause;
  CString m_strPath;
  // When ignored, the pattern that decided, as `git check-ignore -v` names it: its file (empty
  // for everything inside a folder that git ignores), its line, its text.
  CString m_strRuleFile;
  int m_nRuleLine = 0;
  CString m_strRule;
};

// How many entries were passed over, for each cause.
struct CPassedOverSums {
  LONGLONG m_n[CPassedOver::CAUSES] = {};

  void Add(const CPassedOverSums& other) {
    for (int i = 0; i < CPassedOver::CAUSES; ++i) m_n[i] += other.m_n[i];
  }
};

// What the walk tells as it goes, for front ends that show more than the total. The calls come
// from one thread at a time, and in the one-thread walk's order but for OnProgress; the names of
// files held for m_bEachFileOnce come once the walk is done, in path order (CFileNames::Settle).
class CWalkObserver {
 public:
  virtual ~CWalkObserver() = default;
  // TRUE: every file counted that WantsFile takes is told to OnFileCounted. Otherwise the walk
  // keeps no record of each file and hands over its sums alone.
  virtual BOOL WantsEachFile() const { return FALSE; }
  // With WantsEachFile, whether this file, just measured, is told; the sums count it either way.
  // The parallel walk's workers ask it at once: it may read only what the count does not change.
  virtual BOOL WantsFile(Kind kind, const CFileMeasure& measure) const {
    (void)kind, (void)measure;
    return TRUE;
  }
  // An entry that the filter accepted as kind went to the per-file step; measure.m_nAmount is 0
  // when it did not open as a file (a folder, "." and "..", a file another program holds).
  virtual void OnFileCounted(Kind kind, const CString& strPath, const CFileMeasure& measure) {
    (void)kind, (void)strPath, (void)measure;
  }
  // With m_bEachFileOnce and WantsEachFile: a name of a file that counted under another name,
  // told to OnFileCounted before (when WantsFile took it); what it holds is not counted again.
  virtual void OnFileCountedAlready(Kind kind, const CString& strPath, const CFileMeasure& measure) {
    (void)kind, (void)strPath, (void)measure;
  }
  // TRUE: each entry passed over is told to OnPassedOver, in its place in the walk's order.
  virtual BOOL WantsPassedOver() const { return FALSE; }
  virtual void OnPassedOver(const CPassedOver& passed) { (void)passed; }
  // Files and bytes measured so far, for a status line: it may run ahead of the walk's order.
  virtual void OnProgress(LONGLONG nFiles, LONGLONG nBytes) { (void)nFiles, (void)nBytes; }
  // A failure: told once, where the walk met it. Without keep-going it is the last call, just
  // before the failure leaves the walk.
  virtual void OnFailure(const CWalkFailure& failure) { (void)failure; }
};

// What a count found.
struct CCountResult {
  CCountSums m_sums;
  LONGLONG m_nFailures = 0;  // told and gone past, with keep-going
  CPassedOverSums m_passedOver;  // the entries of listings neither counted nor entered
  CFileNames m_names;  // with m_bEachFileOnce: the files that may have several names, by identity
};
