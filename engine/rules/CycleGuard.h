// A folder on the walk's current path, as the cycle guard knows it: a link that leads back to one
// of them is not followed.
#pragma once

#include "afxfile.h"

// Known first by its file index, which is cheap to read, and by its whole identity (the volume
// too) only when two indexes agree: under Wine the whole identity costs a hundred times what the
// index does (docs/performance.md). A folder whose index cannot be read is walked as usual.
class CCycleGuardFolder {
 public:
  void Look(const CString& strFolder) {
    m_pstrFolder = &strFolder;
    m_bKnown = AfxGetPathFileIndex(strFolder, m_nIndex);
  }

  BOOL IsSameAs(const CCycleGuardFolder& other) const {
    if (!m_bKnown || !other.m_bKnown || m_nIndex != other.m_nIndex) return FALSE;
    CFileIdentity mine, theirs;
    return AfxGetPathIdentity(*m_pstrFolder, mine) && AfxGetPathIdentity(*other.m_pstrFolder, theirs) &&
           mine == theirs;
  }

 private:
  const CString* m_pstrFolder = nullptr;  // the owner's, which outlives the look
  LONGLONG m_nIndex = 0;
  BOOL m_bKnown = FALSE;
};
