// A folder on the walk's current path, as the cycle guard knows it: a link that leads back to one
// of them is not followed.
#pragma once

#include "afxfile.h"

// Known by what one cheap look tells: its file index, and its volume where the same look gives it
// (POSIX). Where it does not (Windows: under Wine the whole identity costs a hundred times what the
// index does, docs/performance.md), the volumes are read only when two indexes agree. A folder
// whose index cannot be read is walked as usual.
class CCycleGuardFolder {
 public:
  // hint: from the listing that found the folder, while it stands at the folder's entry.
  void Look(const CString& strFolder, const COpenHint& hint) {
    m_bKnown = AfxLookAtPath(strFolder, hint, m_identity, m_bWithVolume);
  }

  // FALSE when the looks tell the two folders apart; TRUE when they may be one, for IsSameAs to say.
  BOOL MayBeSameAs(const CCycleGuardFolder& other) const {
    return m_bKnown && other.m_bKnown && m_identity.m_nIndex == other.m_identity.m_nIndex;
  }
  // Of two folders that may be one, by their paths where the looks gave no volume.
  BOOL IsSameAs(const CCycleGuardFolder& other, const CString& strFolder, const CString& strOther) const {
    if (m_bWithVolume && other.m_bWithVolume) return m_identity == other.m_identity;
    CFileIdentity mine, theirs;
    return AfxGetPathIdentity(strFolder, mine) && AfxGetPathIdentity(strOther, theirs) && mine == theirs;
  }

 private:
  CFileIdentity m_identity;
  BOOL m_bWithVolume = FALSE;
  BOOL m_bKnown = FALSE;
};
