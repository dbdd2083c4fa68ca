// The sums by language that quarvel-loc prints, as the engine kept them by the language found in
// each file, and what the walk tells of each file: the files listed, and those passed over, named.
#pragma once

#include "QuarvelEngine.h"

#include <unordered_map>
#include <vector>

struct CLineSums {
  LONGLONG m_nFiles = 0;
  LONGLONG m_nCode = 0;
  LONGLONG m_nComments = 0;
  LONGLONG m_nBlanks = 0;

  LONGLONG Lines() const { return m_nCode + m_nComments + m_nBlanks; }
  void Add(const CLineSplit& split);
  void Add(const CLineSums& other);
};

struct CTalliedFile {
  CString m_strPath;  // as the user gave it
  const CLanguage* m_pLanguage;
  CLineSums m_sums;
};

struct CLanguageSums {
  const CLanguage* m_pLanguage;
  CLineSums m_sums;
};

// Where a walk's paths begin, and how the user wrote that: the walk's absolute paths are shown
// under the user's own.
struct CPathShown {
  CString m_strWalked;  // the absolute folder walked
  CString m_strGiven;   // as given; empty for the current folder when no PATH was given

  CString Of(const CString& strPath) const;
};

class CLanguageTally : public CWalkObserver {
 public:
  struct Wants {
    BOOL m_bFiles;    // keep each file, for --files
    BOOL m_bUnknown;  // name the files of no known language
    BOOL m_bVerbose;  // name everything passed over
  };
  explicit CLanguageTally(const Wants& wants) : m_wants(wants) {}

  // The walk that follows tells its paths under these.
  void ShowPathsAs(const CPathShown& shown) { m_shown = shown; }

  BOOL WantsEachFile() const override { return TRUE; }
  // What is listed or named; with --verbose every file counted, whose name a twin names.
  BOOL WantsFile(Kind kind, const CFileMeasure& measure) const override;
  void OnFileCounted(Kind kind, const CString& strPath, const CFileMeasure& measure) override;
  void OnFileCountedAlready(Kind kind, const CString& strPath, const CFileMeasure& measure) override;

  // With --verbose, each entry of a listing passed over, named with why.
  BOOL WantsPassedOver() const override { return m_wants.m_bVerbose; }
  void OnPassedOver(const CPassedOver& passed) override;

  // Once the walks are done: their sums, by language.
  void AddSums(const CCountSums& sums);
  // What was passed over without being asked for by name, in one line: the files of no known
  // language, the binary ones, and the entries ignored, hidden or links; empty when none was.
  CString PassedOverSummary(const CPassedOverSums& passed) const;

  // The languages found, in no order, and every file counted, in the order told (a file of
  // several names once its walk is done), which the report sorts.
  const std::vector<CLanguageSums, CAfxAllocator<CLanguageSums>>& Languages() const { return m_languages; }
  const std::vector<CTalliedFile, CAfxAllocator<CTalliedFile>>& Files() const { return m_files; }

 private:
  CLineSums& SumsOf(const CLanguage* pLanguage);
  void TellSkipped(const CFileMeasure& measure, const CString& strShown);
  void TellNotOpened(const CFileRefusal& refusal, const CString& strShown) const;
  void TellPassedOver(const CString& strShown, const CString& strWhy) const;

  CString ShownRuleFile(const CString& strFile) const;

  Wants m_wants;
  CPathShown m_shown;
  LONGLONG m_nUnknown = 0;  // files of no known language
  LONGLONG m_nBinary = 0;
  // With --verbose, each file counted or passed over for what it holds, by the name it was told
  // under, as shown: a twin names it.
  std::unordered_map<CFileIdentity, CString, CFileIdentityHash, std::equal_to<CFileIdentity>,
                     CAfxAllocator<std::pair<const CFileIdentity, CString>>>
      m_countedAs;
  std::vector<CLanguageSums, CAfxAllocator<CLanguageSums>> m_languages;
  std::vector<CTalliedFile, CAfxAllocator<CTalliedFile>> m_files;
};
