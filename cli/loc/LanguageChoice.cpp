#include "LanguageChoice.h"

#include "afxpath.h"

#include <algorithm>

namespace {

XCHAR Lower(XCHAR ch) { return ch >= _T('A') && ch <= _T('Z') ? static_cast<XCHAR>(ch - _T('A') + _T('a')) : ch; }

BOOL SameNoCase(const CString& a, PCXSTR b) {
  CString strB(b);
  if (a.GetLength() != strB.GetLength()) return FALSE;
  for (int i = 0; i < a.GetLength(); ++i) {
    if (Lower(a[i]) != Lower(strB[i])) return FALSE;
  }
  return TRUE;
}

BOOL Holds(const std::vector<const CLanguage*>& languages, const CLanguage* pLanguage) {
  return std::find(languages.begin(), languages.end(), pLanguage) != languages.end();
}

}  // namespace

std::vector<const CLanguage*> KnownLanguages() {
  std::vector<const CLanguage*> languages;
  for (int i = 0; i < KnownExtensionCount(); ++i) {
    const CLanguage* pLanguage = FindLanguage(KnownExtension(i));
    if (!Holds(languages, pLanguage)) languages.push_back(pLanguage);
  }
  return languages;
}

const CLanguage* LanguageNamed(const CString& strName) {
  for (const CLanguage* pLanguage : KnownLanguages()) {
    if (SameNoCase(strName, pLanguage->m_pszName)) return pLanguage;
  }
  return nullptr;
}

const CLanguage* LanguageOfFile(const CString& strPath) {
  int iDot = strPath.ReverseFind(_T('.'));
  if (iDot < 0) return nullptr;
  for (int i = iDot + 1; i < strPath.GetLength(); ++i) {
    if (AfxIsPathSeparator(strPath[i])) return nullptr;
  }
  return FindLanguage(strPath.Mid(iDot + 1));
}

BOOL CLanguageChoice::Takes(const CLanguage* pLanguage) const {
  return (m_taken.empty() || Holds(m_taken, pLanguage)) && !Holds(m_dropped, pLanguage);
}

void CLanguageChoice::ChooseExtensions(CKindSet& kinds) const {
  for (int i = 0; i < KnownExtensionCount(); ++i) {
    if (Takes(FindLanguage(KnownExtension(i)))) kinds.ChooseExtension(KnownExtension(i));
  }
}
