// Path forms shared by the file classes.
#pragma once

#include "afxstr.h"

// The absolute form of a path, as GetFullPathNameW gives it: a relative path is taken against the
// current folder, "." and ".." components are resolved and runs of separators are collapsed.
// FALSE when it cannot be made.
BOOL AfxFullPath(const CString& strPath, CString& strFull);

// The folder part of a path: everything up to and including its last separator.
CString AfxFolderPart(const CString& strPath);
// A name in a folder: one separator between them, whether or not the folder ends in one.
CString AfxJoinPath(const CString& strFolder, PCXSTR pszName);
// A folder as the user names it: without its closing separator, unless it is a root.
CString AfxWithoutClosingSeparator(const CString& strFolder);
// The folder that a listing pattern lists, from the pattern's absolute form, so that a pattern
// without a folder part names the current folder; empty when the absolute form cannot be made.
CString AfxFolderOfPattern(const CString& strPattern);

// The file classes refuse a path of MAX_PATH characters or more, as the dialog's own rules have it,
// unless the program takes long paths: then a path goes as far as the platform reaches (any length
// on POSIX, a part at a time; Windows' "\\?\" form). Set before any count starts.
void AfxTakeLongPaths(BOOL bTake);
BOOL AfxTakesLongPaths();

// A character that ends a folder name: '\\' or '/' on Windows, '/' on POSIX.
BOOL AfxIsPathSeparator(XCHAR ch);
// The length of the drive letter and colon that begin an absolute path: 2, or 0 when it has none.
int AfxDriveLength(const CString& strFull);

#ifndef _WIN32
#include <string>
typedef std::basic_string<char, std::char_traits<char>, CAfxAllocator<char>> CNativePath;

// File names are bytes on POSIX and UTF-16 in a CString. Valid UTF-8 is decoded; every byte that is
// not part of valid UTF-8 becomes the lone surrogate U+DC00 plus the byte, which encodes back into
// the same byte, so that any name round-trips.
CString AfxPathFromNative(const char* pszBytes, size_t nLength);
CNativePath AfxPathToNative(const CString& strPath);

// A path handed to the system as a folder's handle and a name in it. One call takes fewer than
// PATH_MAX bytes: a longer path is reached a part at a time, each part opened through the folder
// before it, so that at most one handle stays open, and the system follows links and ".." on the
// way as it would in one call. The name points into the path, which must outlive it.
class CPathAt {
 public:
  explicit CPathAt(const CNativePath& path);
  ~CPathAt();
  CPathAt(const CPathAt&) = delete;
  CPathAt& operator=(const CPathAt&) = delete;

  // FALSE when a folder on the way could not be opened, with errno set by the open.
  BOOL IsReached() const { return m_bReached; }
  int Folder() const { return m_nFolder; }  // AT_FDCWD for a path that one call takes
  const char* Name() const { return m_pszName; }

 private:
  int m_nFolder;
  const char* m_pszName;
  BOOL m_bReached = TRUE;
};
#else
// The form of a path that Windows' calls take: with long paths taken, one of MAX_PATH characters
// or more in its absolute form with the "\\?\" prefix ("\\?\UNC\" for a network path); any other
// as it is.
CString AfxSystemPath(const CString& strPath);
#endif
