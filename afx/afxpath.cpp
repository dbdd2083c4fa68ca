#include "afxpath.h"

CString AfxFolderPart(const CString& strPath) {
  int i = strPath.GetLength();
  while (i > 0 && !AfxIsPathSeparator(strPath[i - 1])) --i;
  return strPath.Left(i);
}

CString AfxFolderOfPattern(const CString& strPattern) {
  CString strFull;
  return AfxFullPath(strPattern, strFull) ? AfxFolderPart(strFull) : CString();
}
