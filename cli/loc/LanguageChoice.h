// Which languages a count takes (-t, -T), as the engine's language filter, and the extensions
// the walk then chooses.
#pragma once

#include "QuarvelEngine.h"

#include <vector>

// The table's languages, each once, in its order.
CAfxVector<const CLanguage*> KnownLanguages();
// The language of that name, whatever the case of its letters; nullptr when there is none.
const CLanguage* LanguageNamed(const CString& strName);

class CLanguageChoice : public CLanguageFilter {
 public:
  void Take(const CLanguage* pLanguage) { m_taken.push_back(pLanguage); }
  void Drop(const CLanguage* pLanguage) { m_dropped.push_back(pLanguage); }
  // Every language when none was taken, less those dropped.
  BOOL Takes(const CLanguage* pLanguage) const override;
  // The extensions of every language taken, chosen as kinds; each file then counts under the
  // language found in it, which for an extension two languages share its data settles.
  void ChooseExtensions(CKindSet& kinds) const;

 private:
  CAfxVector<const CLanguage*> m_taken;
  CAfxVector<const CLanguage*> m_dropped;
};
