/*
 * Turns what a walk tells of its files into rows, counts and messages. ShowPathsAs has to come
 * before a walk, since each path told is shortened through m_shown at once. During the walk, files
 * with a counted language become rows if wanted, and the others are counted or named with a
 * reason. The totals by language do not come from these calls, as WantsFile lets most such files
 * go untold, but from AddSums afterwards.
 */
#include "LanguageTally.h"

#include "Console.h"
#include "Program.h"
#include "TextFormat.h"
#include "afxpath.h"

namespace {

// Why a file that the listing showed did not open, as its open told; empty for a folder, which is
// no file that failed to open.
CString WhyNotOpened(const CFileRefusal& refusal) {
  switch (refusal.m_cause) {
    // With no refusal there is no reason to give either, and TellNotOpened stays silent on an
    // empty one.
    case CFileRefusal::notRefused:
    case CFileRefusal::folder: return CString();
    case CFileRefusal::pathTooLong: return _T("too long a path");
    case CFileRefusal::volumeSilent: return _T("its volume does not answer");
    case CFileRefusal::notRegular: return _T("not a regular file");
    case CFileRefusal::heldByAnother: return _T("held by another program");
    // Leaves the switch for the system's own error text, the one reason that needs m_lOsError.
    case CFileRefusal::systemRefused: break;
  }
  return _T("unreadable: ") + CConsole::ErrorText(refusal.m_lOsError);
}

}  // namespace

// One split is one file, so the file count goes up by one here, while the other Add brings a count
// of its own.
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

// strPath must begin with m_strWalked, as only its length is used. With /home/u/src walked and
// "src" given, /home/u/src/a.c leaves the tail "/a.c" and shows as src/a.c; given as "src/", the
// tail's separator is dropped so that none is doubled. When / was walked the tail "etc" has no
// separator, and one is put in.
CString CPathShown::Of(const CString& strPath) const {
  CString strTail = strPath.Mid(m_strWalked.GetLength());
  BOOL bSeparated = !strTail.IsEmpty() && AfxIsPathSeparator(strTail[0]);
  // This return also protects the next line, which reads the last character of m_strGiven.
  if (m_strGiven.IsEmpty()) return bSeparated ? strTail.Mid(1) : strTail;
  BOOL bGivenEnds = AfxIsPathSeparator(m_strGiven[m_strGiven.GetLength() - 1]);
  if (bGivenEnds && bSeparated) return m_strGiven + strTail.Mid(1);
  if (!bGivenEnds && !bSeparated && !strTail.IsEmpty()) return m_strGiven + AFX_PATH_SEP + strTail;
  return m_strGiven + strTail;
}

// The count's sums hold the rest, by language.
// Those passed over are told too, to be counted.
BOOL CLanguageTally::WantsFile(Kind kind, const CFileMeasure& measure) const {
  (void)kind;
  // A file that did not open has an amount of 0 and is asked for, so that OnFileCounted can give
  // the reason.
  if (m_wants.m_bFiles || m_wants.m_bVerbose || measure.m_nAmount == 0) return TRUE;
  return measure.CountedLanguage() == nullptr;
}

void CLanguageTally::OnFileCounted(Kind kind, const CString& strPath, const CFileMeasure& measure) {
  (void)kind;
  CString strShown = m_shown.Of(strPath);
  // Tested before the language, so that a file that did not open is not added to the unknown or
  // binary counts.
  if (measure.m_nAmount == 0) {
    TellNotOpened(measure.m_refusal, strShown);
    return;
  }
  // Stored before the language is looked at, so that a skipped file can be named by its twin too.
  // emplace keeps the first name if the identity is already there.
  if (m_wants.m_bVerbose) m_countedAs.emplace(measure.m_identity, strShown);
  const CLanguage* pLanguage = measure.CountedLanguage();
  if (pLanguage == nullptr) {
    TellSkipped(measure, strShown);
    return;
  }
  if (!m_wants.m_bFiles) return;
  CTalliedFile file{strShown, pLanguage, CLineSums()};
  file.m_sums.Add(measure.m_split);
  m_files.push_back(file);
}

void CLanguageTally::OnFileCountedAlready(Kind kind, const CString& strPath, const CFileMeasure& measure) {
  (void)kind;
  if (!m_wants.m_bVerbose) return;
  auto counted = m_countedAs.find(measure.m_identity);
  // Gives "counted already as src/a.c", or just "counted already" when no earlier name was stored.
  CString strAs = counted != m_countedAs.end() ? _T(" as ") + counted->second : CString();
  // A file of several names is named once for what it holds, counted or not.
  PCXSTR pszAlready = measure.CountedLanguage() != nullptr ? _T("counted already") : _T("passed over already");
  TellPassedOver(m_shown.Of(strPath), pszAlready + strAs);
}

