/*
 * Makes a file reached by several paths count once. Meet gathers the names under the file's
 * identity and keeps as the counted one the path that sorts first; Settle then adds each new file
 * to the sums, tells the observer and empties both lists. The identities outlast Settle, so a name
 * met later is only told as counted already.
 */
#include "public/FileNames.h"

#include "public/CountRequest.h"
#include "public/CountResult.h"

#include <algorithm>

namespace {

// Code unit by code unit, as the report sorts its paths: of a file's names, the one it lists first.
bool PathComesFirst(const CString& a, const CString& b) {
  return std::lexicographical_compare(a.GetString(), a.GetString() + a.GetLength(), b.GetString(),
                                      b.GetString() + b.GetLength());
}

}  // namespace

BOOL CFileNames::Holds(const CCountRequest& request, const CFileMeasure& measure) {
  // A file passed over for what it holds is passed over once too.
  if (!request.m_bEachFileOnce || measure.m_nAmount == 0) return FALSE;
  return measure.m_identity.m_nLinks > 1 || request.m_bFollowLinks || request.m_bPathsMayOverlap;
}

void CFileNames::Meet(Kind kind, const CString& strPath, const CFileMeasure& measure) {
  CName name{kind, strPath, measure};
  // Room is made first so that the push_back below cannot throw: a file entered in m_files but not
  // pending would never be counted.
  m_pending.reserve(m_pending.size() + 1);
  auto met = m_files.emplace(measure.m_identity, CFile{name, FALSE});
  if (met.second) {
    m_pending.push_back(&met.first->second);
    return;
  }
  CFile& file = met.first->second;
  // After b.txt, meeting a.txt swaps the two: a.txt will count and b.txt joins the others. Once
  // settled, the counted name stays.
  if (!file.m_bSettled && PathComesFirst(strPath, file.m_counted.m_strPath)) std::swap(name, file.m_counted);
  m_others.push_back(std::move(name));
}

void CFileNames::Settle(CCountSums& sums, CWalkObserver* pObserver) {
  auto byPath = [](const CName& a, const CName& b) { return PathComesFirst(a.m_strPath, b.m_strPath); };
  std::sort(m_pending.begin(), m_pending.end(), [&](const CFile* a, const CFile* b) { return byPath(a->m_counted, b->m_counted); });
  std::sort(m_others.begin(), m_others.end(), byPath);
  BOOL bTell = pObserver != nullptr && pObserver->WantsEachFile();
  for (CFile* pFile : m_pending) {
    CName& counted = pFile->m_counted;
    sums.Add(counted.m_kind, counted.m_measure);
    if (bTell && pObserver->WantsFile(counted.m_kind, counted.m_measure)) {
      pObserver->OnFileCounted(counted.m_kind, counted.m_strPath, counted.m_measure);
    }
    pFile->m_bSettled = TRUE;
    // Frees the path's place in the entry that stays: Meet compares paths only while a file is
    // unsettled.
    counted.m_strPath = CString();
  }
  m_pending.clear();
  if (bTell) {
    for (const CName& other : m_others) pObserver->OnFileCountedAlready(other.m_kind, other.m_strPath, other.m_measure);
  }
  m_others.clear();
}
