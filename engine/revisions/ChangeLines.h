// What the diffs of revisions and folders share: which paths a count takes, and the lines a
// changed file added and removed, by class.
#pragma once

#include "public/CountRequest.h"
#include "public/RevisionChanges.h"
#include "afxgit.h"

#include <string_view>

struct CPathHash {
  size_t operator()(const CString& str) const {
    return std::hash<std::basic_string_view<XCHAR>>()(std::basic_string_view<XCHAR>(str.GetString(), static_cast<size_t>(str.GetLength())));
  }
};

CString NameOf(const CString& strPath);
CString Joined(const CString& strFolder, const CString& strName);

// Whether a folder count of a revision counts a file at this path: no folder on its way nor the
// file passed over (CRevisionCounter's rules), a kind that takes its name.
BOOL IsCountedPath(const CCountRequest& request, const CString& strPath);

// One side of a changed file: its measure, and its bytes where they were read.
struct CFileBytes {
  const CFileMeasure& m_measure;
  const unsigned char* m_pData;
  size_t m_nSize;
};

// The change's lines added and removed, its languages set: with pLines (the sides of one language,
// their bytes read), the lines git's diff changed, each in its class in its own file; a line kept
// whose class changed is removed in its old class and added in its new. Without, or where git
// takes a side for binary, or git and the count divide the lines otherwise: every line removed
// and every line added. Either way m_added - m_removed is NEW's split less OLD's.
void TakeLines(const CGitLineDiff* pLines, const CFileBytes& oldFile, const CFileBytes& newFile, CFileChange& change);
