/*
 * Reads a JSON text by recursive descent. CJsonValue::Parse clears the value, runs a CJsonParser
 * over the text and copies its error out on failure. ParseValue picks a method by the next
 * character, and ParseObject and ParseArray call it again, one level deeper, for what they hold.
 * The methods share one position, m_at, which only moves forward, and one error text, so a FALSE
 * at any depth ends the whole read.
 */
#include "JsonReader.h"

#include "TextFormat.h"

namespace {

const LONGLONG LARGEST = 0x7FFFFFFFFFFFFFFFLL;

// One pass over the text, a value at a time; the first mistake ends it.
class CJsonParser {
 public:
  explicit CJsonParser(const CString& strText) : m_strText(strText) {}

  BOOL ParseDocument(CJsonValue& value) {
    if (!ParseValue(value, 0)) return FALSE;
    SkipSpace();
    return m_at == m_strText.GetLength() || Fail(_T("nothing may follow the value"));
  }

  CString m_strError;

 private:
  static const int MAX_DEPTH = 64;  // a report nests three deep

  BOOL Fail(const CString& strWhy) {
    // The first mistake is kept, with its place counted from 1. The FALSE returned lets a check be
    // written as test || Fail(...).
    if (m_strError.IsEmpty()) m_strError = _T("at character ") + FormatCount(m_at + 1) + _T(": ") + strWhy;
    return FALSE;
  }

  void SkipSpace() {
    while (m_at < m_strText.GetLength() && CString(_T(" \t\r\n")).Find(m_strText[m_at]) >= 0) ++m_at;
  }

  BOOL Take(XCHAR ch) {
    SkipSpace();
    if (m_at < m_strText.GetLength() && m_strText[m_at] == ch) {
      ++m_at;
      return TRUE;
    }
    return FALSE;
  }

  BOOL TakeWord(PCXSTR pszWord) {
    CString strWord(pszWord);
    // What follows the word is not looked at: of "truex" this takes "true", and the x is refused
    // by whoever reads on.
    if (m_strText.Mid(m_at, strWord.GetLength()) != strWord) return FALSE;
    m_at += strWord.GetLength();
    return TRUE;
  }

  BOOL ParseValue(CJsonValue& value, int nDepth) {
    // The outermost value is at depth 0, so depths 0 to 64 are read and 65 is refused; without the
    // limit the recursion would go as deep as the text nests.
    if (nDepth > MAX_DEPTH) return Fail(_T("nested too deep"));
    SkipSpace();
    if (m_at >= m_strText.GetLength()) return Fail(_T("a value expected"));
    XCHAR ch = m_strText[m_at];
    if (ch == _T('{')) return ParseObject(value, nDepth);
    if (ch == _T('[')) return ParseArray(value, nDepth);
    if (ch == _T('"')) {
      value.m_type = CJsonValue::JSON_STRING;
      return ParseString(value.m_strString);
    }
    if (ch >= _T('0') && ch <= _T('9')) return ParseNumber(value);
    if (TakeWord(_T("true")) || TakeWord(_T("false"))) {
      value.m_type = CJsonValue::JSON_BOOL;
      // Both words end in e, so the letter before it decides: u in "true", s in "false".
      value.m_bTrue = m_strText[m_at - 1] == _T('e') && m_strText[m_at - 2] == _T('u');
      return TRUE;
    }
    // m_type needs no setting, since each value arrives here newly made or cleared, and so
    // JSON_NULL.
    if (TakeWord(_T("null"))) return TRUE;
    if (ch == _T('-')) return Fail(_T("a count is never negative"));
    return Fail(_T("a value expected"));
  }

  BOOL ParseObject(CJsonValue& value, int nDepth) {
    value.m_type = CJsonValue::JSON_OBJECT;
    ++m_at;
    // The empty object is settled here, so that a name must follow each comma: {"a":1,} is
    // refused.
    if (Take(_T('}'))) return TRUE;
    do {
      SkipSpace();
      std::pair<CString, CJsonValue> member;
      if (m_at >= m_strText.GetLength() || m_strText[m_at] != _T('"')) return Fail(_T("a member's name expected"));
      if (!ParseString(member.first)) return FALSE;
      if (!Take(_T(':'))) return Fail(_T("a ':' expected"));
      if (!ParseValue(member.second, nDepth + 1)) return FALSE;
      // Names are not compared: a repeated one is kept twice, and Member finds the first.
      value.m_members.push_back(std::move(member));
    } while (Take(_T(',')));
    return Take(_T('}')) || Fail(_T("a ',' or '}' expected"));
  }

