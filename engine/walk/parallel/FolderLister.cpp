#include "walk/parallel/FolderLister.h"

#include "walk/parallel/HandleBudget.h"
#include "afxexcept.h"

#include <algorithm>

CFolderLister::CFolderLister(const CEntryRules& rules, CWorkerOpens& opens, CVolumeAnswers& volumes,
                             CFileLineCounter& counter, const CWalkObserver* pEachFile, BOOL bTellPassedOver,
                             int nFilesAtOnce, const std::atomic<int>& idleWorkers, CSpareWorkers& spares,
                             int nTable)
    : m_rules(rules), m_opens(opens), m_volumes(volumes), m_counter(counter), m_pEachFile(pEachFile),
      m_bTellPassedOver(bTellPassedOver),
      m_nFilesAtOnce(static_cast<size_t>(std::max(1, std::min<int>(nFilesAtOnce, CHandleBudget::MOST_FILES_PER_WORKER)))),
      m_idleWorkers(idleWorkers), m_spares(spares), m_nTable(nTable) {}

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
    CExceptionPtr pError(e);
    // The folder's pass ends here, as the one-thread walk's would.
    chunk.m_bLast = TRUE;
    chunk.m_steps.emplace_back();
    LONGLONG lListError = node.m_lListError != 0 ? node.m_lListError : node.m_finder.GetReadError();
    KeepFailure(chunk.m_steps.back(), std::move(pError), AfxWithoutClosingSeparator(node.Folder()), lListError);
  }
}

// FALSE when EnterFolder keeps out of the folder. Raises what starting the listing raises.
BOOL CFolderLister::Enter(CFolderNode& node) {
  node.m_bStarted = TRUE;
  node.m_nTable = m_nTable;
  node.m_nHandleUsers = 1;  // the listing itself, until it ends
  return EnterFolder(m_rules, node, nullptr, m_opens);  // the parent's listing has moved on since
}

// The current entry, as the one-thread walk takes it: measured when the filter counts it, then
// walked when it is a subfolder.
void CFolderLister::AddEntry(CFolderNode& node, CChunkDraft& draft) {
  const CFileFind& finder = node.m_finder;
  CPassedOver::Cause cause;
  if (m_rules.IsPassedOver(finder, node.m_place, cause)) return PassOver(node, cause, *draft.m_pChunk);
  ChunkSteps& steps = draft.m_pChunk->m_steps;
  Kind kind = m_rules.CountedKind(finder);
  if (kind != KIND_NONE) {
    CChunkDraft::ListedFile file{kind, finder.GetFilePath(), CListedEntry(), steps.size(), CFileMeasure(), CExceptionPtr()};
    file.m_entry.Keep(finder);
    if (m_pEachFile != nullptr) steps.emplace_back();
    draft.m_files.push_back(std::move(file));
  }
  if (m_rules.IsWalkedSubfolder(finder)) {
    CString strFolder = finder.GetFilePath();
    std::unique_ptr<CFolderNode> pFolder(new (std::nothrow) CFolderNode(
        &node, strFolder, MakeSearchPattern(strFolder), finder.GetFileName()));
    if (!pFolder) AfxThrowMemoryException();
    draft.m_folders.reserve(draft.m_folders.size() + 1);
    steps.emplace_back();
    draft.m_folders.push_back(pFolder.get());
    steps.back().m_pFolder = std::move(pFolder);
  }
}

void CFolderLister::PassOver(const CFolderNode& node, CPassedOver::Cause cause, CChunk& chunk) {
  ++chunk.m_passedOver.m_n[cause];
  if (!m_bTellPassedOver || cause == CPassedOver::selfOrParent) return;
  std::unique_ptr<CPassedOver> pPassed(new (std::nothrow) CPassedOver(m_rules.Explain(node.m_finder, node.m_place, cause)));
  if (!pPassed) AfxThrowMemoryException();
  chunk.m_steps.emplace_back();
  chunk.m_steps.back().m_pPassed = std::move(pPassed);
}

void CFolderLister::MeasureShare(CChunkDraft& draft) {
  size_t nFiles = draft.m_files.size();
  for (;;) {
    size_t nTake = FilesToTake(nFiles - std::min(nFiles, draft.m_nNextFile.load()));
    size_t iFirst = draft.m_nNextFile.fetch_add(nTake);
    if (iFirst >= nFiles) return;
    MeasureFiles(draft.m_node, &draft.m_files[iFirst], std::min(nTake, nFiles - iFirst));
  }
}

// On a warm cache one file at a time, so that a folder of a few big files is read by every worker
// that comes free while it is measured (the kernel tree's 20 headers of 99 MB in one folder were
// read by one worker, the count's last 20 ms). On a cold one as many as it may hold open, to read
// them ahead together, but no more than its share of those left among the workers idle now and
// itself, so that a chunk of a few big files is still read on as many threads.
size_t CFolderLister::FilesToTake(size_t nLeft) const {
  if (m_nFilesUntilLook > 0) return 1;
  size_t nSharers = static_cast<size_t>(std::max(0, m_idleWorkers.load(std::memory_order_relaxed))) + 1;
  return std::max<size_t>(1, std::min(m_nFilesAtOnce, nLeft / nSharers));
}

