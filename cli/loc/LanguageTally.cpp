#include "LanguageTally.h"

#include "Console.h"
#include "Program.h"
#include "afxpath.h"

namespace {

const int SLOT_UNSEEN = -2;
const int SLOT_NONE = -1;

CString NameOf(const CString& strPath) {
  int i = strPath.GetLength();
  while (i > 0 && !AfxIsPathSeparator(strPath[i - 1])) --i;
  return strPath.Mid(i);
}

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

// The count's sums hold the rest: by kind, and the kind of every name by language.
BOOL CLanguageTally::WantsFile(Kind kind, const CFileMeasure& measure) const {
  if (m_wants.m_bFiles || m_wants.m_bAnyTwice || measure.m_nAmount == 0 || measure.m_identity.m_nLinks > 1) return TRUE;
  return kind == KIND_ALL && (m_wants.m_bVerbose || (m_wants.m_bUnknown && measure.m_pLanguage == nullptr));
}

void CLanguageTally::OnFileCounted(Kind kind, const CString& strPath, const CFileMeasure& measure) {
  CString strShown = m_shown.Of(strPath);
  if (measure.m_nAmount == 0) {
    TellNotOpened(measure.m_refusal, strShown);
    return;
  }
  int nSlot = SlotOf(kind, strPath, measure);
  if (nSlot == SLOT_NONE) {
    if (m_wants.m_bUnknown || m_wants.m_bVerbose) TellPassedOver(strShown, _T("no known language"));
    return;
  }
  const CLanguage* pLanguage = m_languages[static_cast<size_t>(nSlot)].m_pLanguage;
  if (!m_wants.m_pLanguages->Takes(pLanguage)) {
    if (m_wants.m_bVerbose) TellPassedOver(strShown, CString(pLanguage->m_pszName) + _T(" is not chosen"));
    return;
  }
  // The count's sums hold the file already; one met before is taken out of them again.
  BOOL bFirst = IsFirstMeeting(measure, strShown);
  if (!bFirst) Subtract(m_languages[static_cast<size_t>(nSlot)].m_sums, measure.m_split);
  if (!bFirst || !m_wants.m_bFiles) return;
  CTalliedFile file{strShown, pLanguage, CLineSums()};
  file.m_sums.Add(measure.m_split);
  m_files.push_back(file);
}

void CLanguageTally::AddSums(const CKindSet& kinds, const CCountSums& sums) {
  for (Kind kind = 0; kind < kinds.Count(); ++kind) {
    CKindSums of = sums.Of(kind);
    if (kind == KIND_ALL || of.m_nFiles == 0) continue;
    // A kind's label is "*." and its extension.
    AddLanguageSums(LanguageOfFile(kinds.Label(kind).Mid(1)), of);
  }
  for (const CCountSums::CLanguageEntry& entry : sums.EveryNameByLanguage()) AddLanguageSums(entry.m_pLanguage, entry.m_sums);
}

void CLanguageTally::AddLanguageSums(const CLanguage* pLanguage, const CKindSums& of) {
  if (pLanguage == nullptr || !m_wants.m_pLanguages->Takes(pLanguage)) return;
  CLineSums& into = m_languages[static_cast<size_t>(SlotOfLanguage(pLanguage))].m_sums;
  into.m_nFiles += of.m_nFiles;
  into.m_nCode += of.m_split.m_nCode;
  into.m_nComments += of.m_split.m_nComment;
  into.m_nBlanks += of.m_split.m_nBlank;
}

void CLanguageTally::Subtract(CLineSums& sums, const CLineSplit& split) {
  --sums.m_nFiles;
  sums.m_nCode -= split.m_nCode;
  sums.m_nComments -= split.m_nComment;
  sums.m_nBlanks -= split.m_nBlank;
}

int CLanguageTally::SlotOf(Kind kind, const CString& strPath, const CFileMeasure& measure) {
  // A name no extension took: the language its name or its first line names, as the count found it.
  if (kind == KIND_ALL) return SlotOfLanguage(measure.m_pLanguage);
  if (static_cast<size_t>(kind) >= m_kindSlots.size()) m_kindSlots.resize(static_cast<size_t>(kind) + 1, SLOT_UNSEEN);
  int& nSlot = m_kindSlots[static_cast<size_t>(kind)];
  if (nSlot == SLOT_UNSEEN) nSlot = SlotOfLanguage(LanguageOfFile(NameOf(strPath)));
  return nSlot;
}

int CLanguageTally::SlotOfLanguage(const CLanguage* pLanguage) {
  if (pLanguage == nullptr) return SLOT_NONE;
  for (size_t i = 0; i < m_languages.size(); ++i) {
    if (m_languages[i].m_pLanguage == pLanguage) return static_cast<int>(i);
  }
  m_languages.push_back(CLanguageSums{pLanguage, CLineSums()});
  return static_cast<int>(m_languages.size() - 1);
}

BOOL CLanguageTally::IsFirstMeeting(const CFileMeasure& measure, const CString& strShown) {
  auto met = m_met.emplace(measure.m_identity, m_wants.m_bVerbose ? strShown : CString());
  if (met.second) return TRUE;
  if (m_wants.m_bVerbose) TellPassedOver(strShown, _T("counted already as ") + met.first->second);
  return FALSE;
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
