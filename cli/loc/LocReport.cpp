#include "LocReport.h"

#include "Program.h"
#include "TextFormat.h"

#include <algorithm>

namespace {


const int NUMBER_WIDTH = 12;
const PCXSTR COLUMNS[] = {_T("Files"), _T("Lines"), _T("Code"), _T("Comments"), _T("Blanks")};

LONGLONG KeyOf(const CLineSums& sums, CLocArgs::SortKey key) {
  switch (key) {
    case CLocArgs::SORT_FILES: return sums.m_nFiles;
    case CLocArgs::SORT_LINES: return sums.Lines();
    case CLocArgs::SORT_COMMENTS: return sums.m_nComments;
    case CLocArgs::SORT_BLANKS: return sums.m_nBlanks;
    default: return sums.m_nCode;
  }
}

BOOL Less(const CString& a, const CString& b) { return std::lexicographical_compare(a.GetString(), a.GetString() + a.GetLength(), b.GetString(), b.GetString() + b.GetLength()); }

// The largest first, ties by name; by name alone, A to Z.
BOOL ComesFirst(const CLineSums& a, const CString& strA, const CLineSums& b, const CString& strB, CLocArgs::SortKey key) {
  if (key != CLocArgs::SORT_NAME && KeyOf(a, key) != KeyOf(b, key)) return KeyOf(a, key) > KeyOf(b, key);
  return Less(strA, strB);
}

LanguageRows SortedLanguages(const LanguageRows& languages, CLocArgs::SortKey key) {
  LanguageRows rows;
  for (const CLanguageSums& row : languages) {
    if (row.m_sums.m_nFiles > 0) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end(), [key](const CLanguageSums& a, const CLanguageSums& b) {
    return ComesFirst(a.m_sums, a.m_pLanguage->m_pszName, b.m_sums, b.m_pLanguage->m_pszName, key);
  });
  return rows;
}

FileRows SortedFiles(const FileRows& files, CLocArgs::SortKey key) {
  FileRows rows(files);
  std::stable_sort(rows.begin(), rows.end(), [key](const CTalliedFile& a, const CTalliedFile& b) {
    return ComesFirst(a.m_sums, a.m_strPath, b.m_sums, b.m_strPath, key);
  });
  return rows;
}

CLineSums TotalOf(const LanguageRows& rows) {
  CLineSums total;
  for (const CLanguageSums& row : rows) total.Add(row.m_sums);
  return total;
}

// The five numbers of a row, files first; a file's own row leaves its file count out.
CAfxVector<LONGLONG> Numbers(const CLineSums& sums) {
  return {sums.m_nFiles, sums.Lines(), sums.m_nCode, sums.m_nComments, sums.m_nBlanks};
}

// Text: the name column as wide as its longest entry.
CString TextRow(const CString& strName, int nNameWidth, const CStringVector& cells) {
  CString strRow = PadRight(strName, nNameWidth);
  for (const CString& strCell : cells) strRow += PadLeft(strCell, NUMBER_WIDTH);
  return strRow + _T("\n");
}

CStringVector Digits(const CAfxVector<LONGLONG>& numbers) {
  CStringVector cells;
  for (LONGLONG n : numbers) cells.push_back(FormatCount(n));
  return cells;
}

CString TextFiles(const FileRows& files) {
  int nWidth = 10;
  for (const CTalliedFile& file : files) nWidth = std::max(nWidth, CString(file.m_pLanguage->m_pszName).GetLength() + 2);
  CString strText;
  for (int i = 1; i < 5; ++i) strText += PadLeft(COLUMNS[i], NUMBER_WIDTH);
  strText += _T("  ") + PadRight(_T("Language"), nWidth) + _T("Path\n");
  for (const CTalliedFile& file : files) {
    CStringVector cells = Digits(Numbers(file.m_sums));
    for (size_t i = 1; i < cells.size(); ++i) strText += PadLeft(cells[i], NUMBER_WIDTH);
    strText += _T("  ") + PadRight(file.m_pLanguage->m_pszName, nWidth) + ShownName(file.m_strPath) + _T("\n");
  }
  return strText + _T("\n");
}

CString TextReport(const LanguageRows& rows, const FileRows& files, BOOL bFiles) {
  int nWidth = 10;
  for (const CLanguageSums& row : rows) nWidth = std::max(nWidth, CString(row.m_pLanguage->m_pszName).GetLength() + 2);
  CString strRule = CString(_T('-'), nWidth + 5 * NUMBER_WIDTH) + _T("\n");
  CString strText = bFiles ? TextFiles(files) : CString();
  strText += TextRow(_T("Language"), nWidth, CStringVector(COLUMNS, COLUMNS + 5)) + strRule;
  for (const CLanguageSums& row : rows) strText += TextRow(row.m_pLanguage->m_pszName, nWidth, Digits(Numbers(row.m_sums)));
  return strText + strRule + TextRow(_T("Total"), nWidth, Digits(Numbers(TotalOf(rows))));
}

CString JsonSums(const CLineSums& sums, BOOL bWithFiles) {
  PCXSTR names[] = {_T("files"), _T("lines"), _T("code"), _T("comments"), _T("blanks")};
  CAfxVector<LONGLONG> numbers = Numbers(sums);
  CString strJson;
  for (size_t i = bWithFiles ? 0 : 1; i < numbers.size(); ++i) {
    strJson += (strJson.IsEmpty() ? _T("") : _T(",")) + JsonString(names[i]) + _T(":") + FormatCount(numbers[i]);
  }
  return strJson;
}

CString JsonReport(const LanguageRows& rows, const FileRows& files, BOOL bFiles) {
  CString strLanguages;
  for (const CLanguageSums& row : rows) {
    CString strLanguage = _T("{\"language\":") + JsonString(row.m_pLanguage->m_pszName) + _T(",") + JsonSums(row.m_sums, TRUE);
    if (bFiles) {
      CString strCounted;
      for (const CTalliedFile& file : files) {
        if (file.m_pLanguage != row.m_pLanguage) continue;
        strCounted += (strCounted.IsEmpty() ? _T("") : _T(",")) + CString(_T("{")) + JsonPathField(_T("path"), file.m_strPath) + _T(",") +
                      JsonSums(file.m_sums, FALSE) + _T("}");
      }
      strLanguage += _T(",\"counted\":[") + strCounted + _T("]");
    }
    strLanguages += (strLanguages.IsEmpty() ? _T("") : _T(",")) + strLanguage + _T("}");
  }
  return _T("{\"languages\":[") + strLanguages + _T("],\"total\":{") + JsonSums(TotalOf(rows), TRUE) + _T("}}\n");
}

// What a spreadsheet takes for a formula when a cell starts with it.
BOOL StartsAFormula(const CString& strText) {
  return !strText.IsEmpty() && CString(_T("=+-@\t\r")).Find(strText[0]) >= 0;
}

// A CSV field as RFC 4180 writes one: quoted where it holds a comma, a quote or a line break, its
// quotes doubled. One that a spreadsheet would run as a formula starts with a ' instead.
CString CsvField(const CString& strText) {
  BOOL bQuote = FALSE;
  CString strQuoted = StartsAFormula(strText) ? _T("'") : _T("");
  for (int i = 0; i < strText.GetLength(); ++i) {
    XCHAR ch = strText[i];
    bQuote = bQuote || ch == _T(',') || ch == _T('"') || ch == _T('\n') || ch == _T('\r');
    if (ch == _T('"')) strQuoted += _T('"');
    strQuoted += ch;
  }
  return bQuote ? _T("\"") + strQuoted + _T("\"") : strQuoted;
}

CString CsvRow(const CStringVector& fields) {
  CString strRow;
  for (const CString& strField : fields) strRow += (strRow.IsEmpty() ? _T("") : _T(",")) + CsvField(strField);
  return strRow + _T("\n");
}

CStringVector Cells(const CString& strFirst, const CStringVector& rest, size_t nFrom = 0) {
  CStringVector cells{strFirst};
  cells.insert(cells.end(), rest.begin() + static_cast<std::ptrdiff_t>(nFrom), rest.end());
  return cells;
}

// By language with a total row; with --files a row per file instead, its language beside it.
CString CsvReport(const LanguageRows& rows, const FileRows& files, BOOL bFiles) {
  if (bFiles) {
    CString strCsv = CsvRow({_T("path"), _T("language"), _T("lines"), _T("code"), _T("comments"), _T("blanks")});
    for (const CTalliedFile& file : files) {
      CStringVector cells = Cells(file.m_strPath, {CString(file.m_pLanguage->m_pszName)});
      CStringVector numbers = Digits(Numbers(file.m_sums));
      cells.insert(cells.end(), numbers.begin() + 1, numbers.end());
      strCsv += CsvRow(cells);
    }
    return strCsv;
  }
  CString strCsv = CsvRow({_T("language"), _T("files"), _T("lines"), _T("code"), _T("comments"), _T("blanks")});
  for (const CLanguageSums& row : rows) strCsv += CsvRow(Cells(row.m_pLanguage->m_pszName, Digits(Numbers(row.m_sums))));
  return strCsv + CsvRow(Cells(_T("Total"), Digits(Numbers(TotalOf(rows)))));
}

// A Markdown cell: a '|' would end it, a line break end its row; a backslash escapes them.
CString MarkdownCell(const CString& strText) { return EscapedText(strText, _T("\\|")); }

CString MarkdownRow(const CStringVector& cells) {
  CString strRow(_T("|"));
  for (const CString& strCell : cells) strRow += _T(" ") + strCell + _T(" |");
  return strRow + _T("\n");
}

CString MarkdownReport(const LanguageRows& rows, const FileRows& files, BOOL bFiles) {
  CString strMarkdown;
  if (bFiles) {
    strMarkdown += MarkdownRow({_T("Path"), _T("Language"), _T("Lines"), _T("Code"), _T("Comments"), _T("Blanks")}) +
                   _T("|:---|:---|---:|---:|---:|---:|\n");
    for (const CTalliedFile& file : files) {
      CStringVector cells{MarkdownCell(file.m_strPath), MarkdownCell(file.m_pLanguage->m_pszName)};
      CStringVector numbers = Digits(Numbers(file.m_sums));
      cells.insert(cells.end(), numbers.begin() + 1, numbers.end());
      strMarkdown += MarkdownRow(cells);
    }
    strMarkdown += _T("\n");
  }
  strMarkdown += MarkdownRow(Cells(_T("Language"), CStringVector(COLUMNS, COLUMNS + 5))) +
                 _T("|:---|---:|---:|---:|---:|---:|\n");
  for (const CLanguageSums& row : rows) {
    strMarkdown += MarkdownRow(Cells(MarkdownCell(row.m_pLanguage->m_pszName), Digits(Numbers(row.m_sums))));
  }
  CStringVector total = Cells(_T("Total"), Digits(Numbers(TotalOf(rows))));
  for (CString& strCell : total) strCell = _T("**") + strCell + _T("**");
  return strMarkdown + MarkdownRow(total);
}

// A YAML mapping key: a JSON string is a YAML double-quoted scalar, so any name can be one.
CString YamlKey(const CString& strName) { return JsonStrictString(strName) + _T(" :\n"); }

CString YamlField(PCXSTR pszName, const CString& strValue) { return _T("  ") + CString(pszName) + _T(": ") + strValue + _T("\n"); }

// blank, comment and code, in cloc's order.
CString YamlSums(const CLineSums& sums) {
  return YamlField(_T("blank"), FormatCount(sums.m_nBlanks)) + YamlField(_T("comment"), FormatCount(sums.m_nComments)) +
         YamlField(_T("code"), FormatCount(sums.m_nCode));
}

// cloc's layout: a header, a mapping per language (with --files, per file instead, its language
// beside its sums), and SUM. A path with bytes that are not UTF-8 has "path_bytes", as in JSON.
CString YamlReport(const LanguageRows& rows, const FileRows& files, BOOL bFiles) {
  CLineSums total = TotalOf(rows);
  CString strYaml = _T("---\n# ") + VersionLine() + _T("header :\n") +
                    YamlField(_T("n_files"), FormatCount(total.m_nFiles)) + YamlField(_T("n_lines"), FormatCount(total.Lines()));
  if (bFiles) {
    for (const CTalliedFile& file : files) {
      strYaml += YamlKey(file.m_strPath) + YamlSums(file.m_sums) + YamlField(_T("language"), JsonString(file.m_pLanguage->m_pszName));
      if (!HasLoneSurrogate(file.m_strPath)) continue;
      strYaml += YamlField(_T("path_bytes"), _T("[") + PathBytes(file.m_strPath, _T(", ")) + _T("]"));
    }
  } else {
    for (const CLanguageSums& row : rows) {
      strYaml += YamlKey(row.m_pLanguage->m_pszName) + YamlField(_T("nFiles"), FormatCount(row.m_sums.m_nFiles)) + YamlSums(row.m_sums);
    }
  }
  return strYaml + _T("SUM:\n") + YamlSums(total) + YamlField(_T("nFiles"), FormatCount(total.m_nFiles));
}

// Text as HTML holds it, in an element or an attribute: no character of it starts markup.
CString HtmlText(const CString& strText) {
  CString strHtml;
  for (int i = 0; i < strText.GetLength(); ++i) {
    switch (strText[i]) {
      case _T('&'): strHtml += _T("&amp;"); break;
      case _T('<'): strHtml += _T("&lt;"); break;
      case _T('>'): strHtml += _T("&gt;"); break;
      case _T('"'): strHtml += _T("&quot;"); break;
      case _T('\''): strHtml += _T("&#39;"); break;
      default: strHtml += strText[i];
    }
  }
  return strHtml;
}

// A cell of a path: its control characters escaped as the text report shows them, a byte that is
// not UTF-8 as U+FFFD, and then every byte of the path in data-path-bytes, as JSON gives them.
CString HtmlPathCell(const CString& strPath) {
  CString strBytes = HasLoneSurrogate(strPath) ? _T(" data-path-bytes=\"") + PathBytes(strPath, _T(",")) + _T("\"") : CString();
  return _T("<td class=\"path\"") + strBytes + _T(">") + HtmlText(ShownName(ValidText(strPath))) + _T("</td>");
}

// A row: its first cells as they are, then the numbers, right-aligned, in cells of pszCell.
CString HtmlRow(const CString& strFirst, const CStringVector& numbers, PCXSTR pszCell = _T("td")) {
  CString strRow = _T("<tr>") + strFirst;
  for (const CString& strNumber : numbers) {
    strRow += CString(_T("<")) + pszCell + _T(" class=\"n\">") + strNumber + _T("</") + pszCell + _T(">");
  }
  return strRow + _T("</tr>\n");
}

CString HtmlCell(const CString& strText, PCXSTR pszCell = _T("td")) {
  return CString(_T("<")) + pszCell + _T(">") + HtmlText(strText) + _T("</") + pszCell + _T(">");
}

// A bar's length: its code as a share of the most code, in hundredths of a percent.
CString BarWidth(LONGLONG nCode, LONGLONG nMost) {
  LONGLONG nBasisPoints = nMost > 0 ? nCode * 10000 / nMost : 0;
  CString strFraction = FormatCount(nBasisPoints % 100);
  return FormatCount(nBasisPoints / 100) + _T(".") + (strFraction.GetLength() < 2 ? _T("0") : _T("")) + strFraction + _T("%");
}

// A bar for each language, as long as its code beside the most code, in the table's order.
CString HtmlChart(const LanguageRows& rows) {
  LONGLONG nMost = 0;
  for (const CLanguageSums& row : rows) nMost = std::max(nMost, row.m_sums.m_nCode);
  CString strChart = _T("<h2>Code by language</h2>\n<table class=\"chart\">\n");
  for (const CLanguageSums& row : rows) {
    strChart += _T("<tr>") + HtmlCell(row.m_pLanguage->m_pszName, _T("th")) + _T("<td class=\"bar\"><span style=\"width:") +
                BarWidth(row.m_sums.m_nCode, nMost) + _T("\"></span></td><td class=\"n\">") + FormatCount(row.m_sums.m_nCode) +
                _T("</td></tr>\n");
  }
  return strChart + _T("</table>\n");
}

CString HtmlLanguages(const LanguageRows& rows) {
  CString strTable = _T("<h2>Languages</h2>\n<table class=\"languages\">\n<thead>\n") +
                     HtmlRow(HtmlCell(_T("Language"), _T("th")), CStringVector(COLUMNS, COLUMNS + 5), _T("th")) +
                     _T("</thead>\n<tbody>\n");
  for (const CLanguageSums& row : rows) strTable += HtmlRow(HtmlCell(row.m_pLanguage->m_pszName), Digits(Numbers(row.m_sums)));
  return strTable + _T("</tbody>\n<tfoot>\n") + HtmlRow(HtmlCell(_T("Total")), Digits(Numbers(TotalOf(rows)))) +
         _T("</tfoot>\n</table>\n");
}

CString HtmlFiles(const FileRows& files) {
  CStringVector columns(COLUMNS + 1, COLUMNS + 5);
  CString strTable = _T("<h2>Files</h2>\n<table class=\"files\">\n<thead>\n") +
                     HtmlRow(HtmlCell(_T("Path"), _T("th")) + HtmlCell(_T("Language"), _T("th")), columns, _T("th")) +
                     _T("</thead>\n<tbody>\n");
  for (const CTalliedFile& file : files) {
    CStringVector numbers = Digits(Numbers(file.m_sums));
    strTable += HtmlRow(HtmlPathCell(file.m_strPath) + HtmlCell(file.m_pLanguage->m_pszName),
                        CStringVector(numbers.begin() + 1, numbers.end()));
  }
  return strTable + _T("</tbody>\n</table>\n");
}

// One page that needs nothing else: its style in it, no script, no font, no image to fetch.
CString HtmlReport(const LanguageRows& rows, const FileRows& files, BOOL bFiles) {
  CString strVersion = VersionLine();
  strVersion.Replace(_T("\n"), _T(""));
  return _T("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>Lines of code by language</title>\n<style>\n"
            "body { font-family: sans-serif; margin: 2em; color: #222; }\n"
            "table { border-collapse: collapse; margin-bottom: 2em; }\n"
            "th, td { padding: 0.2em 0.8em; border-bottom: 1px solid #ddd; text-align: left; }\n"
            ".n { text-align: right; font-variant-numeric: tabular-nums; }\n"
            "tfoot td { font-weight: bold; }\n"
            ".path { white-space: pre-wrap; font-family: monospace; }\n"
            ".chart td.bar { width: 30em; }\n"
            ".chart td.bar span { display: block; height: 1em; background: #3572a5; }\n"
            "</style>\n</head>\n<body>\n<h1>Lines of code by language</h1>\n<p>Counted by ") +
         HtmlText(strVersion) + _T("</p>\n") + HtmlChart(rows) + HtmlLanguages(rows) + (bFiles ? HtmlFiles(files) : CString()) +
         _T("</body>\n</html>\n");
}

}  // namespace

CString FormatLocReport(const CLanguageTally& tally, const LocForm& form) {
  return FormatLocReport(tally.Languages(), tally.Files(), form);
}

CString FormatLocReport(const LanguageRows& languages, const FileRows& found, const LocForm& form) {
  LanguageRows rows = SortedLanguages(languages, form.m_sort);
  FileRows files = form.m_bFiles ? SortedFiles(found, form.m_sort) : FileRows();
  switch (form.m_format) {
    case CLocArgs::FORMAT_JSON: return JsonReport(rows, files, form.m_bFiles);
    case CLocArgs::FORMAT_CSV: return CsvReport(rows, files, form.m_bFiles);
    case CLocArgs::FORMAT_MARKDOWN: return MarkdownReport(rows, files, form.m_bFiles);
    case CLocArgs::FORMAT_YAML: return YamlReport(rows, files, form.m_bFiles);
    case CLocArgs::FORMAT_HTML: return HtmlReport(rows, files, form.m_bFiles);
    default: return TextReport(rows, files, form.m_bFiles);
  }
}
