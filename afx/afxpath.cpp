/*
 * Splits and joins paths by their separators alone; what counts as a separator, a drive or an
 * absolute form is left to the platform. The long-path setting is one flag for the whole program.
 */
#include "afxpath.h"

namespace {

BOOL g_bLongPaths = FALSE;

}  // namespace

void AfxTakeLongPaths(BOOL bTake) { g_bLongPaths = bTake; }

BOOL AfxTakesLongPaths() { return g_bLongPaths; }

CString AfxFolderPart(const CString& strPath) {
  // Ends just past the last separator: "/a/b" gives "/a/", a bare name gives an empty string.
  int i = strPath.GetLength();
  while (i > 0 && !AfxIsPathSeparator(strPath[i - 1])) --i;
  return strPath.Left(i);
}

CString AfxJoinPath(const CString& strFolder, PCXSTR pszName) {
  int n = strFolder.GetLength();
  return n > 0 && AfxIsPathSeparator(strFolder[n - 1]) ? strFolder + pszName : strFolder + AFX_PATH_SEP + pszName;
}

CString AfxWithoutClosingSeparator(const CString& strFolder) {
  int n = strFolder.GetLength();
  // Drive length plus one is the length of a root, so "/" and "C:\" stay whole.
  return n > AfxDriveLength(strFolder) + 1 && AfxIsPathSeparator(strFolder[n - 1]) ? strFolder.Left(n - 1) : strFolder;
}

CString AfxFolderOfPattern(const CString& strPattern) {
  CString strFull;
  return AfxFullPath(strPattern, strFull) ? AfxFolderPart(strFull) : CString();
}
