/*
 * Reads the command line of quarvel-loc into a request for the engine and the settings of the
 * report. The constructor sets the defaults, the closures in Options and the Take methods then
 * check and store one value each, and TakeOperand gathers the PATHs. CheckComplete has to run
 * last: it refuses options that do not go together, whatever order they came in, and finishes the
 * request with the extensions to choose. A method that finds a mistake hands its text to Fail,
 * whose result it returns.
 */
#include "LocArgs.h"

#include "HistorySince.h"

#include <ctime>

namespace {

// An option's words and what each stands for.
template <typename T>
struct Word {
  // The word as typed; matched exactly, case included.
  PCXSTR m_pszWord;
  T m_value;
};

// The order here is the order in which Choices prints the words, in the help and in the message
// for a wrong key.
const Word<CLocArgs::SortKey> SORT_KEYS[] = {
    {_T("files"), CLocArgs::SORT_FILES},       {_T("lines"), CLocArgs::SORT_LINES},
    {_T("code"), CLocArgs::SORT_CODE},         {_T("comments"), CLocArgs::SORT_COMMENTS},
    {_T("blanks"), CLocArgs::SORT_BLANKS},     {_T("name"), CLocArgs::SORT_NAME},
};

// Each format that FormatFlag is called with needs a row here, because its help text is looked up
// in this table.
const Word<CLocArgs::Format> FORMATS[] = {
    {_T("text"), CLocArgs::FORMAT_TEXT},
    {_T("json"), CLocArgs::FORMAT_JSON},
    {_T("csv"), CLocArgs::FORMAT_CSV},
    {_T("markdown"), CLocArgs::FORMAT_MARKDOWN},
    {_T("yaml"), CLocArgs::FORMAT_YAML},
    {_T("svg"), CLocArgs::FORMAT_SVG},
    {_T("html"), CLocArgs::FORMAT_HTML},
};

// "a|b|c", for the help and for a mistake.
template <typename T, size_t N>
CString Choices(const Word<T> (&words)[N]) {
  // The bar goes before each word but the first, so SORT_KEYS gives
  // "files|lines|code|comments|blanks|name".
  CString strChoices;
  for (const Word<T>& word : words) strChoices += (strChoices.IsEmpty() ? _T("") : _T("|")) + CString(word.m_pszWord);
  return strChoices;
}

// On FALSE value is left untouched, so a sort key or format set before stays as it was.
template <typename T, size_t N>
BOOL FindWord(const Word<T> (&words)[N], const CString& strWord, T& value) {
  for (const Word<T>& word : words) {
    if (strWord == word.m_pszWord) {
      value = word.m_value;
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

// These defaults have to stand before any option is read, since options such as --no-ignore and
// --follow work by changing them.
CLocArgs::CLocArgs() {
  m_request.m_bSubfolders = TRUE;
  m_request.m_bFollowLinks = FALSE;
  m_request.m_bGitignore = TRUE;
  m_request.m_bDotIgnore = TRUE;
  m_request.m_bGitignoreInWorkTreeOnly = TRUE;
  m_request.m_pfnReadIndex = AfxReadGitIndex;
  m_request.m_bVersionControlPassedOver = TRUE;
  m_strIgnoreRulesName = _T("an ignore file");
  m_request.m_bSplitLines = TRUE;
  m_request.m_bKnownLanguagesOnly = TRUE;
  // The request points into this object, so languages taken or dropped later are seen through it,
  // and the request must not be used after this CLocArgs is gone.
  m_request.m_pLanguages = &m_languages;
  m_request.m_bEachFileOnce = TRUE;
}

// The closures hold this, so the options may be used only while the object lives. Most options
// write straight to a field, and whether they fit together is left to CheckComplete.
CAfxVector<COption> CLocArgs::Options() {
  return {
      {_T("files-from"), 0, _T("FILE"),
       _T("count exactly the files listed in FILE ('-': standard input), a\n"
          "name a line; a folder listed is counted as a PATH is"),
       [this](const CString& strFile) {
         // An empty name has to be refused, because an empty m_strFilesFrom means elsewhere that
         // the option was not given.
         if (strFile.IsEmpty()) return Fail(_T("--files-from needs a FILE ('-' for standard input)"));
         // A second list would otherwise replace the first without a word.
         if (!m_strFilesFrom.IsEmpty()) return Fail(_T("--files-from is given twice: it reads one list"));
         m_strFilesFrom = strFile;
         return TRUE;
       }},
      {_T("null"), _T('0'), nullptr, _T("the names of --files-from end in NUL, as find -print0 and\ngit ls-files -z write them"),
       Sets(m_bNulSeparated)},
      {_T("rev"), 0, _T("REV"),
       _T("count the tree of revision REV (a commit, a tag, a branch,\n"
          "HEAD~3) from the repository's objects, as a checkout of it\n"
          "with --no-ignore; each PATH is then a path in that tree"),
       [this](const CString& strRevision) { return TakeRevision(strRevision, m_strRevision); }},
      {_T("diff"), 0, _T("OLD"),
       _T("compare OLD with NEW, the one PATH (--diff OLD NEW), each a\n"
          "revision or a folder (counted as a PATH is): by language, the\n"
          "files same, modified, added and removed, and the lines added\n"
          "and removed (git's line diff, renames found between\n"
          "revisions), each as code, comment or blank"),
       [this](const CString& strRevision) { return TakeRevision(strRevision, m_strDiffOld); }},
      {_T("history"), 0, _T("RANGE"),
       _T("a row a commit, oldest first, of RANGE (as git rev-list takes\n"
          "it: v1.0..v2.0; none: HEAD) along first parents: its id, its\n"
          "date and each language's files, code, comments and blanks, as\n"
          "csv (the default) or json; -o svg draws code by language over\n"
          "time"),
       [this](const CString& strRange) {
         // The flag is kept apart from the range, which may be empty (HEAD is then meant) and so
         // cannot tell whether --history was given.
         m_bHistory = TRUE;
         m_strHistoryRange = strRange;
         return TRUE;
       },
       nullptr, TRUE},
      {_T("every"), 0, _T("N"), _T("with --history, every Nth commit from the oldest"),
       [this](const CString& strEvery) { return TakeEvery(strEvery); }},
      {_T("since"), 0, _T("DATE"),
       _T("with --history, the commits since DATE, as git rev-list\n"
          "--since takes it: 2024-05-01, \"2024-05-01 12:00 +0200\",\n"
          "@SECONDS, \"3 months ago\""),
       [this](const CString& strDate) { return TakeSince(strDate); }},
      {_T("no-cache"), 0, nullptr,
       _T("with --rev, --diff and --history, keep no blob's measure nor\n"
          "folder's sums between runs; by default they are kept under\n"
          "${XDG_CACHE_HOME:-~/.cache}/quarvel, so that a run reads only the\n"
          "blobs and folders no run before it met"),
       Sets(m_bNoCache)},
      {_T("repo"), 0, _T("DIR"),
       _T("the repository of --rev, --diff and --history is the one\n"
          "that holds DIR (default: the current folder)"),
       [this](const CString& strFolder) { return TakeRevision(strFolder, m_strRepository); }},
      {_T("type"), _T('t'), _T("LANG,..."), _T("count only these languages (see --languages; case aside)"),
       [this](const CString& strList) { return TakeLanguages(strList, TRUE); }},
      {_T("type-not"), _T('T'), _T("LANG,..."), _T("count every language but these"),
       [this](const CString& strList) { return TakeLanguages(strList, FALSE); }},
      Aliased(ExtOption(_T("count only names ending in these extensions, a comma list\n(case matters; no dot)"), FALSE),
              _T("include-ext")),
      {_T("exclude-ext"), 0, _T("LIST"), _T("pass over names ending in these extensions, a comma list"),
       [this](const CString& strList) {
         // TakeList hands over the entries one at a time, and each becomes an exclusion of its
         // own.
         return TakeList(strList, [this](const CString& strName) { return TakeExcludedExtension(strName); });
       }},
      {_T("unknown"), 0, nullptr, _T("name on standard error the files of no known language"), Sets(m_bUnknown)},
      {_T("no-ignore"), 0, nullptr,
       _T("read no ignore files; by default what git would ignore is passed\n"
          "over (.gitignore and .ignore files, each repository's exclude\n"
          "file, the user's excludes file) and .git never entered"),
       Sets(m_request.m_bGitignore, FALSE)},
      {_T("binary"), 0, nullptr, _T("count binary files too (a NUL byte in the first 8,000 bytes)"),
       Sets(m_request.m_bBinaryToo)},
      {_T("hidden"), 0, nullptr, _T("count hidden files and enter hidden folders (names that start\nwith a dot)"),
       Sets(m_bHidden)},
      {_T("follow"), _T('L'), nullptr,
       _T("follow links to files and folders; a file reached twice still\n"
          "counts once"),
       Sets(m_request.m_bFollowLinks)},
      {_T("no-follow"), _T('P'), nullptr, _T("follow no link (the default); the last of -L and -P holds"),
       Sets(m_request.m_bFollowLinks, FALSE)},
      ExcludeOption(_T("PATH")),
      {_T("exclude-dir"), 0, _T("NAME,..."), _T("enter no folder of these names, wherever it is"),
       [this](const CString& strList) {
         return TakeList(strList, [this](const CString& strName) { return TakeExcludedFolder(strName); });
       }},
      OneFileSystemOption(_T("PATH")),
      KeepGoingOption(),
      JobsOption(),
      {_T("sort"), _T('s'), _T("KEY"), _T("order the rows by ") + Choices(SORT_KEYS) + _T("\n(default: code, the largest first; name: A to Z)"),
       [this](const CString& strKey) { return TakeSort(strKey); }},
      Aliased({_T("files"), 0, nullptr, _T("also each file with its counts"), Sets(m_bFiles)}, _T("by-file")),
      {_T("output"), _T('o'), _T("FORMAT"), _T("the result as ") + Choices(FORMATS) + _T(" (default: text)"),
       [this](const CString& strFormat) { return TakeFormat(strFormat); }},
      FormatFlag(_T("json"), FORMAT_JSON),
      FormatFlag(_T("csv"), FORMAT_CSV),
      FormatFlag(_T("md"), FORMAT_MARKDOWN),
      {_T("merge"), 0, nullptr,
       _T("count nothing: sum the JSON reports named as PATHs ('-': standard\n"
          "input), made by -o json (with --files for --files), into one"),
       Sets(m_bMerge)},
      {_T("verbose"), 0, nullptr,
       _T("name on standard error what was passed over and why: a file\n"
          "reached before, of no known language, binary, of no extension\n"
          "--ext chose, held by another program, unreadable, too long a\n"
          "path, not a regular file"),
       Sets(m_bVerbose)},
      LanguagesOption(_T("list the languages, sorted by name, a line each: its name, then\n"
                         "tab-separated its extensions, file names and interpreters")),
      HelpOption(),
      VersionOption(),
  };
}

// PATHs are kept in the order given. With --diff the single one is NEW, which CheckComplete makes
// sure of.
BOOL CLocArgs::TakeOperand(const CString& strPath) {
  if (strPath.IsEmpty()) return Fail(_T("PATH is empty: name a file or a folder (. for the current one)"));
  m_paths.push_back(strPath);
  return TRUE;
}

// Shared by --rev, --diff and --repo, with strInto the field to fill. CheckComplete takes an empty
// field for an option not given, so an empty value must not get through. Given twice, the last
// value holds.
BOOL CLocArgs::TakeRevision(const CString& strValue, CString& strInto) {
  if (strValue.IsEmpty()) return Fail(_T("--rev, --diff and --repo each need a value"));
  strInto = strValue;
  return TRUE;
}

BOOL CLocArgs::TakeEvery(const CString& strEvery) {
  // Starts from 0 and not from the default, so that an empty value ends as 0 and is refused by the
  // range test below.
  m_nEvery = 0;
  // The loop stops once the number is past 1000000, so it cannot overflow however many digits
  // follow: the largest value reached is 1000000 * 10 + 9 = 10000009. "25" goes 0, 2, 25 and
  // passes; "99999999" stops at 9999999 and is refused.
  for (int i = 0; i < strEvery.GetLength() && m_nEvery <= 1000000; ++i) {
    if (strEvery[i] < _T('0') || strEvery[i] > _T('9')) return Fail(_T("--every takes a number of commits, not \"") + strEvery + _T("\""));
    m_nEvery = m_nEvery * 10 + (strEvery[i] - _T('0'));
  }
  return (m_nEvery >= 1 && m_nEvery <= 1000000) || Fail(_T("--every takes 1 to 1000000 commits, not \"") + strEvery + _T("\""));
}

BOOL CLocArgs::TakeSince(const CString& strDate) {
  // An age such as "3 days ago" is counted back from the moment the option is read. m_bSince
  // records that a date was given, since no value of m_nSince is set aside to mean none.
  m_bSince = ReadSinceDate(strDate, static_cast<LONGLONG>(std::time(nullptr)), m_nSince);
  return m_bSince || Fail(_T("--since takes a date (2024-05-01, \"2024-05-01 12:00 +0200\", @SECONDS or \"3 days ago\"), not \"") +
                              strDate + _T("\""));
}

// Serves -t with bTake TRUE and -T with FALSE. Both may be given, in any order, as CLanguageChoice
// keeps two lists and weighs them only when asked.
BOOL CLocArgs::TakeLanguages(const CString& strList, BOOL bTake) {
  return TakeList(strList, [this, bTake](const CString& strName) {
    const CLanguage* pLanguage = LanguageNamed(strName);
    // A null pointer must not reach Take: the list of languages taken would no longer be empty,
    // and with nothing else in it Takes would refuse every language.
    if (pLanguage == nullptr) return Fail(_T("no language is named \"") + strName + _T("\" (see --languages)"));
    if (bTake) m_languages.Take(pLanguage);
    else m_languages.Drop(pLanguage);
    return TRUE;
  });
}

BOOL CLocArgs::TakeSort(const CString& strKey) {
  // FindWord stores the key itself; Fail runs only when no word matched.
  return FindWord(SORT_KEYS, strKey, m_sort) || Fail(_T("--sort takes ") + Choices(SORT_KEYS) + _T(", not \"") + strKey + _T("\""));
}

BOOL CLocArgs::TakeFormat(const CString& strFormat) {
  return FindWord(FORMATS, strFormat, m_format) ||
         Fail(_T("--output takes ") + Choices(FORMATS) + _T(", not \"") + strFormat + _T("\""));
}

// Makes a short flag for one value of -o. The help names the word from FORMATS, so that of --md
// reads "the same as -o markdown".
COption CLocArgs::FormatFlag(PCXSTR pszName, Format format) {
  PCXSTR pszFormat = nullptr;
  for (const Word<Format>& word : FORMATS) {
    if (word.m_value == format) pszFormat = word.m_pszWord;
  }
  return {pszName, 0, nullptr, _T("the same as -o ") + CString(pszFormat), [this, format](const CString&) {
            // Writes the same field as TakeFormat, so of several format options the last one
            // holds.
            m_format = format;
            return TRUE;
          }};
}

// A folder name matches at any depth and never a file: git's "NAME/".
BOOL CLocArgs::TakeExcludedFolder(const CString& strName) {
  if (strName.IsEmpty()) return Fail(_T("--exclude-dir has an empty entry"));
  for (int i = 0; i < strName.GetLength(); ++i) {
    // A slash would make the entry a path pattern instead of a bare name. The backslash is refused
    // along with it, on every platform.
    if (strName[i] == _T('/') || strName[i] == _T('\\')) {
      return Fail(_T("--exclude-dir takes folder names, not paths (see --exclude): \"") + strName + _T("\""));
    }
  }
  // "build" becomes the pattern "build/"; the first argument carries the option as the user would
  // know it.
  return AddExclusion(_T("--exclude-dir ") + strName, strName + _T("/"));
}

BOOL CLocArgs::TakeExcludedExtension(const CString& strName) {
  // An empty text means that the extension is well formed. "o" then becomes the pattern "*.o".
  CString strMistake = ExtensionMistake(_T("--exclude-ext"), strName);
  if (!strMistake.IsEmpty()) return Fail(strMistake);
  return AddExclusion(_T("--exclude-ext ") + strName, _T("*.") + strName);
}

// The checks run from the top and the first that fails gives the message, so later ones may count
// on what earlier ones have ruled out. The request is completed only when all have passed.
BOOL CLocArgs::CheckComplete() {
  if (!m_strFilesFrom.IsEmpty() && !m_paths.empty()) return Fail(_T("--files-from takes no PATH beside it"));
  if (!m_strRevision.IsEmpty() && !m_strFilesFrom.IsEmpty()) return Fail(_T("--rev counts a tree; it takes no --files-from"));
  // OLD came as the option's value and NEW is the one PATH: "--diff v1 v2" leaves v1 in
  // m_strDiffOld and v2 in m_paths. With no PATH, or with two, there is no clear NEW.
  if (!m_strDiffOld.IsEmpty() && (!m_strRevision.IsEmpty() || m_paths.size() != 1 || !m_strFilesFrom.IsEmpty())) {
    return Fail(_T("--diff OLD NEW takes two revisions or folders, and no --rev, PATH or --files-from"));
  }
  // Tests m_bHistory and not the range, which may be empty.
  if (m_bHistory && (!m_strRevision.IsEmpty() || !m_strDiffOld.IsEmpty() || !m_paths.empty() || !m_strFilesFrom.IsEmpty())) {
    return Fail(_T("--history counts the whole tree of each commit: no --rev, --diff, PATH or --files-from"));
  }
  // A step of 1 takes every commit, as a plain --history does, so it passes here even without one.
  if (m_nEvery != 1 && !m_bHistory) return Fail(_T("--every takes the commits of --history; no --history was given"));
  if (m_bSince && !m_bHistory) return Fail(_T("--since takes the commits of --history; no --history was given"));
  if (m_format == FORMAT_SVG && !m_bHistory) return Fail(_T("-o svg draws a --history"));
  // Text is let through, as it is the format when none was named; the help gives csv as what
  // --history then writes.
  if (m_bHistory && (m_format == FORMAT_MARKDOWN || m_format == FORMAT_YAML || m_format == FORMAT_HTML)) {
    return Fail(_T("--history writes csv, json or svg"));
  }
  // SVG needs no mention: without --history it was refused just above, and --history beside --diff
  // was refused before that.
  if (!m_strDiffOld.IsEmpty() && (m_format == FORMAT_YAML || m_format == FORMAT_HTML)) {
    return Fail(_T("--diff writes text, json, csv or markdown"));
  }
  // --repo alone would have no effect, since a plain count reads folders and not a repository's
  // objects.
  if (!m_strRepository.IsEmpty() && m_strRevision.IsEmpty() && m_strDiffOld.IsEmpty() && !m_bHistory) {
    return Fail(_T("--repo names the repository of --rev, --diff or --history; none was given"));
  }
  if (m_bMerge && (m_paths.empty() || !m_strFilesFrom.IsEmpty())) return Fail(_T("--merge takes the reports to sum as PATHs"));
  // Without a list there are no names for -0 to split.
  if (m_bNulSeparated && m_strFilesFrom.IsEmpty()) return Fail(_T("-0 reads the list of --files-from; none was given"));
  m_request.m_kinds.TakeLeadingDotAsName();
  // --ext chose its extensions as it was read, and a file of another is named by --verbose alone.
  // Otherwise every extension of the languages taken, and every other name, whose language its
  // name or its first line may tell, or which reaches the count only to be named.
  m_request.m_bUnchosenPassedOver = m_bVerbose;
  // Asked before ChooseExtensions, which makes choices itself. It is done here and not as -t is
  // read, because a later -T may still drop a language. When --ext has chosen, the languages add
  // no extensions but still filter through m_pLanguages.
  if (!m_request.m_kinds.ChoosesAny()) {
    m_languages.ChooseExtensions(m_request.m_kinds);
    m_request.m_kinds.ChooseAll();
  }
  // A name that starts with a dot is hidden, as ls and the shell's wildcards take it.
  m_request.m_bHiddenToo = m_bHidden;
  return TRUE;
}

// The CLocArgs is made only for its option help, so the options described come from the object
// that also reads them, and a new option needs no second entry here. The text around them is fixed
// and has to be kept in step with the code by hand.
CString LocUsage() {
  CLocArgs args;
  return _T(
             "Usage: quarvel-loc [OPTION]... [PATH]...\n"
             "Count the code, comment and blank lines of the source files in each PATH (a folder,\n"
             "walked with its subfolders, or a file; the current folder when none is given), by\n"
             "language, and print a table of the languages found, the most code first.\n"
             "\n") +
         args.OptionsHelp() + _T(
             "\n"
             "A file counts when its language is known by its extension (see --languages). Links\n"
             "are not followed unless --follow, and a file reached twice (hard links, links\n"
             "followed) counts once, by its device and inode. .git, .hg, .svn and .bzr are never\n"
             "entered. What a count passes over unasked (files of no known language, binary\n"
             "files, entries ignored, hidden or links) is summed up in one line on standard error,\n"
             "and --verbose names each entry passed over and why: an ignored one with the ignore\n"
             "file, line and pattern, as git check-ignore -v shows them. A count that finds no\n"
             "file of a known language says so there, and still exits 0. A .ignore file ranks\n"
             "above every .gitignore, as ripgrep ranks it. Lines are real lines: code +\n"
             "comments + blanks. Paths are printed as they were given, a name's control characters\n"
             "escaped as ls -b shows them (\\n, \\033; a byte that is not UTF-8 as \\377), in the\n"
             "text, in Markdown and on standard error. JSON is always valid UTF-8: a path with bytes\n"
             "that are not UTF-8 has U+FFFD for each in \"path\", and \"path_bytes\" beside it, its\n"
             "bytes as numbers. A CSV field that starts with = + - or @ gets a ' before it.\n"
             "HTML shows a name as text does, with < > & \" ' as references, and a path with bytes\n"
             "that are not UTF-8 as JSON has it: U+FFFD for each, its bytes in data-path-bytes.\n"
             "Without --keep-going a failure ends the whole count: its text and where the count\n"
             "stopped go to standard error, and nothing goes to standard output.\n"
             "\n"
             "Exit status:\n"
             "  0    the count finished and its result was written\n"
             "  1    the count failed, or its result could not be written\n"
             "  2    the command line was wrong, or a PATH is missing\n"
             "  130  interrupted by Ctrl+C\n");
}
