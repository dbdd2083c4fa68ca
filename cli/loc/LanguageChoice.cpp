/*
 * Turns the languages taken and dropped into a yes or no for each language, and into the file
 * extensions to choose. ChooseExtensions asks Takes about each language of the table, so both
 * follow one rule.
 */
#include "LanguageChoice.h"

#include <algorithm>

namespace {

BOOL Holds(const CAfxVector<const CLanguage*>& languages, const CLanguage* pLanguage) {
  return std::find(languages.begin(), languages.end(), pLanguage) != languages.end();
}

}  // namespace

CAfxVector<const CLanguage*> KnownLanguages() {
  CAfxVector<const CLanguage*> languages;
  for (int i = 0; i < LanguageCount(); ++i) languages.push_back(&LanguageAt(i));
  return languages;
}

const CLanguage* LanguageNamed(const CString& strName) { return FindLanguageByName(strName); }

BOOL CLanguageChoice::Takes(const CLanguage* pLanguage) const {
  // Dropping wins: a language both taken and dropped is not counted.
  return (m_taken.empty() || Holds(m_taken, pLanguage)) && !Holds(m_dropped, pLanguage);
}

void CLanguageChoice::ChooseExtensions(CKindSet& kinds) const {
  for (const CLanguage* pLanguage : KnownLanguages()) {
    if (!Takes(pLanguage)) continue;
    CString strExtensions = LanguageWords(pLanguage->m_pszExtensions, _T(','));
    for (int iStart = 0; iStart < strExtensions.GetLength();) {
      int iEnd = strExtensions.Find(_T(','), iStart);
      // The last extension has no comma after it and ends with the string.
      if (iEnd < 0) iEnd = strExtensions.GetLength();
      kinds.ChooseExtension(strExtensions.Mid(iStart, iEnd - iStart));
      iStart = iEnd + 1;
    }
  }
}
