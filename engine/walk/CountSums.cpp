/*
 * Adds up measured files by kind and by language, in vectors kept sorted by key, beside a running
 * total. A file's measure goes to its kind, to its counted language if it has one, and to the
 * total, so the language sums are a second breakdown that never feeds the total. Two sets of sums
 * merge entry by entry through the same lookups.
 */
#include "public/CountSums.h"

#include <algorithm>
#include <functional>

namespace {

// The sums of the entry of that key in entries sorted by it, made in its place when missing.
template <class Entry, class Key>
CKindSums& SumsAt(std::vector<Entry, CAfxAllocator<Entry>>& entries, Key Entry::*pKey, Key key) {
  // std::less orders pointers to unrelated objects too, which a plain < does not promise; the
  // language entries are keyed by pointer.
  std::less<Key> before;
  auto it = std::lower_bound(entries.begin(), entries.end(), key,
                             [&](const Entry& entry, Key k) { return before(entry.*pKey, k); });
  // With keys 2 and 5, asking for 3 stops at 5 and inserts before it. An insertion may move the
  // entries, so the returned reference is good only until the next one.
  if (it == entries.end() || (*it).*pKey != key) it = entries.insert(it, Entry{key, CKindSums()});
  return it->m_sums;
}

}  // namespace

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
  if (const CLanguage* pLanguage = measure.CountedLanguage()) LanguageSumsOf(pLanguage).Add(measure);
  m_all.Add(measure);
}

void CCountSums::Add(const CCountSums& other) {
  for (const CKindEntry& entry : other.m_kinds) SumsOf(entry.m_kind).Add(entry.m_sums);
  for (const CLanguageEntry& entry : other.m_languages) LanguageSumsOf(entry.m_pLanguage).Add(entry.m_sums);
  m_all.Add(other.m_all);
}

void CCountSums::AddKind(Kind kind, const CKindSums& sums) {
  SumsOf(kind).Add(sums);
  m_all.Add(sums);
}

// Leaves the total alone: what AddKind brings in would otherwise count twice.
void CCountSums::AddLanguage(const CLanguage* pLanguage, const CKindSums& sums) { LanguageSumsOf(pLanguage).Add(sums); }

CKindSums CCountSums::Of(Kind kind) const {
  auto it = std::lower_bound(m_kinds.begin(), m_kinds.end(), kind,
                             [](const CKindEntry& entry, Kind k) { return entry.m_kind < k; });
  return it != m_kinds.end() && it->m_kind == kind ? it->m_sums : CKindSums();
}

CKindSums& CCountSums::SumsOf(Kind kind) { return SumsAt(m_kinds, &CKindEntry::m_kind, kind); }

CKindSums& CCountSums::LanguageSumsOf(const CLanguage* pLanguage) {
  return SumsAt(m_languages, &CLanguageEntry::m_pLanguage, pLanguage);
}
