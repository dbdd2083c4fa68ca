// Which languages a count takes (-t, -T), and which language a file is written in: the one place
// that asks the table of languages about a file.
#pragma once

#include "QuarvelEngine.h"

#include <vector>

// The table's languages, each once, in its order.
CAfxVector<const CLanguage*> KnownLanguages();
// The language of that name, whatever the case of its letters; nullptr when there is none.
const CLanguage* LanguageNamed(const CString& strName);
// The language of a file, by its name (see MatchLanguageName); nullptr when the table knows none.
const CLanguage* LanguageOfFile(const CString& strPath);

class CLanguageChoice : public CLanguageFilter {
 public:
  void Take(const CLanguage* pLanguage) { m_taken.push_back(pLanguage); }
  void Drop(const CLanguage* pLanguage) { m_dropped.push_back(pLanguage); }
  // Every language when none was taken, less those dropped.
  BOOL Takes(const CLanguage* pLanguage) const override;
  // The extensions of every language taken, chosen as kinds, but those two languages share: the
  // walk then measures no file of another language, but by a shared extension or a name alone.
  void ChooseExtensions(CKindSet& kinds) const;

 private:
  CAfxVector<const CLanguage*> m_taken;
  CAfxVector<const CLanguage*> m_dropped;
};
