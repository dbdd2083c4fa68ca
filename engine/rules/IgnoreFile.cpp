#include "IgnoreFile.h"

#include "afxfile.h"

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

BOOL ReadIgnoreFile(const CString& strPath, CFileText& text) {
  CStdioFile file;
  if (!file.OpenToRead(strPath, heldRaises)) return FALSE;
  ReadOpenFile(file, text);
  return TRUE;
}

void AddOpenIgnoreFile(CIgnoreRules& rules, CStdioFile& file) {
  CFileText text;
  ReadOpenFile(file, text);
  rules.AddFileText(text.data(), text.size());
}

BOOL LoadIgnoreFile(CIgnoreRules& rules, const CString& strPath) {
  CFileText text;
  if (!ReadIgnoreFile(strPath, text)) return FALSE;
  rules.AddFileText(text.data(), text.size());
  return TRUE;
}
