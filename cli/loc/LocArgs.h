// The command line of quarvel-loc: the conventions of cloc, tokei and scc on quarvel-count's
// options, with their defaults: subfolders walked, every file of a known language counted, links
// not followed, ignore files read, hidden entries passed over.
#pragma once

#include "CommandArgs.h"
#include "LanguageChoice.h"

class CLocArgs : public CCommandArgs {
 public:
  enum Format { FORMAT_TEXT, FORMAT_JSON, FORMAT_CSV, FORMAT_MARKDOWN, FORMAT_YAML, FORMAT_SVG, FORMAT_HTML };
  enum SortKey { SORT_FILES, SORT_LINES, SORT_CODE, SORT_COMMENTS, SORT_BLANKS, SORT_NAME };

  CLocArgs();

  CStringVector m_paths;  // in the order given; none: the current folder
  CString m_strFilesFrom;        // --files-from: a list's file, "-" for standard input
  BOOL m_bNulSeparated = FALSE;  // -0: the list's names end in NUL, not in a line break
  CString m_strRevision;    // --rev: the revision whose tree is counted; empty: the folders
  CString m_strDiffOld;     // --diff: the revision compared with the one its PATH names
  BOOL m_bHistory = FALSE;  // --history: a row a commit of m_strHistoryRange
  CString m_strHistoryRange;  // as git rev-list takes it; empty: HEAD's
  int m_nEvery = 1;         // --every: every Nth commit of the history
  BOOL m_bSince = FALSE;    // --since: the history's commits from m_nSince on
  LONGLONG m_nSince = 0;    // seconds since 1970, UTC
  BOOL m_bNoCache = FALSE;  // --no-cache: no blob measures kept between runs
  CString m_strRepository;  // --repo: a folder in the repository of --rev; empty: the current one
  CLanguageChoice m_languages;
  BOOL m_bUnknown = FALSE;  // name the files of no known language
  BOOL m_bVerbose = FALSE;  // name what was passed over, and why
  BOOL m_bFiles = FALSE;
  BOOL m_bMerge = FALSE;  // the PATHs are earlier JSON reports, to be summed
  Format m_format = FORMAT_TEXT;
  SortKey m_sort = SORT_CODE;

 protected:
  CAfxVector<COption> Options() override;
  BOOL TakeOperand(const CString& strPath) override;
  // Settles what the options leave open: the kinds to measure, hidden entries.
  BOOL CheckComplete() override;

 private:
  BOOL TakeRevision(const CString& strValue, CString& strInto);
  BOOL TakeEvery(const CString& strEvery);
  BOOL TakeSince(const CString& strDate);
  BOOL TakeLanguages(const CString& strList, BOOL bTake);
  BOOL TakeSort(const CString& strKey);
  BOOL TakeFormat(const CString& strFormat);
  // --json, --csv, --md: -o FORMAT under the names cloc gives it.
  COption FormatFlag(PCXSTR pszName, Format format);
  BOOL TakeExcludedFolder(const CString& strName);
  BOOL TakeExcludedExtension(const CString& strName);

  BOOL m_bHidden = FALSE;
};

// The --help text, ending in a line break.
CString LocUsage();
