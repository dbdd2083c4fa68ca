/*
 * Keeps two caches on disk between runs, one of blob measures and one of folder sums, and moves
 * them into and out of a revision counter. The constructor settles both paths; an empty path turns
 * loading and saving into no-ops. Loading comes before counting and saving after it, and an
 * exception on either way is reported rather than passed on.
 */
#include "RevisionCache.h"

#include "Program.h"
#include "afxcachefile.h"

namespace {

// The file's name: a hash of the repository's folder and of the rules its content depends on.
CString CacheName(const CString& strGitFolder, const std::string& strKey, PCXSTR pszSuffix) {
  unsigned long long h = 14695981039346656037ULL;
  for (int i = 0; i < strGitFolder.GetLength(); ++i) h = (h ^ static_cast<unsigned long long>(strGitFolder[i])) * 1099511628211ULL;
  for (char ch : strKey) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
  CString strName;
  // Four bits at a time from the top, leading zeros kept, so the name has 16 hex digits whatever
  // the hash.
  for (int nShift = 60; nShift >= 0; nShift -= 4) strName += _T("0123456789abcdef")[(h >> nShift) & 0xf];
  return strName + pszSuffix;
}

}  // namespace

CRevisionCache::CRevisionCache(const CLocArgs& parsed, const CGitRepository& repository)
    : m_measures{_T("blob measures"), MeasureCacheKey(parsed.m_request), CString()},
      m_folders{_T("folder sums"), FolderCacheKey(parsed.m_request), CString()} {
  CString strFolder;
  // With --no-cache or no cache folder both paths stay empty.
  if (!parsed.m_bNoCache && AfxCacheFolder(_T("quarvel"), strFolder)) {
    m_measures.m_strPath = strFolder + _T("/") + CacheName(repository.GitFolder(), m_measures.m_strKey, _T(".measures"));
    m_folders.m_strPath = strFolder + _T("/") + CacheName(repository.GitFolder(), m_folders.m_strKey, _T(".folders"));
  }
}

// The callback returns FALSE for bytes it can't use, and the file is then set aside and the user
// told. It runs inside the try, so its exceptions are handled here too.
void CRevisionCache::Load(const CFile& file, const std::function<BOOL(const std::string&)>& take) {
  if (file.m_strPath.IsEmpty()) return;
  try {
    std::string bytes;
    if (!AfxReadCacheFile(file.m_strPath, bytes) || take(bytes)) return;
    CString strAside = AfxSetCacheFileAside(file.m_strPath);
    Tell(file.m_strPath + _T(": not a whole cache of ") + file.m_pszWhat +
         _T(" (cut short, damaged or another program's): set aside as ") + strAside + _T(", and not read"));
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    TellText(e);
  }
}

// The content is built only once a path is known, so a run without a cache doesn't pay for it.
void CRevisionCache::Save(const CFile& file, const std::function<std::string()>& make) {
  if (file.m_strPath.IsEmpty()) return;
  try {
    AfxWriteCacheFile(file.m_strPath, make());
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    TellText(e);
  }
}

void CRevisionCache::LoadInto(CRevisionCounter& counter) {
  LoadMeasuresInto(counter);
  LoadFolderSumsInto(counter);
}

void CRevisionCache::LoadMeasuresInto(CRevisionCounter& counter) {
  // Set even when no file was found or it was refused, so that SaveFrom can still write a new one.
  m_bMeasuresLoaded = TRUE;
  Load(m_measures, [&](const std::string& bytes) {
    CAfxVector<CKeptMeasure> kept;
    if (!ReadMeasureCache(bytes, m_measures.m_strKey, kept)) return FALSE;
    counter.TakeKeptMeasures(kept);
    return TRUE;
  });
}

void CRevisionCache::LoadFolderSumsInto(CRevisionCounter& counter) {
  Load(m_folders, [&](const std::string& bytes) {
    CAfxVector<CKeptFolder> kept;
    if (!ReadFolderCache(bytes, m_folders.m_strKey, kept)) return FALSE;
    counter.TakeKeptFolders(kept);
    return TRUE;
  });
}

void CRevisionCache::SaveFrom(const CRevisionCounter& counter) {
  // What is written comes from the counter alone, so without loading first the measures kept
  // earlier would be missing from it. When no blob was read there is nothing new to keep.
  if (m_bMeasuresLoaded && counter.BlobsRead() > 0) {
    Save(m_measures, [&] {
      CAfxVector<CKeptMeasure> kept;
      counter.KeptMeasures(kept);
      return WriteMeasureCache(m_measures.m_strKey, kept);
    });
  }
  if (counter.FoldersCounted() > 0) {
    Save(m_folders, [&] {
      CAfxVector<CKeptFolder> kept;
      counter.KeptFolders(kept);
      return WriteFolderCache(m_folders.m_strKey, kept);
    });
  }
}
