// What a count adds up: files, amounts, bytes and the line split, for each kind, and for each
// language that files' lines were counted under.
#pragma once

#include "FileMeasure.h"
#include "Kinds.h"

#include <vector>

struct CKindSums {
  LONGLONG m_nFiles = 0;  // entries that opened as files
  LONGLONG m_nAmount = 0;
  LONGLONG m_nBytes = 0;
  CLineSplit m_split;

  void Add(const CFileMeasure& measure);
  void Add(const CKindSums& other);
};

class CCountSums {
 public:
  // A measured entry of a kind; one that did not open as a file adds nothing.
  void Add(Kind kind, const CFileMeasure& measure);
  void Add(const CCountSums& other);

  // Zero for a kind nothing was added to.
  CKindSums Of(Kind kind) const;
  // Every kind together: its m_nAmount is the count's total.
  const CKindSums& All() const { return m_all; }
  LONGLONG Total() const { return m_all.m_nAmount; }

  // The files of every kind, by the language of their measure (those of none are in no entry), in
  // no order the caller may rely on: a report by language needs no word of each file, and a file
  // counts under the language found in it, whichever extension chose it.
  struct CLanguageEntry {
    const CLanguage* m_pLanguage;
    CKindSums m_sums;
  };
  const std::vector<CLanguageEntry, CAfxAllocator<CLanguageEntry>>& ByLanguage() const { return m_languages; }

  // Only the kinds added to, in the order of their Kind: a chunk of the parallel walk holds one or
  // two of the hundreds --ext may name, so its sums stay small.
  struct CKindEntry {
    Kind m_kind;
    CKindSums m_sums;
  };
  const std::vector<CKindEntry, CAfxAllocator<CKindEntry>>& ByKind() const { return m_kinds; }

  // Sums kept from an earlier count, given back entry by entry: a kind's (which the total holds
  // too), a language's.
  void AddKind(Kind kind, const CKindSums& sums);
  void AddLanguage(const CLanguage* pLanguage, const CKindSums& sums);

 private:
  CKindSums& SumsOf(Kind kind);
  CKindSums& LanguageSumsOf(const CLanguage* pLanguage);

  std::vector<CKindEntry, CAfxAllocator<CKindEntry>> m_kinds;
  std::vector<CLanguageEntry, CAfxAllocator<CLanguageEntry>> m_languages;  // by language, as it lies in memory
  CKindSums m_all;
};
