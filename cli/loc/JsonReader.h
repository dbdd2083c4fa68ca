// JSON read back into values, strictly (RFC 8259): what --merge reads of earlier reports. Numbers
// are whole and not negative, as a report's counts are; anything else is refused with a reason.
#pragma once

#include "afxstr.h"

#include <vector>

class CJsonValue {
 public:
  enum Type { JSON_NULL, JSON_BOOL, JSON_NUMBER, JSON_STRING, JSON_ARRAY, JSON_OBJECT };

  // The value of the whole text; FALSE with strError ("at character 12: a ',' or '}' expected").
  static BOOL Parse(const CString& strText, CJsonValue& value, CString& strError);

  Type m_type = JSON_NULL;
  BOOL m_bTrue = FALSE;
  LONGLONG m_nNumber = 0;
  CString m_strString;
  std::vector<CJsonValue, CAfxAllocator<CJsonValue>> m_items;  // an array's values
  std::vector<std::pair<CString, CJsonValue>, CAfxAllocator<std::pair<CString, CJsonValue>>> m_members;  // an object's, in order

  // An object's member of that name; nullptr when there is none.
  const CJsonValue* Member(PCXSTR pszName) const;
};
