#include "RevisionDiff.h"

#include "Program.h"
#include "RevisionCache.h"
#include "RevisionChanges.h"
#include "RevisionCount.h"
#include "RevisionCounter.h"
#include "TextFormat.h"
#include "FolderCheck.h"
#include "afxpath.h"

#include <memory>

#include <algorithm>

namespace {

// One language's change: its files by what became of them, its lines added and removed.
struct DiffRow {
  explicit DiffRow(const CLanguage* pLanguage) : m_pLanguage(pLanguage) {}

  const CLanguage* m_pLanguage;
  LONGLONG m_anFiles[4] = {};  // FILES_ order
  CLineSplit m_added;
  CLineSplit m_removed;

  void Add(const DiffRow& other) {
    for (int i = 0; i < 4; ++i) m_anFiles[i] += other.m_anFiles[i];
    m_added.Add(other.m_added);
    m_removed.Add(other.m_removed);
  }
};
enum { FILES_SAME, FILES_MODIFIED, FILES_ADDED, FILES_REMOVED };
const PCXSTR FILE_WORDS[] = {_T("same"), _T("modified"), _T("added"), _T("removed")};
typedef CAfxVector<DiffRow> DiffRows;

DiffRow& RowOf(DiffRows& rows, const CLanguage* pLanguage) {
  for (DiffRow& row : rows) {
    if (row.m_pLanguage == pLanguage) return row;
  }
  rows.push_back(DiffRow{pLanguage});
  return rows.back();
}

// The files that no change reached, from a count of one side: each of its files of a language is
// the same, or was met by a change that left it modified there, or (nOnlyHere) added to NEW or
// removed from OLD.
void TallySame(const CCountSums& sideSums, int nOnlyHere, DiffRows& rows) {
  for (const CCountSums::CLanguageEntry& entry : sideSums.ByLanguage()) {
    DiffRow& row = RowOf(rows, entry.m_pLanguage);
    row.m_anFiles[FILES_SAME] = entry.m_sums.m_nFiles - row.m_anFiles[FILES_MODIFIED] - row.m_anFiles[nOnlyHere];
  }
}

// A change goes to its languages' rows: a file that changed language leaves one and joins the other.
void Tally(const CFileChange& change, DiffRows& rows) {
  BOOL bOld = change.m_pOld != nullptr;
  BOOL bNew = change.m_pNew != nullptr;
  if (bOld && bNew && change.m_pOld == change.m_pNew) {
    DiffRow& row = RowOf(rows, change.m_pNew);
    ++row.m_anFiles[FILES_MODIFIED];
    row.m_added.Add(change.m_added);
    row.m_removed.Add(change.m_removed);
    return;
  }
  if (bOld) {
    DiffRow& row = RowOf(rows, change.m_pOld);
    ++row.m_anFiles[FILES_REMOVED];
    row.m_removed.Add(change.m_removed);
  }
  if (bNew) {
    DiffRow& row = RowOf(rows, change.m_pNew);
    ++row.m_anFiles[FILES_ADDED];
    row.m_added.Add(change.m_added);
  }
}

CStringVector SplitCells(const CLineSplit& split) {
  return {FormatCount(split.m_nCode), FormatCount(split.m_nComment), FormatCount(split.m_nBlank)};
}

const int NUMBER_WIDTH = 12;

CString TextBlock(const CString& strName, const DiffRow& row) {
  CString strText = strName + _T("\n");
  for (int i = 0; i < 4; ++i) {
    CString strRow = PadRight(CString(_T(" ")) + FILE_WORDS[i], 16) + PadLeft(FormatCount(row.m_anFiles[i]), NUMBER_WIDTH);
    if (i == FILES_ADDED || i == FILES_REMOVED) {
      for (const CString& strCell : SplitCells(i == FILES_ADDED ? row.m_added : row.m_removed)) strRow += PadLeft(strCell, NUMBER_WIDTH);
    }
    strText += strRow + _T("\n");
  }
  return strText;
}

CString TextDiff(const DiffRows& rows, const DiffRow& total) {
  CString strRule = CString(_T('-'), 16 + 4 * NUMBER_WIDTH) + _T("\n");
  CString strText = PadRight(_T("Language"), 16) + PadLeft(_T("Files"), NUMBER_WIDTH) + PadLeft(_T("Code"), NUMBER_WIDTH) +
                    PadLeft(_T("Comments"), NUMBER_WIDTH) + PadLeft(_T("Blanks"), NUMBER_WIDTH) + _T("\n") + strRule;
  for (const DiffRow& row : rows) strText += TextBlock(ShownName(row.m_pLanguage->m_pszName), row);
  return strText + strRule + TextBlock(_T("Total"), total);
}

CString JsonSplit(const CLineSplit& split) {
  return _T("{\"code\":") + FormatCount(split.m_nCode) + _T(",\"comments\":") + FormatCount(split.m_nComment) +
         _T(",\"blanks\":") + FormatCount(split.m_nBlank) + _T("}");
}

CString JsonRow(const DiffRow& row) {
  CString strFiles;
  for (int i = 0; i < 4; ++i) strFiles += (i ? _T(",") : _T("")) + JsonString(FILE_WORDS[i]) + _T(":") + FormatCount(row.m_anFiles[i]);
  return _T("\"files\":{") + strFiles + _T("},\"added\":") + JsonSplit(row.m_added) + _T(",\"removed\":") + JsonSplit(row.m_removed);
}

CString JsonDiff(const DiffRows& rows, const DiffRow& total) {
  CString strJson = _T("{\"languages\":[");
  for (size_t i = 0; i < rows.size(); ++i) {
    strJson += (i ? _T(",") : _T("")) + CString(_T("{\"language\":")) + JsonString(rows[i].m_pLanguage->m_pszName) + _T(",") +
               JsonRow(rows[i]) + _T("}");
  }
  return strJson + _T("],\"total\":{") + JsonRow(total) + _T("}}\n");
}

// The cells of a row after its name: the four file counts, then each column added and removed.
CStringVector NumberCells(const DiffRow& row) {
  CStringVector cells;
  for (LONGLONG n : row.m_anFiles) cells.push_back(FormatCount(n));
  CStringVector added = SplitCells(row.m_added), removed = SplitCells(row.m_removed);
  for (size_t i = 0; i < added.size(); ++i) cells.push_back(added[i]), cells.push_back(removed[i]);
  return cells;
}

const PCXSTR TABLE_COLUMNS[] = {_T("same"), _T("modified"), _T("added"), _T("removed"), _T("code added"), _T("code removed"),
                                _T("comments added"), _T("comments removed"), _T("blanks added"), _T("blanks removed")};

CString Joined(const CString& strFirst, const CStringVector& rest, PCXSTR pszBetween) {
  CString strRow = strFirst;
  for (const CString& strCell : rest) strRow += pszBetween + strCell;
  return strRow;
}

CStringVector Columns(PCXSTR pszSpaceFor) {
  CStringVector columns;
  for (PCXSTR psz : TABLE_COLUMNS) {
    CString strColumn = psz;
    strColumn.Replace(_T(" "), pszSpaceFor);
    columns.push_back(strColumn);
  }
  return columns;
}

CString CsvDiff(const DiffRows& rows, const DiffRow& total) {
  CString strCsv = Joined(_T("language"), Columns(_T("_")), _T(",")) + _T("\n");
  for (const DiffRow& row : rows) strCsv += Joined(row.m_pLanguage->m_pszName, NumberCells(row), _T(",")) + _T("\n");
  return strCsv + Joined(_T("Total"), NumberCells(total), _T(",")) + _T("\n");
}

CString MarkdownDiff(const DiffRows& rows, const DiffRow& total) {
  CStringVector rule(10, _T("---:"));
  CString strMarkdown = _T("| ") + Joined(_T("Language"), Columns(_T(" ")), _T(" | ")) + _T(" |\n|") +
                        Joined(_T("---"), rule, _T("|")) + _T("|\n");
  for (const DiffRow& row : rows) {
    CString strName = ShownName(row.m_pLanguage->m_pszName);
    strName.Replace(_T("|"), _T("\\|"));
    strMarkdown += _T("| ") + Joined(strName, NumberCells(row), _T(" | ")) + _T(" |\n");
  }
  return strMarkdown + _T("| ") + Joined(_T("**Total**"), NumberCells(total), _T(" | ")) + _T(" |\n");
}

CString FormatDiff(CLocArgs::Format format, const DiffRows& rows, const DiffRow& total) {
  switch (format) {
    case CLocArgs::FORMAT_JSON: return JsonDiff(rows, total);
    case CLocArgs::FORMAT_CSV: return CsvDiff(rows, total);
    case CLocArgs::FORMAT_MARKDOWN: return MarkdownDiff(rows, total);
    default: return TextDiff(rows, total);
  }
}

// One side of --diff: a folder, where the name given is one, or a revision.
struct DiffSideArg {
  CString m_strGiven;
  CString m_strFull;  // a folder's absolute path
  BOOL m_bFolder;
};

DiffSideArg SideOf(const CString& strGiven) {
  DiffSideArg side{strGiven, CString(), FALSE};
  side.m_bFolder = AfxFullPath(strGiven, side.m_strFull) && CheckFolder(side.m_strFull) == FOLDER_PRESENT;
  return side;
}

// The files a count of a folder counts, each by its path from the folder.
class CFolderFiles : public CWalkObserver {
 public:
  explicit CFolderFiles(const CString& strFolder) : m_strFolder(strFolder) {}

