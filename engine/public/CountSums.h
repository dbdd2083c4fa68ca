// What a count adds up: files, amounts, bytes and the line split, for each kind.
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

 private:
  // Only the kinds added to, in the order of their Kind: a chunk of the parallel walk holds one or
  // two of the hundreds --ext may name, so its sums stay small.
  struct CKindEntry {
    Kind m_kind;
    CKindSums m_sums;
  };
  CKindSums& SumsOf(Kind kind);

  std::vector<CKindEntry, CAfxAllocator<CKindEntry>> m_kinds;
  CKindSums m_all;
};
