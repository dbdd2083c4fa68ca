#include "FolderLister.h"

#include "afxexcept.h"

#include <algorithm>

CFolderLister::CFolderLister(const CEntryRules& rules, CWorkerOpens& opens, CVolumeAnswers& volumes,
                             CFileLineCounter& counter, BOOL bEachFile)
    : m_rules(rules), m_opens(opens), m_volumes(volumes), m_counter(counter), m_bEachFile(bEachFile) {}

void CFolderLister::List(CFolderNode& node, CChunkDraft& draft) {
  draft.m_pChunk.reset(new (std::nothrow) CChunk);
  if (!draft.m_pChunk) AfxThrowMemoryException();
  CChunk& chunk = *draft.m_pChunk;
  chunk.m_nIndex = node.m_nChunksListed++;
  try {
    if (!node.m_bStarted && !Enter(node)) {
      chunk.m_bLast = TRUE;
      return;
    }
    BOOL bMore = TRUE;
    for (int i = 0; bMore && i < CHUNK_ENTRIES; ++i) {
      bMore = node.m_finder.FindNextFile();
      AddEntry(node, draft);
    }
    chunk.m_bLast = !bMore;
  } catch (CException* e) {
    // The folder's pass ends here, as the one-thread walk's would.
    chunk.m_bLast = TRUE;
    try {
      chunk.m_steps.emplace_back();
    } catch (CException*) {
      e->Delete();
      throw;
    }
    KeepFailure(chunk.m_steps.back(), e, AfxWithoutClosingSeparator(node.m_strFolder), node.m_lListError);
  }
}

// FALSE when the folder is already being walked on its own path (a link cycle), or lies on another
// file system than the top folder when the walk keeps to one. Raises what starting the listing raises.
BOOL CFolderLister::Enter(CFolderNode& node) {
  node.m_bStarted = TRUE;
  node.m_nHandleUsers = 1;  // the listing itself, until it ends
  if (node.m_pParent == nullptr) node.m_look.Look(node.m_strFolder);
  for (const CFolderNode* p = node.m_pParent; p != nullptr; p = p->m_pParent) {
    if (p->m_look.IsSameAs(node.m_look)) return FALSE;
  }
  if (!m_rules.MayEnter(node.m_strFolder)) return FALSE;
  if (m_rules.Request().m_bGitignore) {
    m_rules.LoadIgnoreRules(node.m_ignore, node.m_strFolder, node.m_pParent == nullptr, &m_opens);
    node.m_place.m_pIgnore = &node.m_ignore;
  }
  try {
    node.m_finder.FindFile(node.m_strPattern);
  } catch (CException*) {
    node.m_lListError = node.m_finder.GetStartError();
    throw;
  }
  node.m_lListError = node.m_finder.GetStartError();
  return TRUE;
}

// The current entry, as the one-thread walk takes it: measured when the filter counts it, then
// walked when it is a subfolder.
void CFolderLister::AddEntry(CFolderNode& node, CChunkDraft& draft) {
  const CFileFind& finder = node.m_finder;
  if (m_rules.IsPassedOver(finder, node.m_place)) return;
  ChunkSteps& steps = draft.m_pChunk->m_steps;
  Kind kind = m_rules.CountedKind(finder);
  if (kind != KIND_NONE) {
    CChunkDraft::ListedFile file{kind, finder.GetFilePath(), CListedEntry(), steps.size(), CFileMeasure(), nullptr};
    file.m_entry.Keep(finder);
    if (m_bEachFile) steps.emplace_back();
    draft.m_files.push_back(std::move(file));
  }
  if (m_rules.IsWalkedSubfolder(finder)) {
    CString strFolder = finder.GetFilePath();
    std::unique_ptr<CFolderNode> pFolder(new (std::nothrow) CFolderNode(
        &node, strFolder, MakeSearchPattern(strFolder), m_rules.RelativeOf(node.m_place, finder.GetFileName())));
    if (!pFolder) AfxThrowMemoryException();
    // Looked at while the listing that found it is open, as the one-thread walk looks at it: a
    // folder that a handle of the walk's own stands for is then the same as the one listed.
    pFolder->m_look.Look(pFolder->m_strFolder);
    draft.m_folders.reserve(draft.m_folders.size() + 1);
    steps.emplace_back();
    draft.m_folders.push_back(pFolder.get());
    steps.back().m_pFolder = std::move(pFolder);
  }
}

void CFolderLister::MeasureShare(CChunkDraft& draft) {
  for (size_t i = draft.m_nNextFile++; i < draft.m_files.size(); i = draft.m_nNextFile++) {
    MeasureFile(draft.m_node, draft.m_files[i]);
  }
}

void CFolderLister::MeasureFile(const CFolderNode& node, CChunkDraft::ListedFile& file) {
  try {
    CWorkerOpens::CHold hold;
    CStdioFile opened;
    COpenHint hint = file.m_entry.Hint(node.m_finder, &m_volumes);
    LONGLONG lOsError = 0;
    if (m_opens.Open(opened, file.m_strPath, hint, hold, &lOsError)) {
      file.m_measure = m_counter.MeasureOpenFile(opened, file.m_strPath);
    } else {
      CFileLineCounter::RaiseIfOutOfHandles(lOsError, file.m_strPath);
    }
  } catch (CException* e) {
    file.m_pError = e;
  }
}

void CFolderLister::Finish(CChunkDraft& draft) {
  // From the last file back, so that a failure step put in between leaves earlier places as they are.
  for (auto it = draft.m_files.rbegin(); it != draft.m_files.rend(); ++it) FinishFile(*it, *draft.m_pChunk);
}

void CFolderLister::FinishFile(CChunkDraft::ListedFile& file, CChunk& chunk) {
  if (file.m_pError == nullptr) {
    chunk.m_sums.Add(file.m_kind, file.m_measure);
    if (!m_bEachFile) return;
    CCountedFile* pFile = new (std::nothrow) CCountedFile{file.m_kind, file.m_strPath, file.m_measure};
    if (pFile == nullptr) AfxThrowMemoryException();
    chunk.m_steps[file.m_iStep].m_pFile.reset(pFile);
    return;
  }
  if (!m_bEachFile) chunk.m_steps.emplace(chunk.m_steps.begin() + static_cast<std::ptrdiff_t>(file.m_iStep));
  CException* e = file.m_pError;
  file.m_pError = nullptr;  // the step's from here on
  KeepFailure(chunk.m_steps[file.m_iStep], e, file.m_strPath, 0);
}

void CFolderLister::KeepFailure(CChunkStep& step, CException* e, const CString& strWhere, LONGLONG lListError) {
  step.m_pFailure.reset(new (std::nothrow) CKeptFailure);
  if (!step.m_pFailure) {
    e->Delete();
    AfxThrowMemoryException();
  }
  step.m_pFailure->m_pError = e;
  step.m_pFailure->m_strWhere = strWhere;
  step.m_pFailure->m_lListError = lListError;
}
