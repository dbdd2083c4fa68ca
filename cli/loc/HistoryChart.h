// The chart of a history: code by language over time as stacked areas, the eight languages of the
// most code and "other", dates along the time axis, a legend. One SVG file that needs nothing else.
#pragma once

#include "LanguageTally.h"
#include "afxgit.h"

// One commit of the history and its count, its languages in the report's order.
struct HistoryRow {
  CGitCommit m_commit;
  CAfxVector<CLanguageSums> m_languages;
};

CString HistoryChart(const CAfxVector<HistoryRow>& rows);

// "2024-05-01T12:00:00+02:00": the committer's own time and zone.
CString CommitDate(const CGitCommit& commit);
