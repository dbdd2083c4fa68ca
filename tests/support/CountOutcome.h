// The engine's tests' words for a count: its options from words, and how it ended.
#pragma once

#include "CStringPrint.h"
#include "QuarvelEngine.h"
#include "TempTree.h"
#include "afxexcept.h"

#include <sstream>
#include <stdexcept>
#include <string>

// Options from words: the kinds' names (c cpp h java cs py all), and sub.
inline ScanOptions Options(const std::string& strWords) {
  ScanOptions options;
  std::istringstream words(strWords);
  for (std::string word; words >> word;) {
    Kind kind = KindNamed(ToCString(fs::path(word)));
    if (word == "sub") options.m_bSubfolders = TRUE;
    else if (kind != KIND_NONE) options.*g_kinds[kind].m_pbChosen = TRUE;
    else throw std::invalid_argument("no such option: " + word);
  }
  return options;
}

// What a failure of the walk was, as a word (a file error with its file name).
inline std::string KindOf(CException* e) {
  if (auto* pFile = dynamic_cast<CFileException*>(e)) return "CFileException " + Narrow(pFile->m_strFileName);
  if (dynamic_cast<CInvalidArgException*>(e)) return "CInvalidArgException";
  if (dynamic_cast<CMemoryException*>(e)) return "CMemoryException";
  return "CException";
}

// How a count ends: "total N", or the kind of failure that ended it. count adds to the total.
template <class Count>
std::string CountOutcome(Count count) {
  LONGLONG nTotal = 0;
  try {
    count(&nTotal);
  } catch (CException* e) {
    std::string kind = KindOf(e);
    e->Delete();
    return kind;
  }
  return "total " + std::to_string(nTotal);
}

// How the one-thread walk ends.
inline std::string WalkOutcome(const ScanOptions& options, const CString& strPattern,
                               CWalkObserver* pObserver = nullptr) {
  return CountOutcome([&](LONGLONG* pTotal) {
    CCountRequest request(options);
    CCountResult result;
    try {
      CountTree(request, strPattern, result, pObserver);
    } catch (CException*) {
      *pTotal = result.m_sums.Total();
      throw;
    }
    *pTotal = result.m_sums.Total();
  });
}

// The outcome of the parallel walk on nJobs.
inline std::string ParallelWalkOutcome(const ScanOptions& options, const CString& strPattern, int nJobs) {
  return CountOutcome([&](LONGLONG* pTotal) {
    CCountRequest request(options);
    CCountResult result;
    CountTreeInParallel(request, strPattern, nJobs, result);
    *pTotal = result.m_sums.Total();
  });
}

// The one-thread walk's outcome, after checking that the parallel walk ends alike on any jobs.
inline std::string EveryWalkOutcome(const ScanOptions& options, const CString& strPattern) {
  std::string outcome = WalkOutcome(options, strPattern);
  for (int nJobs : {2, 3, 8}) EXPECT_EQ(ParallelWalkOutcome(options, strPattern, nJobs), outcome) << nJobs << " jobs";
  return outcome;
}
