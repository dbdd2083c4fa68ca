#include "rules/IgnoreFile.h"

#include "rules/RuleFileOpener.h"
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

// Reads the whole file, unless it is a link that is refused.
class CIgnoreFileReader : public CRuleFileOpener::CReader {
 public:
  CIgnoreFileReader(const CString& strPath, CFileText& text, BOOL bRefuseLink)
      : m_strPath(strPath), m_text(text), m_bRefuseLink(bRefuseLink) {}

  BOOL Read(CStdioFile& file) override {
    // Asked only of a file that opened: most folders hold no .gitignore.
    if (m_bRefuseLink && AfxIsSymbolicLink(m_strPath)) return FALSE;
    ReadOpenFile(file, m_text);
    return TRUE;
  }

 private:
  const CString& m_strPath;
  CFileText& m_text;
  const BOOL m_bRefuseLink;
};

}  // namespace

BOOL ReadIgnoreFile(const CString& strPath, CFileText& text, CRuleFileOpener& opener, BOOL bRefuseLink) {
  CIgnoreFileReader reader(strPath, text, bRefuseLink);
  return opener.OpenToRead(strPath, reader);
}

BOOL LoadIgnoreFile(CIgnoreRules& rules, const CString& strPath, CRuleFileOpener& opener) {
  CFileText text;
  if (!ReadIgnoreFile(strPath, text, opener)) return FALSE;
  rules.AddFileText(text.data(), text.size());
  return TRUE;
}

namespace {

// The bytes of a folder's ignore files, in the order their patterns are added.
template <class Add>
void ReadFolderIgnoreFiles(const CString& strFolder, BOOL bGitignore, BOOL bDotIgnore, CRuleFileOpener& opener,
                           Add add) {
  CFileText text;
  if (bGitignore && ReadIgnoreFile(AfxJoinPath(strFolder, _T(".gitignore")), text, opener, TRUE)) add(text);
  if (!bDotIgnore) return;
  text.clear();
  if (ReadIgnoreFile(AfxJoinPath(strFolder, _T(".ignore")), text, opener)) add(text);
}

}  // namespace

void LoadFolderIgnoreFiles(CIgnoreRules& rules, const CString& strFolder, BOOL bGitignore, BOOL bDotIgnore,
                           CRuleFileOpener& opener) {
  ReadFolderIgnoreFiles(strFolder, bGitignore, bDotIgnore, opener,
                        [&](const CFileText& text) { rules.AddFileText(text.data(), text.size()); });
}

void AppendFolderIgnoreFiles(CPatternList& patterns, const CString& strFolder, BOOL bDotIgnore, BOOL bFoldCase,
                             CRuleFileOpener& opener) {
  ReadFolderIgnoreFiles(strFolder, TRUE, bDotIgnore, opener, [&](const CFileText& text) {
    AppendPatternLines(text.data(), text.size(), patterns, bFoldCase);
  });
}
