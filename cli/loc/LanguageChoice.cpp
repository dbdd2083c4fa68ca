#include "LanguageChoice.h"

#include <algorithm>

namespace {

BOOL Holds(const CAfxVector<const CLanguage*>& languages, const CLanguage* pLanguage) {
  return std::find(languages.begin(), languages.end(), pLanguage) != languages.end();
}

// Two languages claim it (.m: MATLAB, Objective-C) and each file's data settles which: a kind,
// whose sums go to one language, cannot hold its files.
BOOL IsShared(const CString& strExtension) { return MatchLanguageName(_T("x.") + strExtension).m_nSettle > 0; }

}  // namespace

CAfxVector<const CLanguage*> KnownLanguages() {
  CAfxVector<const CLanguage*> languages;
  for (int i = 0; i < LanguageCount(); ++i) languages.push_back(&LanguageAt(i));
  return languages;
}

const CLanguage* LanguageNamed(const CString& strName) { return FindLanguageByName(strName); }

// By its whole name, then its extensions; a kind's label without its star (".c") by its extension.
const CLanguage* LanguageOfFile(const CString& strPath) {
  const CLanguage* pLanguage = MatchLanguageName(strPath).m_pLanguage;
  if (pLanguage == nullptr && !strPath.IsEmpty() && strPath[0] == _T('.')) pLanguage = FindLanguage(strPath.Mid(1));
  return pLanguage;
}

BOOL CLanguageChoice::Takes(const CLanguage* pLanguage) const {
  return (m_taken.empty() || Holds(m_taken, pLanguage)) && !Holds(m_dropped, pLanguage);
}

void CLanguageChoice::ChooseExtensions(CKindSet& kinds) const {
  for (const CLanguage* pLanguage : KnownLanguages()) {
    if (!Takes(pLanguage)) continue;
    CString strExtensions = LanguageWords(pLanguage->m_pszExtensions, _T(','));
    for (int iStart = 0; iStart < strExtensions.GetLength();) {
      int iEnd = strExtensions.Find(_T(','), iStart);
      if (iEnd < 0) iEnd = strExtensions.GetLength();
      CString strExtension = strExtensions.Mid(iStart, iEnd - iStart);
      if (!IsShared(strExtension)) kinds.ChooseExtension(strExtension);
      iStart = iEnd + 1;
    }
  }
}
