// Blob measures kept between runs, as bytes for a lasting cache file: a magic, a version, the key
// of what the measures depend on, the measures, and a checksum of all before it.
#pragma once

#include "CountRequest.h"
#include "CountSums.h"
#include "FileMeasure.h"
#include "afxgit.h"

#include <string>

// A blob's measure with what it depends on besides its bytes: the language its name gives and
// whether its first line must settle that.
struct CKeptMeasure {
  CGitId m_id;
  const CLanguage* m_pNameLanguage;
  int m_nSettle;
  CFileMeasure m_measure;
};

// What the measures of a request depend on beyond each blob: the code that measures, the table of
// languages, and the request's measuring rules. A cache made under another key is never read.
std::string MeasureCacheKey(const CCountRequest& request);

std::string WriteMeasureCache(const std::string& strKey, const CAfxVector<CKeptMeasure>& measures);

// FALSE, taking nothing, when the bytes are not a whole cache of this key: cut short, damaged,
// another program's, or another version's.
BOOL ReadMeasureCache(const std::string& bytes, const std::string& strKey, CAfxVector<CKeptMeasure>& measures);

// A folder's sums with what they depend on besides the rules: its tree, and its path below the
// path counted where a rule reads paths (else empty).
struct CKeptFolder {
  CGitId m_id;
  CString m_strPath;
  CCountSums m_sums;
};

// What a folder's sums depend on beyond its tree and path: the measures' key, and every rule that
// reaches into a folder (the kinds, --exclude, hidden names, links, subfolders, version control).
std::string FolderCacheKey(const CCountRequest& request);

std::string WriteFolderCache(const std::string& strKey, const CAfxVector<CKeptFolder>& folders);

// As ReadMeasureCache, for folders' sums.
BOOL ReadFolderCache(const std::string& bytes, const std::string& strKey, CAfxVector<CKeptFolder>& folders);
