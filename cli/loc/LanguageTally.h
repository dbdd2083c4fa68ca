// The sums by language that quarvel-loc prints: the walk's sums by kind (a kind is one extension,
// so of one language) and, for the kind of every other name, by the language found, less the
// files reached again under another name (a hard link, a link followed), which the walk tells of
// in its order, so that the first name counts.
#pragma once

#include "QuarvelEngine.h"
#include "LanguageChoice.h"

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
    const CLanguageChoice* m_pLanguages;
    BOOL m_bFiles;    // keep each file, for --files
    BOOL m_bUnknown;  // name the files of no known language
    BOOL m_bVerbose;  // name everything passed over
    // Any file may be reached twice, not only one with several names: links are followed, or
    // the paths counted overlap.
    BOOL m_bAnyTwice;
  };
  explicit CLanguageTally(const Wants& wants) : m_wants(wants) {}

  // The walk that follows tells its paths under these.
  void ShowPathsAs(const CPathShown& shown) { m_shown = shown; }

  BOOL WantsEachFile() const override { return TRUE; }
  // What is listed or named, and every file that may be met again.
  BOOL WantsFile(Kind kind, const CFileMeasure& measure) const override;
  void OnFileCounted(Kind kind, const CString& strPath, const CFileMeasure& measure) override;

  // Once the walks are done: their sums, by kind, go to the languages of the kinds taken.
  void AddSums(const CKindSet& kinds, const CCountSums& sums);

  // The languages found, in no order, and every file counted, in walk order.
  const std::vector<CLanguageSums, CAfxAllocator<CLanguageSums>>& Languages() const { return m_languages; }
  const std::vector<CTalliedFile, CAfxAllocator<CTalliedFile>>& Files() const { return m_files; }

 private:
  struct IdentityHash {
    size_t operator()(const CFileIdentity& identity) const {
      return std::hash<LONGLONG>()(identity.m_nIndex) ^ (std::hash<LONGLONG>()(identity.m_nVolume) << 1);
    }
  };

  // The slot in m_languages of the file's language, made on first need; -1 for no known language.
  int SlotOf(Kind kind, const CString& strPath, const CFileMeasure& measure);
  int SlotOfLanguage(const CLanguage* pLanguage);
  void AddLanguageSums(const CLanguage* pLanguage, const CKindSums& of);
  // TRUE the first time a file is met; its first path is kept where --verbose names it again.
  BOOL IsFirstMeeting(const CFileMeasure& measure, const CString& strShown);
  static void Subtract(CLineSums& sums, const CLineSplit& split);
  void TellNotOpened(const CFileRefusal& refusal, const CString& strShown) const;
  void TellPassedOver(const CString& strShown, const CString& strWhy) const;

  Wants m_wants;
  CPathShown m_shown;
  // By kind, the slot of its language, found once: a kind is one extension. SLOT_UNSEEN: not yet.
  std::vector<int, CAfxAllocator<int>> m_kindSlots;
  std::unordered_map<CFileIdentity, CString, IdentityHash, std::equal_to<CFileIdentity>,
                     CAfxAllocator<std::pair<const CFileIdentity, CString>>>
      m_met;  // each file counted, with the path it was first counted by when --verbose may name it
  std::vector<CLanguageSums, CAfxAllocator<CLanguageSums>> m_languages;
  std::vector<CTalliedFile, CAfxAllocator<CTalliedFile>> m_files;
};
