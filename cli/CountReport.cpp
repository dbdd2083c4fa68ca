#include "CountReport.h"

namespace {

const int COLUMN_WIDTH = 14;

CString PadLeft(const CString& strText, int nWidth) {
  return strText.GetLength() >= nWidth ? strText : CString(_T(' '), nWidth - strText.GetLength()) + strText;
}

CString PadRight(const CString& strText, int nWidth) {
  return strText.GetLength() >= nWidth ? strText : strText + CString(_T(' '), nWidth - strText.GetLength());
}

CString TableLine(const CString& strKind, LONGLONG nFiles, LONGLONG nAmount) {
  return PadRight(strKind, 8) + PadLeft(FormatCount(nFiles), COLUMN_WIDTH) + PadLeft(FormatCount(nAmount), COLUMN_WIDTH) +
         _T("\n");
}

CString HexEscape(XCHAR ch) {
  const PCXSTR digits = _T("0123456789abcdef");
  CString strEscape(_T("\\u"));
  for (int shift = 12; shift >= 0; shift -= 4) strEscape += digits[(ch >> shift) & 0xF];
  return strEscape;
}

BOOL IsHighSurrogate(XCHAR ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
BOOL IsLowSurrogate(XCHAR ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

CString JsonField(PCXSTR pszName, const CString& strValue) { return JsonString(pszName) + _T(":") + strValue; }

CString JsonFileList(const CKindTally& tally) {
  CString strList(_T("["));
  for (const CKindTally::CountedFile& file : tally.m_files) {
    if (strList.GetLength() > 1) strList += _T(",");
    strList += _T("{") + JsonField(_T("path"), JsonString(file.m_strPath)) + _T(",") +
               JsonField(_T("amount"), FormatCount(file.m_nAmount)) + _T("}");
  }
  return strList + _T("]");
}

// One folder: its object as it always was; several: their objects and the sum.
CString JsonReport(const std::vector<FolderCount>& counts) {
  if (counts.size() == 1) return FormatKindJson(counts[0].m_tally, counts[0].m_nTotal, counts[0].m_strFolder);
  CString strFolders;
  LONGLONG nTotal = 0;
  for (const FolderCount& count : counts) {
    if (!strFolders.IsEmpty()) strFolders += _T(",");
    strFolders += FormatKindJson(count.m_tally, count.m_nTotal, count.m_strFolder);
    nTotal += count.m_nTotal;
  }
  return _T("{") + JsonField(_T("folders"), _T("[") + strFolders + _T("]")) + _T(",") +
         JsonField(_T("total"), FormatCount(nTotal)) + _T("}");
}

}  // namespace

void CKindTally::OnEntryCounted(Kind kind, const CString& strPath, LONGLONG nAmount, LONGLONG nBytes) {
  if (nAmount == 0) return;  // not a file that opened: a folder, a link to nowhere, a locked file
  ++m_kinds[kind].m_nFiles;
  m_kinds[kind].m_nAmount += nAmount;
  ++m_nFiles;
  m_nBytes += nBytes;
  if (m_bListFiles) m_files.push_back(CountedFile{strPath, nAmount});
}

void CKindTally::AddTotals(const CKindTally& other) {
  for (int kind = 0; kind < KIND_COUNT; ++kind) {
    m_kinds[kind].m_nFiles += other.m_kinds[kind].m_nFiles;
    m_kinds[kind].m_nAmount += other.m_kinds[kind].m_nAmount;
  }
  m_nFiles += other.m_nFiles;
  m_nBytes += other.m_nBytes;
}

CString FormatCount(LONGLONG nCount) {
  XCHAR digits[24];
  int at = 24;
  unsigned long long magnitude = nCount < 0 ? 0ULL - static_cast<unsigned long long>(nCount)
                                            : static_cast<unsigned long long>(nCount);
  do {
    digits[--at] = static_cast<XCHAR>(_T('0') + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (nCount < 0) digits[--at] = _T('-');
  return CString(digits + at, 24 - at);
}

CString FormatTotalLine(LONGLONG nTotal) { return _T("Total Line Count : ") + FormatCount(nTotal) + _T("\n"); }

CString FormatKindTable(const CKindTally& tally, LONGLONG nTotal) {
  CString strTable = PadRight(_T("Kind"), 8) + PadLeft(_T("Files"), COLUMN_WIDTH) + PadLeft(_T("Amount"), COLUMN_WIDTH) + _T("\n");
  for (int kind = 0; kind < KIND_COUNT; ++kind) {
    strTable += TableLine(g_kinds[kind].m_pszLabel, tally.m_kinds[kind].m_nFiles, tally.m_kinds[kind].m_nAmount);
  }
  strTable += TableLine(_T("Total"), tally.m_nFiles, nTotal);
  return strTable + FormatTotalLine(nTotal);
}

CString FormatKindJson(const CKindTally& tally, LONGLONG nTotal, const CString& strFolder) {
  CString strKinds;
  for (int kind = 0; kind < KIND_COUNT; ++kind) {
    if (kind > 0) strKinds += _T(",");
    strKinds += _T("{") + JsonField(_T("kind"), JsonString(g_kinds[kind].m_pszLabel)) + _T(",") +
                JsonField(_T("files"), FormatCount(tally.m_kinds[kind].m_nFiles)) + _T(",") +
                JsonField(_T("amount"), FormatCount(tally.m_kinds[kind].m_nAmount)) + _T("}");
  }
  CString strJson = _T("{") + JsonField(_T("folder"), JsonString(strFolder)) + _T(",") +
                    JsonField(_T("total"), FormatCount(nTotal)) + _T(",") + JsonField(_T("files"), FormatCount(tally.m_nFiles)) +
                    _T(",") + JsonField(_T("bytes"), FormatCount(tally.m_nBytes)) + _T(",") +
                    JsonField(_T("kinds"), _T("[") + strKinds + _T("]"));
  if (tally.m_bListFiles) strJson += _T(",") + JsonField(_T("counted"), JsonFileList(tally));
  return strJson + _T("}");
}

CString FormatReport(const std::vector<FolderCount>& counts, const ReportForm& form) {
  if (form.m_bJson) return JsonReport(counts) + _T("\n");
  CString strReport;
  CKindTally all;
  LONGLONG nTotal = 0;
  for (const FolderCount& count : counts) {
    for (const CKindTally::CountedFile& file : count.m_tally.m_files) {
      strReport += FormatCount(file.m_nAmount) + _T("\t") + file.m_strPath + _T("\n");
    }
    all.AddTotals(count.m_tally);
    nTotal += count.m_nTotal;
  }
  if (counts.size() > 1) {
    for (const FolderCount& count : counts) strReport += count.m_strFolder + _T(": ") + FormatTotalLine(count.m_nTotal);
  }
  return strReport + (form.m_bByKind ? FormatKindTable(all, nTotal) : FormatTotalLine(nTotal));
}

CString JsonString(const CString& strText) {
  CString strJson(_T("\""));
  for (int i = 0; i < strText.GetLength(); ++i) {
    XCHAR ch = strText[i];
    if (ch == _T('"') || ch == _T('\\')) {
      strJson += _T('\\');
      strJson += ch;
    } else if (ch == _T('\n')) {
      strJson += _T("\\n");
    } else if (ch == _T('\t')) {
      strJson += _T("\\t");
    } else if (ch == _T('\r')) {
      strJson += _T("\\r");
    } else if (ch < 0x20 || ch == 0x7F) {
      strJson += HexEscape(ch);
    } else if (IsHighSurrogate(ch) && i + 1 < strText.GetLength() && IsLowSurrogate(strText[i + 1])) {
      strJson += ch;
      strJson += strText[++i];
    } else if (IsHighSurrogate(ch) || IsLowSurrogate(ch)) {
      strJson += HexEscape(ch);
    } else {
      strJson += ch;
    }
  }
  return strJson + _T("\"");
}
