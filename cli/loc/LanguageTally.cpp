#include "LanguageTally.h"

#include "Console.h"
#include "Program.h"
#include "afxpath.h"

namespace {

// Why a file that the listing showed did not open, as its open told; empty for a folder, which is
// no file that failed to open.
CString WhyNotOpened(const CFileRefusal& refusal) {
  switch (refusal.m_cause) {
    case CFileRefusal::notRefused:
    case CFileRefusal::folder: return CString();
    case CFileRefusal::pathTooLong: return _T("too long a path");
    case CFileRefusal::volumeSilent: return _T("its volume does not answer");
    case CFileRefusal::notRegular: return _T("not a regular file");
    case CFileRefusal::heldByAnother: return _T("held by another program");
    case CFileRefusal::systemRefused: break;
  }
  return _T("unreadable: ") + CConsole::ErrorText(refusal.m_lOsError);
}

}  // namespace

void CLineSums::Add(const CLineSplit& split) {
  ++m_nFiles;
  m_nCode += split.m_nCode;
  m_nComments += split.m_nComment;
  m_nBlanks += split.m_nBlank;
}

void CLineSums::Add(const CLineSums& other) {
  m_nFiles += other.m_nFiles;
  m_nCode += other.m_nCode;
  m_nComments += other.m_nComments;
  m_nBlanks += other.m_nBlanks;
}

CString CPathShown::Of(const CString& strPath) const {
  CString strTail = strPath.Mid(m_strWalked.GetLength());
  BOOL bSeparated = !strTail.IsEmpty() && AfxIsPathSeparator(strTail[0]);
  if (m_strGiven.IsEmpty()) return bSeparated ? strTail.Mid(1) : strTail;
  BOOL bGivenEnds = AfxIsPathSeparator(m_strGiven[m_strGiven.GetLength() - 1]);
  if (bGivenEnds && bSeparated) return m_strGiven + strTail.Mid(1);
  if (!bGivenEnds && !bSeparated && !strTail.IsEmpty()) return m_strGiven + AFX_PATH_SEP + strTail;
  return m_strGiven + strTail;
}

// The count's sums hold the rest, by language.
BOOL CLanguageTally::WantsFile(Kind kind, const CFileMeasure& measure) const {
  (void)kind;
  if (m_wants.m_bFiles || m_wants.m_bVerbose || measure.m_nAmount == 0) return TRUE;
  return m_wants.m_bUnknown && measure.CountedLanguage() == nullptr;
}

void CLanguageTally::OnFileCounted(Kind kind, const CString& strPath, const CFileMeasure& measure) {
  (void)kind;
  CString strShown = m_shown.Of(strPath);
  if (measure.m_nAmount == 0) {
    TellNotOpened(measure.m_refusal, strShown);
    return;
  }
  const CLanguage* pLanguage = measure.CountedLanguage();
  if (pLanguage == nullptr) {
    TellSkipped(measure, strShown);
    return;
  }
  if (m_wants.m_bVerbose) m_countedAs.emplace(measure.m_identity, strShown);
  if (!m_wants.m_bFiles) return;
  CTalliedFile file{strShown, pLanguage, CLineSums()};
  file.m_sums.Add(measure.m_split);
  m_files.push_back(file);
}

void CLanguageTally::OnFileCountedAlready(Kind kind, const CString& strPath, const CFileMeasure& measure) {
  (void)kind;
  if (!m_wants.m_bVerbose) return;
  auto counted = m_countedAs.find(measure.m_identity);
  CString strAs = counted != m_countedAs.end() ? _T(" as ") + counted->second : CString();
  TellPassedOver(m_shown.Of(strPath), _T("counted already") + strAs);
}

void CLanguageTally::AddSums(const CCountSums& sums) {
  for (const CCountSums::CLanguageEntry& entry : sums.ByLanguage()) {
    CLineSums& into = SumsOf(entry.m_pLanguage);
    into.m_nFiles += entry.m_sums.m_nFiles;
    into.m_nCode += entry.m_sums.m_split.m_nCode;
    into.m_nComments += entry.m_sums.m_split.m_nComment;
    into.m_nBlanks += entry.m_sums.m_split.m_nBlank;
  }
}

CLineSums& CLanguageTally::SumsOf(const CLanguage* pLanguage) {
  for (CLanguageSums& sums : m_languages) {
    if (sums.m_pLanguage == pLanguage) return sums.m_sums;
  }
  m_languages.push_back(CLanguageSums{pLanguage, CLineSums()});
  return m_languages.back().m_sums;
}

// A file opened and read no further: why, when that is asked.
void CLanguageTally::TellSkipped(const CFileMeasure& measure, const CString& strShown) const {
  switch (measure.m_skipped) {
    case CFileMeasure::languageNotTaken:
      if (m_wants.m_bVerbose) TellPassedOver(strShown, CString(measure.m_pLanguage->m_pszName) + _T(" is not chosen"));
      return;
    case CFileMeasure::unknownLanguage:
    case CFileMeasure::notSkipped: break;
  }
  if (m_wants.m_bUnknown || m_wants.m_bVerbose) TellPassedOver(strShown, _T("no known language"));
}

// Folders come here too when every entry is chosen, and are not told.
void CLanguageTally::TellNotOpened(const CFileRefusal& refusal, const CString& strShown) const {
  if (!m_wants.m_bVerbose && !m_wants.m_bUnknown) return;
  CString strWhy = WhyNotOpened(refusal);
  if (!strWhy.IsEmpty()) TellPassedOver(strShown, strWhy);
}

void CLanguageTally::TellPassedOver(const CString& strShown, const CString& strWhy) const {
  Tell(_T("passed over ") + strShown + _T(": ") + strWhy);
}