  BOOL WantsEachFile() const override { return TRUE; }
  BOOL WantsFile(Kind, const CFileMeasure& measure) const override { return measure.CountedLanguage() != nullptr; }
  void OnFileCounted(Kind, const CString& strPath, const CFileMeasure& measure) override {
    CString strRelative = strPath.Mid(m_strFolder.GetLength());
    while (!strRelative.IsEmpty() && (strRelative[0] == _T('/') || strRelative[0] == _T('\\'))) strRelative = strRelative.Mid(1);
    strRelative.Replace(_T("\\"), _T("/"));
    m_files.push_back(CFolderFile{strRelative, strPath, measure});
  }

  CAfxVector<CFolderFile> m_files;

 private:
  CString m_strFolder;
};

// A folder side counted as quarvel-loc counts a folder: its files and sums; FALSE, told, when the
// count failed.
BOOL CountFolderSide(CLocArgs& parsed, const DiffSideArg& side, CFolderFiles& files, CCountResult& result) {
  if (!parsed.CheckExclusionsAgainst(side.m_strFull)) {
    TellUsageMistake(parsed.m_strError);
    return FALSE;
  }
  CFailureReport report(files);
  BOOL bJobsTold = FALSE;
  try {
    CountFolderOnJobs(parsed, side.m_strFull, result, report, bJobsTold);
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    if (!report.m_bTold) TellText(e);
    return FALSE;
  }
  return TRUE;
}

// The repository of the revision sides, opened; none when both sides are folders. FALSE, told,
// when --repo names no folder. A folder's name that also names a revision is the user's to settle.
BOOL OpenRepository(const CLocArgs& parsed, const DiffSideArg* sides, std::unique_ptr<CGitRepository>& pRepository) {
  if (sides[0].m_bFolder && sides[1].m_bFolder) return TRUE;
  CString strFolder;
  if (!FindRepositoryFolder(parsed, strFolder)) return FALSE;
  pRepository.reset(new CGitRepository(strFolder));
  for (int i = 0; i < 2; ++i) {
    if (sides[i].m_bFolder && pRepository->NamesRevision(sides[i].m_strGiven)) {
      AfxThrowGitException(sides[i].m_strGiven + _T(": both a folder and a revision: write ./") + sides[i].m_strGiven +
                               _T(" for the folder, or ") + sides[i].m_strGiven + _T("^{commit} for the revision"),
                           TRUE);
    }
  }
  return TRUE;
}

}  // namespace

