/*
 * Reads ignore files into memory through the walk's CRuleFileOpener and hands their lines to a
 * folder's rules or to pattern lists. The opener calls back a reader object with the open file,
 * and that reader takes in the bytes. Both folder functions share one template, which fixes the
 * order, .gitignore before .ignore, and the rank of each; they differ only in where the lines go.
 */
#include "rules/IgnoreFile.h"

#include "rules/RuleFileOpener.h"
#include "afxgitpath.h"

namespace {

const UINT READ_CHUNK = 64 * 1024;

// Appends to what text already holds. Each turn grows the buffer by a chunk, reads into the new
// end and cuts off what was not filled; a short read is not the end, only a read of 0 is. With
// full reads, 100000 bytes take the size to 65536, then 100000, then a last empty read.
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
  // A reference, like m_text: the reader must not outlive the call that made it.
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
  rules.AddFileText(text.data(), text.size(), strPath);
  return TRUE;
}

namespace {

// The bytes of a folder's ignore files, each with its path and its rank.
template <class Add>
void ReadFolderIgnoreFiles(const CString& strFolder, BOOL bGitignore, BOOL bDotIgnore, CRuleFileOpener& opener,
                           Add add) {
  CFileText text;
  CString strGitignore = AfxJoinPath(strFolder, _T(".gitignore"));
  // A .gitignore that is a link is refused here, while .ignore below is read even through one.
  if (bGitignore && ReadIgnoreFile(strGitignore, text, opener, TRUE)) add(text, strGitignore, CIgnoreRules::GIT_RANK);
  if (!bDotIgnore) return;
  // The reader appends, so without this the .gitignore lines would be added a second time, at the
  // rank of .ignore. The callback therefore has to finish with text before it returns.
  text.clear();
  CString strDotIgnore = AfxJoinPath(strFolder, _T(".ignore"));
  if (ReadIgnoreFile(strDotIgnore, text, opener)) add(text, strDotIgnore, CIgnoreRules::DOT_IGNORE_RANK);
}

}  // namespace

void LoadFolderIgnoreFiles(CIgnoreRules& rules, const CString& strFolder, BOOL bGitignore, BOOL bDotIgnore,
                           CRuleFileOpener& opener) {
  ReadFolderIgnoreFiles(strFolder, bGitignore, bDotIgnore, opener,
                        [&](const CFileText& text, const CString& strPath, CIgnoreRules::Rank rank) {
                          rules.AddFileText(text.data(), text.size(), strPath, rank);
                        });
}

void AppendFolderIgnoreFiles(CPatternList& gitPatterns, CPatternList& dotPatterns, const CString& strFolder,
                             BOOL bDotIgnore, BOOL bFoldCase, CRuleFileOpener& opener) {
  // The .gitignore is asked for on every call; only .ignore is optional here.
  ReadFolderIgnoreFiles(strFolder, TRUE, bDotIgnore, opener,
                        [&](const CFileText& text, const CString& strPath, CIgnoreRules::Rank rank) {
                          CPatternList& patterns = rank == CIgnoreRules::DOT_IGNORE_RANK ? dotPatterns : gitPatterns;
                          AppendPatternLines(text.data(), text.size(), patterns, bFoldCase, strPath);
                        });
}
