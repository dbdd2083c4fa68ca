/*
 * Reads the date from which a history is wanted, as seconds since 1970. ReadSinceDate tries three
 * forms in turn: plain seconds, a calendar date with optional time and zone, and an age such as "2
 * weeks ago". Each form gets a fresh reader, since a failed attempt may have moved the last one,
 * and must use up the whole text. nSince is set only on success.
 */
#include "HistorySince.h"

#include <ctime>

namespace {

// Reads the characters of a date one by one; every Take fails without moving.
class CDateReader {
 public:
  explicit CDateReader(const CString& str) : m_str(str) {}

  BOOL AtEnd() const { return m_n == m_str.GetLength(); }
  BOOL Take(XCHAR ch) {
    if (AtEnd() || m_str[m_n] != ch) return FALSE;
    ++m_n;
    return TRUE;
  }
  BOOL TakeSpaces() {
    int nFrom = m_n;
    while (Take(_T(' '))) {
    }
    return m_n > nFrom;
  }
  // nDigits exactly, or (0) one digit or more.
  BOOL TakeNumber(int nDigits, LONGLONG& n) {
    int nFrom = m_n;
    n = 0;
    // The bound on n ends the loop long before a LONGLONG could overflow; digits left over then
    // make the caller's next check fail.
    while (!AtEnd() && m_str[m_n] >= _T('0') && m_str[m_n] <= _T('9') && (nDigits == 0 || m_n - nFrom < nDigits) &&
           n < 100000000000000LL) {
      n = n * 10 + (m_str[m_n++] - _T('0'));
    }
    if (m_n > nFrom && (nDigits == 0 || m_n - nFrom == nDigits)) return TRUE;
    m_n = nFrom;
    return FALSE;
  }
  BOOL TakeWord(CString& strWord) {
    int nFrom = m_n;
    while (!AtEnd() && m_str[m_n] >= _T('a') && m_str[m_n] <= _T('z')) ++m_n;
    strWord = m_str.Mid(nFrom, m_n - nFrom);
    return m_n > nFrom;
  }

