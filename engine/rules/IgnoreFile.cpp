#include "rules/IgnoreFile.h"

#include "walk/parallel/WorkerOpens.h"
#include "afxgitpath.h"

namespace {

const UINT READ_CHUNK = 64 * 1024;

void ReadOpenFile(CStdioFile& file, CFileText& text) {
  for (;;) {
    size_t nHave = text.size();
    text.resize(nHave + READ_CHUNK);
    LONGLONG lOsError = 0;
    long nRead = file.ReadChunk(text.data() + nHave, READ_CHUNK, &lOsError);
    if (nRead < 0) AfxThrowFileException(CFileException::genericException, lOsError, file.GetFilePath());
    text.resize(nHave + static_cast<size_t>(nRead));
    if (nRead == 0) break;
  }
  file.Close();
}

}  // namespace

BOOL ReadIgnoreFile(const CString& strPath, CFileText& text, CWorkerOpens* pOpens, BOOL bRefuseLink) {
  CWorkerOpens::CHold hold;
  CStdioFile file;
  BOOL bOpened = pOpens != nullptr ? pOpens->Open(file, strPath, COpenHint(), hold, heldRaises)
                                   : file.OpenToRead(strPath, heldRaises);
  if (!bOpened) return FALSE;
  // Asked only of a file that opened: most folders hold no .gitignore.
  if (bRefuseLink && AfxIsSymbolicLink(strPath)) return FALSE;
  ReadOpenFile(file, text);
  return TRUE;
}

BOOL LoadIgnoreFile(CIgnoreRules& rules, const CString& strPath, CWorkerOpens* pOpens) {
  CFileText text;
  if (!ReadIgnoreFile(strPath, text, pOpens)) return FALSE;
  rules.AddFileText(text.data(), text.size());
  return TRUE;
}

namespace {

// The bytes of a folder's ignore files, in the order their patterns are added.
template <class Add>
void ReadFolderIgnoreFiles(const CString& strFolder, BOOL bGitignore, BOOL bDotIgnore, CWorkerOpens* pOpens, Add add) {
  CFileText text;
  if (bGitignore && ReadIgnoreFile(AfxJoinPath(strFolder, _T(".gitignore")), text, pOpens, TRUE)) add(text);
  if (!bDotIgnore) return;
  text.clear();
  if (ReadIgnoreFile(AfxJoinPath(strFolder, _T(".ignore")), text, pOpens)) add(text);
}

}  // namespace

void LoadFolderIgnoreFiles(CIgnoreRules& rules, const CString& strFolder, BOOL bGitignore, BOOL bDotIgnore,
                           CWorkerOpens* pOpens) {
  ReadFolderIgnoreFiles(strFolder, bGitignore, bDotIgnore, pOpens, [&](const CFileText& text) { rules.AddFileText(text.data(), text.size()); });
}

void AppendFolderIgnoreFiles(CPatternList& patterns, const CString& strFolder, BOOL bDotIgnore, BOOL bFoldCase,
                             CWorkerOpens* pOpens) {
  ReadFolderIgnoreFiles(strFolder, TRUE, bDotIgnore, pOpens, [&](const CFileText& text) {
    AppendPatternLines(text.data(), text.size(), patterns, bFoldCase);
  });
}
