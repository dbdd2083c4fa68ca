/*
 * Decides which chosen suffix, if any, counts a file name. A fixed table covers the built-in
 * kinds; a set made from the options keeps the chosen suffixes sorted by kind and numbers
 * extensions outside the table from KIND_COUNT up. Matching takes the first suffix in that order
 * that fits, then falls back to the catch-all flag.
 */
#include "public/Kinds.h"

#include <algorithm>

// A row's index is its Kind, so the rows must keep the enum's order.
const KindInfo g_kinds[KIND_COUNT] = {
    {_T("c"), &ScanOptions::m_bExtC},     {_T("cpp"), &ScanOptions::m_bExtCpp}, {_T("h"), &ScanOptions::m_bExtH},
    {_T("java"), &ScanOptions::m_bExtJava}, {_T("cs"), &ScanOptions::m_bExtCs},   {_T("py"), &ScanOptions::m_bExtPy},
    {_T("all"), &ScanOptions::m_bAllFiles},
};

Kind KindNamed(PCXSTR pszName) {
  for (int kind = 0; kind < KIND_COUNT; ++kind) {
    if (CString(g_kinds[kind].m_pszName) == pszName) return static_cast<Kind>(kind);
  }
  return KIND_NONE;
}

CKindSet::CKindSet(const ScanOptions& options) {
  for (int kind = 0; kind < KIND_ALL; ++kind) {
    if (options.*g_kinds[kind].m_pbChosen) Choose(static_cast<Kind>(kind), g_kinds[kind].m_pszName);
  }
  m_bAll = options.m_bAllFiles;
}

void CKindSet::ChooseExtension(const CString& strExtension) {
  Kind kind = KindNamed(strExtension);
  if (kind == KIND_ALL) kind = KIND_NONE;  // "all" as an extension is a name ending in ".all"
  if (kind == KIND_NONE) {
    CString strSuffix = _T(".") + strExtension;
    // An extra would get a fresh number each time, so Choose could not spot a repeat; it is caught
    // here by its text.
    BOOL bChosen = std::any_of(m_suffixes.begin(), m_suffixes.end(),
                               [&](const CSuffix& suffix) { return suffix.m_strSuffix == strSuffix; });
    if (bChosen) return;
    kind = static_cast<Kind>(KIND_COUNT + m_nExtra);
  }
  Choose(kind, strExtension);
}

void CKindSet::Choose(Kind kind, const CString& strExtension) {
  auto it = std::lower_bound(m_suffixes.begin(), m_suffixes.end(), kind,
                             [](const CSuffix& suffix, Kind k) { return suffix.m_kind < k; });
  if (it != m_suffixes.end() && it->m_kind == kind) return;
  m_suffixes.insert(it, CSuffix{kind, _T(".") + strExtension});
  if (kind >= KIND_COUNT) ++m_nExtra;
}

// Compared in place, the last character first: --ext may name hundreds of suffixes, and every
// entry of a walk is matched against them.
Kind CKindSet::Match(const CString& strName) const {
  int nName = strName.GetLength();
  PCXSTR pszName = strName.GetString();
  for (const CSuffix& suffix : m_suffixes) {
    int n = suffix.m_strSuffix.GetLength();
    PCXSTR pszSuffix = suffix.m_strSuffix.GetString();
    // The length test also keeps an empty name from being indexed at -1, since a suffix holds at
    // least its dot. With m_bLeadingDotIsName the name ".c" leaves room for one character, so the
    // two-character suffix ".c" does not match it.
    if (n > nName - (m_bLeadingDotIsName ? 1 : 0) || pszName[nName - 1] != pszSuffix[n - 1]) continue;
    if (std::equal(pszSuffix, pszSuffix + n, pszName + nName - n)) return suffix.m_kind;
  }
  return m_bAll ? KIND_ALL : KIND_NONE;
}

const CKindSet::CSuffix* CKindSet::Find(Kind kind) const {
  for (const CSuffix& suffix : m_suffixes) {
    if (suffix.m_kind == kind) return &suffix;
  }
  return nullptr;
}

// The suffixes stand in kind order, so choosing cpp then c gives the same key as c then cpp.
CString CKindSet::Key() const {
  CString strKey = m_bAll ? _T("all") : _T("some");
  if (m_bLeadingDotIsName) strKey += _T(" dot-names");
  for (const CSuffix& suffix : m_suffixes) {  // the kind as one unit, the suffix after it, a NUL after that
    strKey += static_cast<XCHAR>(0x100 + suffix.m_kind);
    strKey += suffix.m_strSuffix;
    strKey += static_cast<XCHAR>(0);
  }
  return strKey;
}

// An extra's number has meaning only in the set that gave it, so that set must be asked for its
// label.
CString CKindSet::Label(Kind kind) const {
  if (kind == KIND_ALL) return _T("*.*");
  if (kind < KIND_COUNT) return _T("*.") + CString(g_kinds[kind].m_pszName);
  return _T("*") + Find(kind)->m_strSuffix;
}