 private:
  // A reference, so the string must outlive the reader.
  const CString& m_str;
  int m_n = 0;
};

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
LONGLONG DaysFromCivil(LONGLONG nYear, LONGLONG nMonth, LONGLONG nDay) {
  // January and February count to the year before, as the year here begins in March and its leap
  // day comes last.
  nYear -= nMonth <= 2;
  LONGLONG nEra = (nYear >= 0 ? nYear : nYear - 399) / 400;
  LONGLONG nYearOfEra = nYear - nEra * 400;
  // Days since 1 March: for 1970-01-01 this is 306, in year 369 of era 4, and the result is 0.
  LONGLONG nDayOfYear = (153 * (nMonth + (nMonth > 2 ? -3 : 9)) + 2) / 5 + nDay - 1;
  LONGLONG nDayOfEra = nYearOfEra * 365 + nYearOfEra / 4 - nYearOfEra / 100 + nDayOfYear;
  return nEra * 146097 + nDayOfEra - 719468;
}

std::tm LocalNow(LONGLONG nNow) {
  std::time_t now = static_cast<std::time_t>(nNow);
  // Copied at once, because localtime returns a pointer to storage that later calls overwrite.
  return *std::localtime(&now);
}

LONGLONG FromLocal(std::tm local) {
  // Lets mktime find out whether summer time holds on that date; the flag taken over from now may
  // be wrong for it.
  local.tm_isdst = -1;
  return static_cast<LONGLONG>(std::mktime(&local));
}

// +HHMM, +HH:MM, +HH or Z, as minutes east of UTC.
BOOL TakeZone(CDateReader& reader, LONGLONG& nMinutes) {
  if (reader.Take(_T('Z'))) return nMinutes = 0, TRUE;
  LONGLONG nSign = reader.Take(_T('+')) ? 1 : reader.Take(_T('-')) ? -1 : 0;
  LONGLONG nHours = 0, nMins = 0;
  if (nSign == 0 || !reader.TakeNumber(2, nHours)) return FALSE;
  // Colon and minutes may both be absent; nMins is then 0.
  reader.Take(_T(':'));
  reader.TakeNumber(2, nMins);
  nMinutes = nSign * (nHours * 60 + nMins);
  return nHours <= 14 && nMins <= 59;
}

BOOL ReadCalendarDate(CDateReader& reader, LONGLONG nNow, LONGLONG& nSince) {
  LONGLONG nYear, nMonth, nDay;
  if (!reader.TakeNumber(4, nYear) || !reader.Take(_T('-')) || !reader.TakeNumber(2, nMonth) || !reader.Take(_T('-')) ||
      !reader.TakeNumber(2, nDay) || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31) {
    return FALSE;
  }
  // Starts from now, so a date without a time means that day at the present time of day.
  std::tm when = LocalNow(nNow);
  when.tm_year = static_cast<int>(nYear - 1900), when.tm_mon = static_cast<int>(nMonth - 1), when.tm_mday = static_cast<int>(nDay);
  if (reader.AtEnd()) return nSince = FromLocal(when), TRUE;
  LONGLONG nHour, nMinute, nSecond = 0;
  // Seconds may be left out, but a second colon must be followed by two digits. 60 admits a leap
  // second.
  if (!(reader.Take(_T('T')) || reader.TakeSpaces()) || !reader.TakeNumber(2, nHour) || !reader.Take(_T(':')) ||
      !reader.TakeNumber(2, nMinute) || (reader.Take(_T(':')) && !reader.TakeNumber(2, nSecond)) || nHour > 23 ||
      nMinute > 59 || nSecond > 60) {
    return FALSE;
  }
  when.tm_hour = static_cast<int>(nHour), when.tm_min = static_cast<int>(nMinute), when.tm_sec = static_cast<int>(nSecond);
  reader.TakeSpaces();
  if (reader.AtEnd()) return nSince = FromLocal(when), TRUE;
  LONGLONG nZone;
  if (!TakeZone(reader, nZone) || !reader.AtEnd()) return FALSE;
  // With a zone the local clock plays no part. The offset east of UTC is subtracted:
  // 1970-01-01T02:00+02:00 gives 0.
  nSince = (DaysFromCivil(nYear, nMonth, nDay) * 24 + nHour) * 3600 + nMinute * 60 + nSecond - nZone * 60;
  return TRUE;
}

// An age's units: those of a fixed length in seconds, then those of the calendar.
struct CAgeUnit {
  PCXSTR m_pszName;
  LONGLONG m_nSeconds;  // 0: a month or a year
};
const CAgeUnit AGE_UNITS[] = {{_T("second"), 1}, {_T("minute"), 60}, {_T("hour"), 3600}, {_T("day"), 86400},
                              {_T("week"), 7 * 86400}, {_T("month"), 0}, {_T("year"), 0}};

BOOL ReadAge(CDateReader& reader, LONGLONG nNow, LONGLONG& nSince) {
  LONGLONG nCount;
  CString strUnit, strAgo;
  if (!reader.TakeNumber(0, nCount) || !reader.TakeSpaces() || !reader.TakeWord(strUnit)) return FALSE;
  reader.TakeSpaces();
  // The limit on the count keeps the casts to int and the product with a week's seconds within
  // range.
  if (!reader.TakeWord(strAgo) || strAgo != _T("ago") || !reader.AtEnd() || nCount > 100000) return FALSE;
  for (const CAgeUnit& unit : AGE_UNITS) {
    CString strName = unit.m_pszName;
    if (strUnit != strName && strUnit != strName + _T("s")) continue;
    if (unit.m_nSeconds > 0) return nSince = nNow - nCount * unit.m_nSeconds, TRUE;
    std::tm when = LocalNow(nNow);
    // May go below 0, which mktime carries into the year: two months before January is -2,
    // November of the previous year.
    if (strName == _T("month")) when.tm_mon -= static_cast<int>(nCount);
    else when.tm_year -= static_cast<int>(nCount);
    return nSince = FromLocal(when), TRUE;
  }
  return FALSE;
}

}  // namespace

BOOL ReadSinceDate(const CString& strDate, LONGLONG nNow, LONGLONG& nSince) {
  {
    CDateReader reader(strDate);
    BOOL bAt = reader.Take(_T('@'));
    LONGLONG nSeconds;
    // Without the @ a number must exceed 100000000, so a date written as 20240501 is not taken for
    // seconds; the other forms refuse it too.
    if (reader.TakeNumber(0, nSeconds) && reader.AtEnd() && (bAt || nSeconds > 100000000)) return nSince = nSeconds, TRUE;
  }
  CDateReader calendar(strDate);
  if (ReadCalendarDate(calendar, nNow, nSince)) return TRUE;
  CDateReader age(strDate);
  return ReadAge(age, nNow, nSince);
}
