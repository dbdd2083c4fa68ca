/*
 * Parses a JSON report back into language and file rows and adds them to rows the caller already
 * holds, so calling it once per report sums them. Control runs from the whole text to each
 * language, then to its sums and, when wanted, its files, and the first fault found stops it with
 * a text in strError. Rows added before that fault stay in the caller's vectors, so after FALSE
 * they hold part of a report. The report's own "total" is not read.
 */
#include "ReportMerge.h"

#include "JsonReader.h"
#include "LanguageChoice.h"
#include "TextFormat.h"

namespace {

// A count of the report: a whole number, present.
BOOL ReadCount(const CJsonValue& object, PCXSTR pszName, LONGLONG& nCount, CString& strError) {
  const CJsonValue* pValue = object.Member(pszName);
  if (pValue == nullptr || pValue->m_type != CJsonValue::JSON_NUMBER) {
    strError = CString(_T("\"")) + pszName + _T("\" is missing or no number");
    return FALSE;
  }
  nCount = pValue->m_nNumber;
  return TRUE;
}

// code, comments and blanks; "lines" must be their sum, as every report writes it.
BOOL ReadSums(const CJsonValue& object, CLineSums& sums, CString& strError) {
  LONGLONG nLines = 0;
  if (!ReadCount(object, _T("code"), sums.m_nCode, strError) || !ReadCount(object, _T("comments"), sums.m_nComments, strError) ||
      !ReadCount(object, _T("blanks"), sums.m_nBlanks, strError) || !ReadCount(object, _T("lines"), nLines, strError)) {
    return FALSE;
  }
  if (nLines == sums.Lines()) return TRUE;
  strError = _T("\"lines\" is not code + comments + blanks");
  return FALSE;
}

// "path", or where the name is not UTF-8 its bytes in "path_bytes".
BOOL ReadPath(const CJsonValue& file, CString& strPath, CString& strError) {
  const CJsonValue* pPath = file.Member(_T("path"));
  const CJsonValue* pBytes = file.Member(_T("path_bytes"));
  // "path" is required even where "path_bytes" is there to replace it.
  if (pPath == nullptr || pPath->m_type != CJsonValue::JSON_STRING) {
    strError = _T("a file has no \"path\"");
    return FALSE;
  }
  if (pBytes == nullptr) {
    strPath = pPath->m_strString;
    return TRUE;
  }
  CUtf8 bytes;
  for (const CJsonValue& byte : pBytes->m_items) {
    // 255 is the most one byte holds; a larger number would be cut by the cast below and name
    // another file.
    if (byte.m_type != CJsonValue::JSON_NUMBER || byte.m_nNumber > 255) {
      strError = _T("\"path_bytes\" holds no byte");
      return FALSE;
    }
    bytes += static_cast<char>(byte.m_nNumber);
  }
  strPath = AfxFromUtf8KeepingBytes(bytes.data(), bytes.size());
  return TRUE;
}

BOOL ReadFiles(const CJsonValue& language, const CLanguage* pLanguage, FileRows& files, CString& strError) {
  const CJsonValue* pCounted = language.Member(_T("counted"));
  if (pCounted == nullptr || pCounted->m_type != CJsonValue::JSON_ARRAY) {
    strError = _T("it names no files (made without --files)");
    return FALSE;
  }
  for (const CJsonValue& file : pCounted->m_items) {
    CTalliedFile tallied{CString(), pLanguage, CLineSums()};
    // A file's entry has no "files" count, so its row is given the 1 here.
    tallied.m_sums.m_nFiles = 1;
    if (!ReadPath(file, tallied.m_strPath, strError) || !ReadSums(file, tallied.m_sums, strError)) return FALSE;
    files.push_back(tallied);
  }
  return TRUE;
}

// Keeps one row per language, matched by pointer: code 100 from one report and 50 from the next
// end as a single row of 150.
void AddLanguage(LanguageRows& languages, const CLanguage* pLanguage, const CLineSums& sums) {
  for (CLanguageSums& row : languages) {
    if (row.m_pLanguage != pLanguage) continue;
    row.m_sums.Add(sums);
    return;
  }
  languages.push_back(CLanguageSums{pLanguage, sums});
}

BOOL ReadLanguage(const CJsonValue& language, BOOL bFiles, LanguageRows& languages, FileRows& files, CString& strError) {
  const CJsonValue* pName = language.Member(_T("language"));
  if (pName == nullptr || pName->m_type != CJsonValue::JSON_STRING) {
    strError = _T("a language has no name");
    return FALSE;
  }
  const CLanguage* pLanguage = LanguageNamed(pName->m_strString);
  if (pLanguage == nullptr) {
    strError = _T("no language is named \"") + pName->m_strString + _T("\" (see --languages)");
    return FALSE;
  }
  CLineSums sums;
  if (!ReadCount(language, _T("files"), sums.m_nFiles, strError) || !ReadSums(language, sums, strError)) return FALSE;
  if (bFiles && !ReadFiles(language, pLanguage, files, strError)) return FALSE;
  // Added last, so a language whose counts or files are refused adds nothing to the sums, though
  // files read before the fault are already in the file rows.
  AddLanguage(languages, pLanguage, sums);
  return TRUE;
}

}  // namespace

BOOL MergeReport(const CString& strText, BOOL bFiles, LanguageRows& languages, FileRows& files, CString& strError) {
  CJsonValue report;
  if (!CJsonValue::Parse(strText, report, strError)) return FALSE;
  // Members are looked up only in an object; a report that is an array or a bare number gets the
  // same error as one without "languages".
  const CJsonValue* pLanguages = report.m_type == CJsonValue::JSON_OBJECT ? report.Member(_T("languages")) : nullptr;
  if (pLanguages == nullptr || pLanguages->m_type != CJsonValue::JSON_ARRAY) {
    strError = _T("no quarvel-loc JSON report (-o json): it has no \"languages\"");
    return FALSE;
  }
  for (const CJsonValue& language : pLanguages->m_items) {
    if (!ReadLanguage(language, bFiles, languages, files, strError)) return FALSE;
  }
  return TRUE;
}