// Opens the files, then measures them in turn. When the first is not in the cache, each is asked
// to be read ahead first: on a cold cache their reads are in flight together instead of one after
// the other, and only the handles and the system's cache hold them, no buffer of ours. In a warm
// cache the files are not asked, and the cache is looked at again only after FILES_BETWEEN_LOOKS.
void CFolderLister::MeasureFiles(const CFolderNode& node, CChunkDraft::ListedFile* pFiles, size_t nFiles) {
  COpenedFile opened[CHandleBudget::MOST_FILES_PER_WORKER];
  COpenedFile* pFirst = nullptr;
  BOOL bThroughListing = node.m_nTable == m_nTable;
  COpenHint byPath;
  byPath.m_pVolumes = &m_volumes;
  for (size_t i = 0; i < nFiles; ++i) {
    try {
      COpenHint hint = bThroughListing ? pFiles[i].m_entry.Hint(node.m_finder, &m_volumes) : byPath;
      opened[i].m_bOpen = m_opens.Open(opened[i].m_file, pFiles[i].m_strPath, hint, opened[i].m_hold, heldIsRefusal,
                                       &pFiles[i].m_measure.m_refusal);
      if (opened[i].m_bOpen && pFirst == nullptr) pFirst = &opened[i];
    } catch (CException* e) {
      pFiles[i].m_pError.reset(e);
    }
  }
  if (m_nFilesUntilLook > 0) {
    m_nFilesUntilLook -= std::min(m_nFilesUntilLook, nFiles);
  } else if (pFirst != nullptr) {
    if (pFirst->m_file.IsInCache()) m_nFilesUntilLook = FILES_BETWEEN_LOOKS;
    else ReadAhead(opened, nFiles);
  }
  for (size_t i = 0; i < nFiles; ++i) {
    if (!opened[i].m_bOpen) continue;
    try {
      pFiles[i].m_measure = m_counter.MeasureOpenFile(opened[i].m_file, pFiles[i].m_strPath);
    } catch (CException* e) {
      pFiles[i].m_pError.reset(e);
    }
  }
}

void CFolderLister::ReadAhead(COpenedFile* pOpened, size_t nFiles) {
  if (m_spares.Waiting()) m_spares.Missed();
  if (nFiles == 1) return;  // read at once
  for (size_t i = 0; i < nFiles; ++i) {
    if (pOpened[i].m_bOpen) pOpened[i].m_file.ReadAhead();
  }
}

void CFolderLister::Finish(CChunkDraft& draft) {
  // From the last file back, so that a failure step put in between leaves earlier places as they are.
  for (auto it = draft.m_files.rbegin(); it != draft.m_files.rend(); ++it) FinishFile(*it, *draft.m_pChunk);
  if (m_pEachFile == nullptr) return;
  // The places of files the observer does not want stay empty until here: they go in one pass, so
  // that only what the merge tells weighs on the bound ahead of it, and so does their room, which
  // would otherwise wait for the merge too.
  ChunkSteps& steps = draft.m_pChunk->m_steps;
  steps.erase(std::remove_if(steps.begin(), steps.end(), [](const CChunkStep& step) { return step.IsEmpty(); }),
              steps.end());
  steps.shrink_to_fit();
}

void CFolderLister::FinishFile(CChunkDraft::ListedFile& file, CChunk& chunk) {
  if (!file.m_pError) {
    if (CFileNames::Holds(m_rules.Request(), file.m_measure)) {
      chunk.m_named.push_back(CCountedFile{file.m_kind, file.m_strPath, file.m_measure});
      return;
    }
    chunk.m_sums.Add(file.m_kind, file.m_measure);
    if (m_pEachFile == nullptr || !m_pEachFile->WantsFile(file.m_kind, file.m_measure)) return;
    CCountedFile* pFile = new (std::nothrow) CCountedFile{file.m_kind, file.m_strPath, file.m_measure};
    if (pFile == nullptr) AfxThrowMemoryException();
    chunk.m_steps[file.m_iStep].m_pFile.reset(pFile);
    return;
  }
  if (m_pEachFile == nullptr) chunk.m_steps.emplace(chunk.m_steps.begin() + static_cast<std::ptrdiff_t>(file.m_iStep));
  KeepFailure(chunk.m_steps[file.m_iStep], std::move(file.m_pError), file.m_strPath, 0);
}

void CFolderLister::KeepFailure(CChunkStep& step, CExceptionPtr pError, const CString& strWhere, LONGLONG lListError) {
  step.m_pFailure.reset(new (std::nothrow) CKeptFailure);
  if (!step.m_pFailure) AfxThrowMemoryException();
  step.m_pFailure->m_pError = std::move(pError);
  step.m_pFailure->m_strWhere = strWhere;
  step.m_pFailure->m_lListError = lListError;
}