int RunRevisionDiff(CLocArgs& parsed) {
  DiffRows rows;
  const DiffSideArg sides[2] = {SideOf(parsed.m_strDiffOld), SideOf(parsed.m_paths[0])};
  CFolderFiles folderFiles[2] = {CFolderFiles(sides[0].m_strFull), CFolderFiles(sides[1].m_strFull)};
  CCountResult folderCounts[2];
  LONGLONG nFailures = 0;
  try {
    std::unique_ptr<CGitRepository> pRepository;
    if (!OpenRepository(parsed, sides, pRepository)) return EXIT_USAGE;
    CDiffSide diffSides[2];
    for (int i = 0; i < 2; ++i) {
      if (sides[i].m_bFolder) diffSides[i].m_pFiles = &folderFiles[i].m_files;
      else diffSides[i] = CDiffSide{pRepository->TreeOf(sides[i].m_strGiven), nullptr};
    }
    for (int i = 0; i < 2; ++i) {
      if (sides[i].m_bFolder && !CountFolderSide(parsed, sides[i], folderFiles[i], folderCounts[i])) return EXIT_FAILED;
      nFailures += folderCounts[i].m_nFailures;
    }
    auto tally = [&](const CFileChange& change) { Tally(change, rows); };
    if (!pRepository) {
      DiffByPath(parsed.m_request, nullptr, nullptr, RevisionJobs(parsed), diffSides[0], diffSides[1], tally);
      TallySame(folderCounts[1].m_sums, FILES_ADDED, rows);
    } else {
      CRevisionCounter counter(parsed.m_request, *pRepository, RevisionJobs(parsed));
      CRevisionCache cache(parsed, *pRepository);
      cache.LoadFolderSumsInto(counter);
      // Where a side's sums are kept, its count is one lookup, and the diff's own files are read
      // anyway: the 76,000 measures of a kernel would cost more to load than to do without.
      BOOL bHeld = !sides[0].m_bFolder && !sides[1].m_bFolder &&
                   (counter.HoldsSums(diffSides[0].m_tree) || counter.HoldsSums(diffSides[1].m_tree));
      if (!bHeld) cache.LoadMeasuresInto(counter);
      CCountResult treeCount;  // a revision side's
      int nTree = sides[1].m_bFolder ? 0 : 1;
      if (sides[0].m_bFolder || sides[1].m_bFolder) {
        // Counted first, on every job: its measures, then taken from the counter, were read ahead.
        counter.Count(diffSides[nTree].m_tree, CString(), treeCount, nullptr, TRUE);
        DiffByPath(parsed.m_request, pRepository.get(), &counter, RevisionJobs(parsed), diffSides[0], diffSides[1], tally);
      } else {
        // Either side's count gives the files that stayed the same: OLD's where its sums are kept
        // and NEW's are not (a --rev of OLD before), at the cost of one lookup.
        nTree = counter.HoldsSums(diffSides[0].m_tree) && !counter.HoldsSums(diffSides[1].m_tree) ? 0 : 1;
        DiffRevisions(parsed.m_request, *pRepository, counter, RevisionJobs(parsed), diffSides[0].m_tree, diffSides[1].m_tree, tally);
        counter.Count(diffSides[nTree].m_tree, CString(), treeCount, nullptr, TRUE);
      }
      cache.SaveFrom(counter);
      if (sides[1].m_bFolder) TallySame(folderCounts[1].m_sums, FILES_ADDED, rows);
      else TallySame(treeCount.m_sums, nTree == 1 ? FILES_ADDED : FILES_REMOVED, rows);
    }
  } catch (CException* e) {
    CExceptionPtr pHandled(e);
    return TellRevisionFailure(e, FALSE);
  }
  std::sort(rows.begin(), rows.end(), [](const DiffRow& a, const DiffRow& b) {
    CString strA = a.m_pLanguage->m_pszName, strB = b.m_pLanguage->m_pszName;
    return std::lexicographical_compare(strA.GetString(), strA.GetString() + strA.GetLength(), strB.GetString(),
                                        strB.GetString() + strB.GetLength());
  });
  DiffRow total{nullptr};
  for (const DiffRow& row : rows) total.Add(row);
  return Print(FormatDiff(parsed.m_format, rows, total), nFailures > 0 ? EXIT_FAILED : EXIT_COUNTED);
}
