#include "Kinds.h"

#include "NameFilter.h"

const KindInfo g_kinds[KIND_COUNT] = {
    {_T("c"), _T(".c"), 2, _T("*.c"), &ScanOptions::m_bExtC},
    {_T("cpp"), _T(".cpp"), 4, _T("*.cpp"), &ScanOptions::m_bExtCpp},
    {_T("h"), _T(".h"), 2, _T("*.h"), &ScanOptions::m_bExtH},
    {_T("java"), _T(".java"), 5, _T("*.java"), &ScanOptions::m_bExtJava},
    {_T("cs"), _T(".cs"), 3, _T("*.cs"), &ScanOptions::m_bExtCs},
    {_T("py"), _T(".py"), 3, _T("*.py"), &ScanOptions::m_bExtPy},
    {_T("all"), nullptr, 0, _T("*.*"), &ScanOptions::m_bAllFiles},
};

Kind KindNamed(PCXSTR pszName) {
  for (int kind = 0; kind < KIND_COUNT; ++kind) {
    if (CString(g_kinds[kind].m_pszName) == pszName) return static_cast<Kind>(kind);
  }
  return KIND_NONE;
}

CKindSet::CKindSet(const ScanOptions& options) : m_options(options), m_suffixesOnly(options) {
  m_suffixesOnly.m_bAllFiles = FALSE;
}

void CKindSet::ChooseExtension(const CString& strExtension) {
  Kind kind = KindNamed(strExtension);
  if (kind != KIND_NONE && kind != KIND_ALL) {
    m_options.*g_kinds[kind].m_pbChosen = TRUE;
    m_suffixesOnly.*g_kinds[kind].m_pbChosen = TRUE;
    return;
  }
  CString strSuffix = _T(".") + strExtension;
  for (const CString& strChosen : m_extraSuffixes) {
    if (strChosen == strSuffix) return;
  }
  m_extraSuffixes.push_back(strSuffix);
}

// The further extensions are compared as the dialog's suffixes are, by the name's last characters.
Kind CKindSet::Match(const CString& strName) const {
  Kind kind = MatchNameFilter(m_suffixesOnly, strName);
  if (kind != KIND_NONE) return kind;
  for (size_t i = 0; i < m_extraSuffixes.size(); ++i) {
    if (strName.Right(m_extraSuffixes[i].GetLength()) == m_extraSuffixes[i]) return static_cast<Kind>(KIND_COUNT + i);
  }
  return m_options.m_bAllFiles ? KIND_ALL : KIND_NONE;
}

BOOL CKindSet::ChoosesAny() const {
  for (const KindInfo& info : g_kinds) {
    if (m_options.*info.m_pbChosen) return TRUE;
  }
  return !m_extraSuffixes.empty();
}

CString CKindSet::Label(Kind kind) const {
  return kind < KIND_COUNT ? CString(g_kinds[kind].m_pszLabel) : _T("*") + m_extraSuffixes[kind - KIND_COUNT];
}
