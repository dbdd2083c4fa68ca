#include "RevisionCache.h"

#include "Program.h"
#include "afxcachefile.h"

namespace {

// The file's name: a hash of the repository's folder and of the measuring rules.
CString CacheName(const CString& strGitFolder, const std::string& strKey) {
  unsigned long long h = 14695981039346656037ULL;
  for (int i = 0; i < strGitFolder.GetLength(); ++i) h = (h ^ static_cast<unsigned long long>(strGitFolder[i])) * 1099511628211ULL;
  for (char ch : strKey) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
  CString strName;
  for (int nShift = 60; nShift >= 0; nShift -= 4) strName += _T("0123456789abcdef")[(h >> nShift) & 0xf];
  return strName + _T(".measures");
}

}  // namespace

CRevisionCache::CRevisionCache(const CLocArgs& parsed, const CGitRepository& repository)
    : m_strKey(MeasureCacheKey(parsed.m_request)) {
  CString strFolder;
  if (!parsed.m_bNoCache && AfxCacheFolder(_T("quarvel"), strFolder)) {
    m_strPath = strFolder + _T("/") + CacheName(repository.GitFolder(), m_strKey);
  }
}

void CRevisionCache::LoadInto(CRevisionCounter& counter) {
  if (m_strPath.IsEmpty()) return;
  try {
    std::string bytes;
    if (!AfxReadCacheFile(m_strPath, bytes)) return;
    CAfxVector<CKeptMeasure> kept;
    if (ReadMeasureCache(bytes, m_strKey, kept)) {
      counter.TakeKeptMeasures(kept);
      return;
    }
    CString strAside = AfxSetCacheFileAside(m_strPath);
    Tell(m_strPath + _T(": not a whole cache of blob measures (cut short, damaged or another program's): set aside as ") +
         strAside + _T(", and not read"));
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    TellText(e);
  }
}

void CRevisionCache::SaveFrom(const CRevisionCounter& counter) {
  if (m_strPath.IsEmpty() || counter.BlobsRead() == 0) return;
  try {
    CAfxVector<CKeptMeasure> kept;
    counter.KeptMeasures(kept);
    AfxWriteCacheFile(m_strPath, WriteMeasureCache(m_strKey, kept));
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    TellText(e);
  }
}
