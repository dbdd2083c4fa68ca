// The engine's tests' words for a count: its options from words, and how it ended.
#pragma once

#include "CStringPrint.h"
#include "FolderWalk.h"
#include "afxexcept.h"

#include <sstream>
#include <stdexcept>
#include <string>

// Options from words: c cpp h java cs py all sub.
inline ScanOptions Options(const std::string& strWords) {
  ScanOptions options;
  std::istringstream words(strWords);
  for (std::string word; words >> word;) {
    BOOL* pbFlag = word == "c"      ? &options.m_bExtC
                   : word == "cpp"  ? &options.m_bExtCpp
                   : word == "h"    ? &options.m_bExtH
                   : word == "java" ? &options.m_bExtJava
                   : word == "cs"   ? &options.m_bExtCs
                   : word == "py"   ? &options.m_bExtPy
                   : word == "all"  ? &options.m_bAllFiles
                   : word == "sub"  ? &options.m_bSubfolders
                                    : nullptr;
    if (pbFlag == nullptr) throw std::invalid_argument("no such option: " + word);
    *pbFlag = TRUE;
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
