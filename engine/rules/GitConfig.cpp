#include "rules/GitConfig.h"

#include "afxgitpath.h"

#include <cctype>
#include <string>

namespace {

typedef std::basic_string<char, std::char_traits<char>, CAfxAllocator<char>> CBytes;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
BOOL IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads config text a line at a time, with the position shared between the section and the
// variable read on one line.
class CConfigReader {
 public:
  CConfigReader(const char* pText, size_t nLength, CGitConfig& config) : m_p(pText), m_pEnd(pText + nLength), m_config(config) {}

  void ReadAll() {
    while (m_p < m_pEnd) {
      SkipBlanks();
      if (m_p >= m_pEnd) break;
      char c = *m_p;
      if (c == '\n' || c == '\r') ++m_p;
      else if (c == '#' || c == ';') SkipLine();
      else if (c == '[') ReadSection();
      else ReadVariable();
    }
  }

 private:
  void SkipBlanks() { while (m_p < m_pEnd && IsBlank(*m_p)) ++m_p; }
  void SkipLine() { while (m_p < m_pEnd && *m_p != '\n') ++m_p; }

  // "[core]" is the one section read; "[core \"x\"]" and "[core.x]" are others.
  void ReadSection() {
    ++m_p;
    CBytes name;
    while (m_p < m_pEnd && *m_p != ']' && *m_p != '\n') {
      if (*m_p == '"') {  // a subsection: skip it, escapes and all
        name += '"';
        for (++m_p; m_p < m_pEnd && *m_p != '"' && *m_p != '\n'; ++m_p) {
          if (*m_p == '\\' && m_p + 1 < m_pEnd) ++m_p;
        }
        if (m_p < m_pEnd && *m_p == '"') ++m_p;
        continue;
      }
      name += Lower(*m_p++);
    }
    if (m_p < m_pEnd && *m_p == ']') ++m_p;
    m_bInCore = name == "core";
  }

  void ReadVariable() {
    CBytes name;
    while (m_p < m_pEnd && (std::isalnum(static_cast<unsigned char>(*m_p)) || *m_p == '-')) name += Lower(*m_p++);
    SkipBlanks();
    if (name.empty()) {
      SkipLine();
      return;
    }
    BOOL bHasValue = m_p < m_pEnd && *m_p == '=';
    CBytes value;
    if (bHasValue) {
      ++m_p;
      value = ReadValue();
    } else {
      SkipLine();
    }
    if (m_bInCore) Take(name, bHasValue, value);
  }

  // The value up to the end of its line: quotes keep spaces, escapes are read, a comment ends it,
  // a backslash at the end joins the next line.
  CBytes ReadValue() {
    CBytes value;
    size_t nKept = 0;  // blanks outside quotes at the end go
    BOOL bQuoted = FALSE;
    SkipBlanks();
    while (m_p < m_pEnd) {
      char c = *m_p++;
      if (c == '\n') break;
      if (c == '\r' && (m_p >= m_pEnd || *m_p == '\n')) continue;
      if (!bQuoted && (c == '#' || c == ';')) {
        SkipLine();
        break;
      }
      if (c == '"') {
        bQuoted = !bQuoted;
        nKept = value.size();
        continue;
      }
      if (c == '\\' && m_p < m_pEnd) {
        char e = *m_p++;
        if (e == '\r' && m_p < m_pEnd && *m_p == '\n') ++m_p, e = '\n';
        if (e == '\n') continue;  // the line goes on
        value += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'b' ? '\b' : e;
        nKept = value.size();
        continue;
      }
      value += c;
      if (bQuoted || !IsBlank(c)) nKept = value.size();
    }
    value.resize(nKept);
    return value;
  }

  void Take(const CBytes& name, BOOL bHasValue, const CBytes& value) {
    CString strValue = AfxPathFromGitBytes(value.data(), value.size());
    if (name == "ignorecase") {
      m_config.m_bIgnoreCase = !bHasValue || GitConfigBoolean(strValue);
    } else if (name == "excludesfile" && bHasValue) {
      m_config.m_bExcludesFileSet = TRUE;
      m_config.m_strExcludesFile = strValue;
    }
  }

  const char* m_p;
  const char* m_pEnd;
  CGitConfig& m_config;
  BOOL m_bInCore = FALSE;
};

}  // namespace

void CGitConfig::Read(const char* pText, size_t nLength) { CConfigReader(pText, nLength, *this).ReadAll(); }

BOOL GitConfigBoolean(const CString& strValue) {
  CString strLower;
  for (int i = 0; i < strValue.GetLength(); ++i) {
    XCHAR ch = strValue[i];
    strLower += ch >= 'A' && ch <= 'Z' ? static_cast<XCHAR>(ch - 'A' + 'a') : ch;
  }
  if (strLower == _T("true") || strLower == _T("yes") || strLower == _T("on")) return TRUE;
  if (strLower.IsEmpty() || strLower == _T("false") || strLower == _T("no") || strLower == _T("off")) return FALSE;
  // A number: nonzero is true.
  for (int i = 0; i < strLower.GetLength(); ++i) {
    if (strLower[i] >= '1' && strLower[i] <= '9') return TRUE;
  }
  return FALSE;
}
