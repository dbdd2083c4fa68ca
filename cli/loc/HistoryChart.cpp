/*
 * Draws the rows of a history as one SVG text. LayersOf picks the languages and sorts their code
 * into layers, Positions gives each row its x, and HistoryChart stacks the layers from the bottom
 * up as polygons, then adds axes and legend. All of them place things by the same pixel constants,
 * and y falls as a value grows. CommitDate and the axis labels share the calendar arithmetic of
 * DateOfDay.
 */
#include "HistoryChart.h"

#include "TextFormat.h"

#include <algorithm>
#include <cmath>

namespace {

enum { WIDTH = 960, HEIGHT = 540, LEFT = 80, RIGHT = 700, TOP = 50, BOTTOM = 480, TICKS = 5, SHOWN_LANGUAGES = 8 };
// One more than the languages shown: "other" exists only when all eight are, so its layer always
// has the last colour.
const PCXSTR COLORS[SHOWN_LANGUAGES + 1] = {_T("#4e79a7"), _T("#f28e2b"), _T("#e15759"), _T("#76b7b2"), _T("#59a14f"),
                                            _T("#edc948"), _T("#b07aa1"), _T("#ff9da7"), _T("#9c9c9c")};

struct CivilDate {
  LONGLONG m_nYear;
  int m_nMonth;
  int m_nDay;
};

// The date of a day counted from 1970-01-01, in the proleptic Gregorian calendar.
CivilDate DateOfDay(LONGLONG nDays) {
  // Counts from 0000-03-01 instead. With years that begin in March the leap day comes last, so it
  // shifts no month within its year. Day 0 becomes 719468: era 4, day 135080 of it, year 369, day
  // 306 of that year, month index 10, which is 1 January 1970.
  nDays += 719468;
  // An era is 400 years, 146097 days. The correction for negative days rounds the division down,
  // so that nOfEra stays from 0 to 146096.
  LONGLONG nEra = (nDays >= 0 ? nDays : nDays - 146096) / 146097;
  LONGLONG nOfEra = nDays - nEra * 146097;
  LONGLONG nYearOfEra = (nOfEra - nOfEra / 1460 + nOfEra / 36524 - nOfEra / 146096) / 365;
  LONGLONG nDayOfYear = nOfEra - (365 * nYearOfEra + nYearOfEra / 4 - nYearOfEra / 100);
  LONGLONG nMonthIndex = (5 * nDayOfYear + 2) / 153;
  int nDay = static_cast<int>(nDayOfYear - (153 * nMonthIndex + 2) / 5 + 1);
  int nMonth = static_cast<int>(nMonthIndex < 10 ? nMonthIndex + 3 : nMonthIndex - 9);
  // January and February end a year that began in March, so they belong to the next calendar year.
  return CivilDate{nYearOfEra + nEra * 400 + (nMonth <= 2 ? 1 : 0), nMonth, nDay};
}

// The width counts digits only, the sign comes on top: -5 at width 4 gives -0005.
CString Digits(LONGLONG n, int nWidth) {
  CString str = FormatCount(n < 0 ? -n : n);
  while (str.GetLength() < nWidth) str = _T("0") + str;
  return n < 0 ? _T("-") + str : str;
}

// Rounds down where plain division rounds towards zero, for b above 0: one second before 1970 is
// day -1, not day 0.
LONGLONG FloorDiv(LONGLONG a, LONGLONG b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

CString DayText(LONGLONG nTime) {
  CivilDate date = DateOfDay(FloorDiv(nTime, 86400));
  return Digits(date.m_nYear, 4) + _T("-") + Digits(date.m_nMonth, 2) + _T("-") + Digits(date.m_nDay, 2);
}

CString XmlText(const CString& strText) {
  CString strXml = strText;
  // The ampersand goes first; later it would also change those that the other replacements bring
  // in.
  strXml.Replace(_T("&"), _T("&amp;"));
  strXml.Replace(_T("<"), _T("&lt;"));
  strXml.Replace(_T(">"), _T("&gt;"));
  strXml.Replace(_T("\""), _T("&quot;"));
  return strXml;
}

// A coordinate to a tenth.
CString Number(double d) {
  // Rounded before the sign is looked at, so -0.04 gives 0.0 and not -0.0.
  LONGLONG nTenths = std::llround(d * 10);
  LONGLONG nWhole = nTenths < 0 ? -nTenths : nTenths;
  return (nTenths < 0 ? _T("-") : _T("")) + FormatCount(nWhole / 10) + _T(".") + FormatCount(nWhole % 10);
}

// The layers of the chart, bottom first: the languages of the most code at their peak, then the rest.
struct Layers {
  CAfxVector<CString> m_names;
  CAfxVector<CAfxVector<LONGLONG>> m_code;  // by layer, by row
};

Layers LayersOf(const CAfxVector<HistoryRow>& rows) {
  CAfxVector<std::pair<const CLanguage*, LONGLONG>> peaks;
  for (const HistoryRow& row : rows) {
    for (const CLanguageSums& language : row.m_languages) {
      // Languages are matched by address, so the rows must share one CLanguage object for each
      // language.
      auto it = std::find_if(peaks.begin(), peaks.end(), [&](const auto& peak) { return peak.first == language.m_pLanguage; });
      if (it == peaks.end()) peaks.push_back({language.m_pLanguage, language.m_sums.m_nCode});
      else it->second = std::max(it->second, language.m_sums.m_nCode);
    }
  }
  // Stable, so languages with equal peaks keep the order in which the rows first named them.
  std::stable_sort(peaks.begin(), peaks.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  size_t nShown = std::min<size_t>(peaks.size(), SHOWN_LANGUAGES);
  Layers layers;
  for (size_t i = 0; i < nShown; ++i) layers.m_names.push_back(peaks[i].first->m_pszName);
  BOOL bOther = peaks.size() > nShown;
  if (bOther) layers.m_names.push_back(_T("other"));
  layers.m_code.assign(layers.m_names.size(), CAfxVector<LONGLONG>(rows.size(), 0));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (const CLanguageSums& language : rows[r].m_languages) {
      // Stays nShown only for a language beyond those shown, and then the "other" layer exists at
      // that index.
      size_t nLayer = nShown;
      for (size_t i = 0; i < nShown; ++i) {
        if (peaks[i].first == language.m_pLanguage) nLayer = i;
      }
      layers.m_code[nLayer][r] += language.m_sums.m_nCode;
    }
  }
  return layers;
}

// Where each row stands along the time axis: by its date, or evenly when the dates do not spread.
CAfxVector<double> Positions(const CAfxVector<HistoryRow>& rows) {
  CAfxVector<double> xs;
  LONGLONG nFirst = rows.empty() ? 0 : rows.front().m_commit.m_nTime, nLast = nFirst;
  for (const HistoryRow& row : rows) nFirst = std::min(nFirst, row.m_commit.m_nTime), nLast = std::max(nLast, row.m_commit.m_nTime);
  for (size_t i = 0; i < rows.size(); ++i) {
    // The share of the time span that has passed at this row. Without a span the rows are spaced
    // evenly: three of them stand at 80, 390 and 700.
    double dAt = nLast > nFirst ? double(rows[i].m_commit.m_nTime - nFirst) / double(nLast - nFirst)
                                : (rows.size() > 1 ? double(i) / double(rows.size() - 1) : 0.0);
    xs.push_back(LEFT + dAt * (RIGHT - LEFT));
  }
  if (xs.size() == 1) xs.push_back(RIGHT);  // one commit: a band across the chart
  return xs;
}

CString Axes(const CAfxVector<HistoryRow>& rows, LONGLONG nTop) {
  CString strSvg = _T("<g font-size=\"12\" fill=\"#333\">\n");
  strSvg += _T("<line x1=\"") + Number(LEFT) + _T("\" y1=\"") + Number(BOTTOM) + _T("\" x2=\"") + Number(RIGHT) + _T("\" y2=\"") +
            Number(BOTTOM) + _T("\" stroke=\"#333\"/>\n");
  for (int i = 0; i <= TICKS; ++i) {
    double dY = BOTTOM - double(i) / TICKS * (BOTTOM - TOP);
    // Multiplied before dividing, so the last label is exactly nTop: for 12 the labels are 0, 2,
    // 4, 7, 9 and 12.
    strSvg += _T("<text x=\"") + Number(LEFT - 6) + _T("\" y=\"") + Number(dY + 4) + _T("\" text-anchor=\"end\">") +
              FormatCount(nTop * i / TICKS) + _T("</text>\n");
  }
  if (!rows.empty()) {
    LONGLONG nFirst = rows.front().m_commit.m_nTime, nLast = rows.back().m_commit.m_nTime;
    for (int i = 0; i <= TICKS; ++i) {
      double dX = LEFT + double(i) / TICKS * (RIGHT - LEFT);
      strSvg += _T("<text class=\"date\" x=\"") + Number(dX) + _T("\" y=\"") + Number(BOTTOM + 18) + _T("\" text-anchor=\"middle\">") +
                DayText(nFirst + (nLast - nFirst) * i / TICKS) + _T("</text>\n");
    }
  }
  return strSvg + _T("</g>\n");
}

}  // namespace

CString CommitDate(const CGitCommit& commit) {
  LONGLONG nLocal = commit.m_nTime + commit.m_nOffsetMinutes * 60LL;
  // FloorDiv keeps this from 0 to 86399 for times before 1970 too.
  LONGLONG nSeconds = nLocal - FloorDiv(nLocal, 86400) * 86400;
  // The sign is written apart, as division and remainder would each carry it: -330 gives -05:30.
  int nOffset = commit.m_nOffsetMinutes < 0 ? -commit.m_nOffsetMinutes : commit.m_nOffsetMinutes;
  return DayText(nLocal) + _T("T") + Digits(nSeconds / 3600, 2) + _T(":") + Digits(nSeconds / 60 % 60, 2) + _T(":") +
         Digits(nSeconds % 60, 2) + (commit.m_nOffsetMinutes < 0 ? _T("-") : _T("+")) + Digits(nOffset / 60, 2) + _T(":") +
         Digits(nOffset % 60, 2);
}

CString HistoryChart(const CAfxVector<HistoryRow>& rows) {
  Layers layers = LayersOf(rows);
  CAfxVector<double> xs = Positions(rows);
  size_t nPoints = xs.size();
  // A single commit has two points, and both must read row 0. With no rows this is never called,
  // as the size less one would wrap around.
  auto rowAt = [&](size_t nPoint) { return std::min(nPoint, rows.size() - 1); };
  // At least 1, since the heights are divided by it and a history may hold no code at all.
  LONGLONG nTop = 1;
  for (size_t r = 0; r < rows.size(); ++r) {
    LONGLONG nStack = 0;
    for (const CAfxVector<LONGLONG>& code : layers.m_code) nStack += code[r];
    nTop = std::max(nTop, nStack);
  }
  CString strSvg = _T("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") +
                   Number(WIDTH) + _T("\" height=\"") + Number(HEIGHT) + _T("\" viewBox=\"0 0 ") + FormatCount(WIDTH) + _T(" ") +
                   FormatCount(HEIGHT) + _T("\" font-family=\"sans-serif\">\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n") +
                   _T("<text x=\"") + Number(LEFT) + _T("\" y=\"28\" font-size=\"16\">Lines of code by language, ") +
                   FormatCount(static_cast<LONGLONG>(rows.size())) + _T(" commits</text>\n");
  CAfxVector<LONGLONG> below(rows.size(), 0);
  for (size_t k = 0; k < layers.m_names.size() && !rows.empty(); ++k) {
    CString strTop, strBottom;
    for (size_t p = 0; p < nPoints; ++p) {
      size_t r = rowAt(p);
      double dUnder = BOTTOM - double(below[r]) / double(nTop) * (BOTTOM - TOP);
      double dOver = BOTTOM - double(below[r] + layers.m_code[k][r]) / double(nTop) * (BOTTOM - TOP);
      strTop += Number(xs[p]) + _T(",") + Number(dOver) + _T(" ");
      // Put in front, so the lower edge runs from right to left and the polygon closes after the
      // upper edge without crossing itself.
      strBottom = Number(xs[p]) + _T(",") + Number(dUnder) + _T(" ") + strBottom;
    }
    // Only after all points of the layer: with a single commit both points read the same row, and
    // adding inside that loop would count it twice.
    for (size_t r = 0; r < rows.size(); ++r) below[r] += layers.m_code[k][r];
    strSvg += _T("<polygon class=\"area\" data-language=\"") + XmlText(layers.m_names[k]) + _T("\" fill=\"") + COLORS[k] +
              _T("\" points=\"") + strTop + strBottom + _T("\"/>\n");
  }
  strSvg += Axes(rows, nTop) + _T("<g class=\"legend\" font-size=\"13\">\n");
  // From the top layer down, so the legend reads in the order of the stack: with nine layers
  // "other" stands at y 50 and the largest language at 226.
  for (size_t k = layers.m_names.size(); k-- > 0;) {
    double dY = TOP + double(layers.m_names.size() - 1 - k) * 22;
    strSvg += _T("<rect x=\"720\" y=\"") + Number(dY) + _T("\" width=\"14\" height=\"14\" fill=\"") + COLORS[k] + _T("\"/>") +
              _T("<text x=\"742\" y=\"") + Number(dY + 12) + _T("\">") + XmlText(layers.m_names[k]) + _T("</text>\n");
  }
  return strSvg + _T("</g>\n</svg>\n");
}
