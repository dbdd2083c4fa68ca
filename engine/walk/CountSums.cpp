#include "CountSums.h"

#include <algorithm>
#include <functional>

void CKindSums::Add(const CFileMeasure& measure) {
  ++m_nFiles;
  m_nAmount += measure.m_nAmount;
  m_nBytes += measure.m_nBytes;
  m_split.Add(measure.m_split);
}

void CKindSums::Add(const CKindSums& other) {
  m_nFiles += other.m_nFiles;
  m_nAmount += other.m_nAmount;
  m_nBytes += other.m_nBytes;
  m_split.Add(other.m_split);
}

void CCountSums::Add(Kind kind, const CFileMeasure& measure) {
  if (measure.m_nAmount == 0) return;  // a folder, a link to nowhere, a locked file
  SumsOf(kind).Add(measure);
  if (kind == KIND_ALL && measure.m_pLanguage != nullptr) EveryNameSumsOf(measure.m_pLanguage).Add(measure);
  m_all.Add(measure);
}

void CCountSums::Add(const CCountSums& other) {
  for (const CKindEntry& entry : other.m_kinds) SumsOf(entry.m_kind).Add(entry.m_sums);
  for (const CLanguageEntry& entry : other.m_everyNameLanguages) EveryNameSumsOf(entry.m_pLanguage).Add(entry.m_sums);
  m_all.Add(other.m_all);
}

CKindSums CCountSums::Of(Kind kind) const {
  auto it = std::lower_bound(m_kinds.begin(), m_kinds.end(), kind,
                             [](const CKindEntry& entry, Kind k) { return entry.m_kind < k; });
  return it != m_kinds.end() && it->m_kind == kind ? it->m_sums : CKindSums();
}

CKindSums& CCountSums::SumsOf(Kind kind) {
  auto it = std::lower_bound(m_kinds.begin(), m_kinds.end(), kind,
                             [](const CKindEntry& entry, Kind k) { return entry.m_kind < k; });
  if (it == m_kinds.end() || it->m_kind != kind) it = m_kinds.insert(it, CKindEntry{kind, CKindSums()});
  return it->m_sums;
}

CKindSums& CCountSums::EveryNameSumsOf(const CLanguage* pLanguage) {
  std::less<const CLanguage*> before;
  auto it = std::lower_bound(m_everyNameLanguages.begin(), m_everyNameLanguages.end(), pLanguage,
                             [&](const CLanguageEntry& entry, const CLanguage* p) { return before(entry.m_pLanguage, p); });
  if (it == m_everyNameLanguages.end() || it->m_pLanguage != pLanguage) {
    it = m_everyNameLanguages.insert(it, CLanguageEntry{pLanguage, CKindSums()});
  }
  return it->m_sums;
}