// Adds to what is there, so the sums of several walks can be given one after another.
void CLanguageTally::AddSums(const CCountSums& sums) {
  for (const CCountSums::CLanguageEntry& entry : sums.ByLanguage()) {
    CLineSums& into = SumsOf(entry.m_pLanguage);
    into.m_nFiles += entry.m_sums.m_nFiles;
    into.m_nCode += entry.m_sums.m_split.m_nCode;
    into.m_nComments += entry.m_sums.m_split.m_nComment;
    into.m_nBlanks += entry.m_sums.m_split.m_nBlank;
  }
}

// The reference holds only until the next new language, whose push_back may move the vector.
// Languages are compared by address, not by name.
CLineSums& CLanguageTally::SumsOf(const CLanguage* pLanguage) {
  for (CLanguageSums& sums : m_languages) {
    if (sums.m_pLanguage == pLanguage) return sums.m_sums;
  }
  m_languages.push_back(CLanguageSums{pLanguage, CLineSums()});
  return m_languages.back().m_sums;
}

void CLanguageTally::OnPassedOver(const CPassedOver& passed) {
  CString strWhy;
  switch (passed.m_cause) {
    case CPassedOver::link: strWhy = _T("a link, not followed"); break;
    case CPassedOver::versionControl: strWhy = _T("a version-control folder"); break;
    case CPassedOver::hidden: strWhy = _T("hidden"); break;
    case CPassedOver::excluded: strWhy = _T("excluded"); break;
    case CPassedOver::notChosen: strWhy = _T("not of an extension chosen"); break;
    case CPassedOver::ignored:
      // With a rule file the reason reads like "ignored by src/.gitignore:3:*.o": file, line,
      // pattern.
      strWhy = passed.m_strRuleFile.IsEmpty()
                   ? CString(_T("ignored, inside a folder that git ignores"))
                   : _T("ignored by ") + ShownRuleFile(passed.m_strRuleFile) + _T(":") + FormatCount(passed.m_nRuleLine) +
                         _T(":") + passed.m_strRule;
      break;
    // Returns before TellPassedOver, so these are not named even with --verbose.
    case CPassedOver::selfOrParent:
    case CPassedOver::CAUSES: return;
  }
  TellPassedOver(m_shown.Of(passed.m_strPath), strWhy);
}

// As the walk's paths are shown, when it lies in the tree walked (as most do); whole otherwise.
CString CLanguageTally::ShownRuleFile(const CString& strFile) const {
  const CString& strWalked = m_shown.m_strWalked;
  // With /r/src walked, a rule file /r/.gitignore lies above it and is shown whole.
  BOOL bInside = strFile.GetLength() > strWalked.GetLength() && strFile.Left(strWalked.GetLength()) == strWalked;
  return bInside ? m_shown.Of(strFile) : strFile;
}

CString CLanguageTally::PassedOverSummary(const CPassedOverSums& passed) const {
  struct Part {
    LONGLONG m_n;
    PCXSTR m_pszOne;
    PCXSTR m_pszMany;
  };
  // The first two counts were made here by TellSkipped, the others by the walk. One unknown file
  // and three hidden entries give "1 file of no known language, 3 hidden passed over (--verbose
  // names them)".
  const Part parts[] = {
      {m_nUnknown, _T(" file of no known language"), _T(" files of no known language")},
      {m_nBinary, _T(" binary"), _T(" binary")},
      {passed.m_n[CPassedOver::ignored], _T(" ignored"), _T(" ignored")},
      {passed.m_n[CPassedOver::hidden], _T(" hidden"), _T(" hidden")},
      {passed.m_n[CPassedOver::link], _T(" link"), _T(" links")},
  };
  CString strSummary;
  for (const Part& part : parts) {
    if (part.m_n == 0) continue;
    if (!strSummary.IsEmpty()) strSummary += _T(", ");
    strSummary += FormatCount(part.m_n) + (part.m_n == 1 ? part.m_pszOne : part.m_pszMany);
  }
  return strSummary.IsEmpty() ? strSummary : strSummary + _T(" passed over (--verbose names them)");
}

// A file opened and read no further: counted, and why, when that is asked.
void CLanguageTally::TellSkipped(const CFileMeasure& measure, const CString& strShown) {
  switch (measure.m_skipped) {
    case CFileMeasure::binaryData:
      ++m_nBinary;
      if (m_wants.m_bVerbose) TellPassedOver(strShown, _T("binary"));
      return;
    // Not added to any count, since the user's own choice of languages left it out.
    case CFileMeasure::languageNotTaken:
      if (m_wants.m_bVerbose) TellPassedOver(strShown, CString(measure.m_pLanguage->m_pszName) + _T(" is not chosen"));
      return;
    case CFileMeasure::unknownLanguage:
    // notSkipped goes with the unknown ones: the caller has already found that no language counts
    // the file.
    case CFileMeasure::notSkipped: break;
  }
  ++m_nUnknown;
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
