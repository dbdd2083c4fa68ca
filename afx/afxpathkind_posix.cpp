/*
 * Tells a folder from anything else with one fstatat, made through CPathAt so that long paths work
 * too.
 */
#include "afxpathkind.h"

#include "afxpath.h"

#include <cerrno>
#include <sys/stat.h>

AFX_PATH_KIND AfxGetPathKind(const CString& strPath) {
  struct stat info;
  CNativePath path = AfxPathToNative(strPath);
  CPathAt at(path);
  if (!at.IsReached() || ::fstatat(at.Folder(), at.Name(), &info, 0) != 0) {
    // errno comes from whichever step failed, the walk or fstatat.
    return errno == ENOENT || errno == ENOTDIR ? AFX_PATH_NOTHING : AFX_PATH_UNKNOWN;
  }
  return S_ISDIR(info.st_mode) ? AFX_PATH_FOLDER : AFX_PATH_OTHER;
}
