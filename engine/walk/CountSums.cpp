#include "CountSums.h"

void CKindSums::Add(const CFileMeasure& measure) {
  ++m_nFiles;
  m_nAmount += measure.m_nAmount;
  m_nBytes += measure.m_nBytes;
  m_split.Add(measure.m_split);
}

void CKindSums::Add(const CKindSums& other) {
  m_nFiles += other.m_nFiles;
  m_nAmount += other.m_nAmount;
  m_nBytes += other.m_nBytes;
  m_split.Add(other.m_split);
}

void CCountSums::Add(Kind kind, const CFileMeasure& measure) {
  if (measure.m_nAmount == 0) return;  // a folder, a link to nowhere, a locked file
  if (static_cast<size_t>(kind) >= m_kinds.size()) m_kinds.resize(static_cast<size_t>(kind) + 1);
  m_kinds[static_cast<size_t>(kind)].Add(measure);
  m_all.Add(measure);
}

void CCountSums::Add(const CCountSums& other) {
  if (other.m_kinds.size() > m_kinds.size()) m_kinds.resize(other.m_kinds.size());
  for (size_t i = 0; i < other.m_kinds.size(); ++i) m_kinds[i].Add(other.m_kinds[i]);
  m_all.Add(other.m_all);
}

CKindSums CCountSums::Of(Kind kind) const {
  return static_cast<size_t>(kind) < m_kinds.size() ? m_kinds[static_cast<size_t>(kind)] : CKindSums();
}