  BOOL ParseArray(CJsonValue& value, int nDepth) {
    value.m_type = CJsonValue::JSON_ARRAY;
    ++m_at;
    if (Take(_T(']'))) return TRUE;
    do {
      // The item is filled in place. The reference holds meanwhile, since deeper levels grow the
      // item's own vectors and not this one.
      value.m_items.emplace_back();
      if (!ParseValue(value.m_items.back(), nDepth + 1)) return FALSE;
    } while (Take(_T(',')));
    return Take(_T(']')) || Fail(_T("a ',' or ']' expected"));
  }

  BOOL ParseNumber(CJsonValue& value) {
    value.m_type = CJsonValue::JSON_NUMBER;
    if (m_strText[m_at] == _T('0') && m_at + 1 < m_strText.GetLength() && m_strText[m_at + 1] >= _T('0') &&
        m_strText[m_at + 1] <= _T('9')) {
      return Fail(_T("a number may not start with 0"));
    }
    for (; m_at < m_strText.GetLength() && m_strText[m_at] >= _T('0') && m_strText[m_at] <= _T('9'); ++m_at) {
      int nDigit = m_strText[m_at] - _T('0');
      // Tested before the multiplication, which could overflow. After 922337203685477580 a 7 still
      // fits and gives LARGEST; for an 8 the limit is 922337203685477579, so it is refused.
      if (value.m_nNumber > (LARGEST - nDigit) / 10) return Fail(_T("a number too large"));
      value.m_nNumber = value.m_nNumber * 10 + nDigit;
    }
    if (m_at < m_strText.GetLength() && CString(_T(".eE")).Find(m_strText[m_at]) >= 0) return Fail(_T("a count is whole"));
    return TRUE;
  }

  BOOL ParseHex(int& nUnit) {
    nUnit = 0;
    for (int i = 0; i < 4; ++i, ++m_at) {
      if (m_at >= m_strText.GetLength()) return Fail(_T("four hex digits expected"));
      XCHAR ch = m_strText[m_at];
      int nDigit = ch >= _T('0') && ch <= _T('9') ? ch - _T('0')
                   : ch >= _T('a') && ch <= _T('f') ? ch - _T('a') + 10
                   : ch >= _T('A') && ch <= _T('F') ? ch - _T('A') + 10
                                                    : -1;
      if (nDigit < 0) return Fail(_T("four hex digits expected"));
      nUnit = nUnit * 16 + nDigit;
    }
    return TRUE;
  }

  // Starts with m_at on the opening quote and leaves it just past the closing one.
  BOOL ParseString(CString& strValue) {
    ++m_at;
    for (;;) {
      if (m_at >= m_strText.GetLength()) return Fail(_T("a string not closed"));
      XCHAR ch = m_strText[m_at++];
      if (ch == _T('"')) return TRUE;
      if (ch < 0x20) return Fail(_T("a control character in a string"));
      if (ch != _T('\\')) {
        strValue += ch;
        continue;
      }
      if (m_at >= m_strText.GetLength()) return Fail(_T("a string not closed"));
      XCHAR chEscape = m_strText[m_at++];
      int nFound = CString(_T("\"\\/bfnrt")).Find(chEscape);
      if (nFound >= 0) {
        // The two lists run in step: for \n, the n is at index 5 of the first and the line feed at
        // index 5 of the second.
        strValue += CString(_T("\"\\/\b\f\n\r\t"))[nFound];
        continue;
      }
      if (chEscape != _T('u')) return Fail(_T("an escape JSON has not"));
      int nUnit;
      if (!ParseHex(nUnit)) return FALSE;
      strValue += static_cast<XCHAR>(nUnit);
    }
  }

  const CString& m_strText;
  int m_at = 0;
};

}  // namespace

BOOL CJsonValue::Parse(const CString& strText, CJsonValue& value, CString& strError) {
  CJsonParser parser(strText);
  // Needed when the caller's value was used before: ParseNumber builds on m_nNumber, and members
  // and items are appended.
  value = CJsonValue();
  if (parser.ParseDocument(value)) return TRUE;
  strError = parser.m_strError;
  return FALSE;
}

const CJsonValue* CJsonValue::Member(PCXSTR pszName) const {
  for (const auto& member : m_members) {
    if (member.first == pszName) return &member.second;
  }
  return nullptr;
}
