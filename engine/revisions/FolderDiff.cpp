#include "public/RevisionChanges.h"

#include "lines/FileLines.h"
#include "public/RevisionCounter.h"
#include "revisions/ChangeLines.h"

#include "afxfile.h"
#include "afxthread.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include <unordered_map>

namespace {

// A file of one side at its path: a folder's, or a tree's blob, with its measure.
struct CPathFile {
  CString m_strPath;
  const CFolderFile* m_pFolderFile;  // nullptr: the blob m_id
  CGitId m_id;                       // a folder's file: the id of its bytes, once hashed
  CFileMeasure m_measure;
};

// The files of both sides at one path; either may be missing.
struct CPathPair {
  CPathFile* m_pOld;
  CPathFile* m_pNew;
};

// A side's bytes, held while they are compared.
struct CHeldBytes {
  CGitBlob m_blob;
  CAfxVector<unsigned char> m_bytes;
  BOOL m_bBlob = FALSE;

  const unsigned char* Data() const { return m_bBlob ? m_blob.Data() : m_bytes.data(); }
  size_t Size() const { return m_bBlob ? m_blob.Size() : m_bytes.size(); }
};

const size_t READ_CHUNK = 1 << 16;

void ReadWhole(const CFolderFile& file, CAfxVector<unsigned char>& bytes) {
  CStdioFile opened;
  CFileRefusal refusal;
  if (!opened.OpenToRead(file.m_strFull, heldIsRefusal, nullptr, &refusal)) {
    AfxThrowFileException(CFileException::genericException, refusal.m_lOsError, file.m_strFull);
  }
  bytes.clear();
  for (;;) {
    size_t nAt = bytes.size();
    bytes.resize(nAt + READ_CHUNK);
    LONGLONG lOsError = 0;
    long nRead = opened.ReadChunk(bytes.data() + nAt, static_cast<UINT>(READ_CHUNK), &lOsError);
    if (nRead < 0) AfxThrowFileException(CFileException::genericException, lOsError, file.m_strFull);
    bytes.resize(nAt + static_cast<size_t>(nRead));
    if (nRead == 0) return;
  }
}

class CPathDiff {
 public:
  CPathDiff(const CCountRequest& request, CGitRepository* pRepository, const CRevisionCounter* pCounter)
      : m_request(request), m_pRepository(pRepository), m_pCounter(pCounter), m_fileCounter(request) {}

  // The files a count of the side counts.
  void List(const CDiffSide& side, CAfxVector<CPathFile>& files) {
    if (side.m_pFiles == nullptr) {
      AddBlobs(side.m_tree, CString(), files);
      return;
    }
    for (const CFolderFile& file : *side.m_pFiles) files.push_back(CPathFile{file.m_strPath, &file, CGitId(), file.m_measure});
  }

  // The change between two files at one path (either may be missing, a folder's file hashed);
  // FALSE where their bytes are the same.
  BOOL Compare(const CPathFile* pOld, const CPathFile* pNew, CFileChange& change) {
    change = CFileChange{nullptr, nullptr, CLineSplit(), CLineSplit(), pOld ? pOld->m_strPath : CString(),
                         pNew ? pNew->m_strPath : CString()};
    CFileMeasure none;
    if (pOld == nullptr || pNew == nullptr) {
      (pOld ? change.m_pOld : change.m_pNew) = (pOld ? pOld : pNew)->m_measure.CountedLanguage();
      TakeLines(nullptr, CFileBytes{pOld ? pOld->m_measure : none, nullptr, 0}, CFileBytes{pNew ? pNew->m_measure : none, nullptr, 0},
                change);
      return TRUE;
    }
    if (pOld->m_id == pNew->m_id) return FALSE;
    CHeldBytes oldBytes, newBytes;
    Read(*pOld, oldBytes);
    Read(*pNew, newBytes);
    change.m_pOld = pOld->m_measure.CountedLanguage();
    change.m_pNew = pNew->m_measure.CountedLanguage();
    CGitLineDiff lines;
    BOOL bLines = change.m_pOld == change.m_pNew;
    if (bLines) CGitRepository::DiffBytes(oldBytes.Data(), oldBytes.Size(), newBytes.Data(), newBytes.Size(), pNew->m_strPath, lines);
    TakeLines(bLines ? &lines : nullptr, CFileBytes{pOld->m_measure, oldBytes.Data(), oldBytes.Size()},
              CFileBytes{pNew->m_measure, newBytes.Data(), newBytes.Size()}, change);
    return TRUE;
  }

 private:
  // A tree's blobs that a count of it counts, each with its measure.
  void AddBlobs(const CGitId& tree, const CString& strPath, CAfxVector<CPathFile>& files) {
    CAfxVector<CGitEntry> entries;
    m_pRepository->ListTree(tree, strPath.IsEmpty() ? CString(_T(".")) : strPath, entries);
    for (const CGitEntry& entry : entries) {
      CString strEntryPath = Joined(strPath, entry.m_strName);
      if (entry.m_type == CGitEntry::FOLDER_TREE) {
        if (!CRevisionCounter::IsPassedOver(m_request, entry.m_strName, strEntryPath, TRUE)) AddBlobs(entry.m_id, strEntryPath, files);
        continue;
      }
      if (entry.m_type != CGitEntry::FILE_BLOB || !IsCountedPath(m_request, strEntryPath)) continue;
      CPathFile file{strEntryPath, nullptr, entry.m_id, CFileMeasure()};
      if (!m_pCounter->FindMeasure(entry.m_id, entry.m_strName, file.m_measure)) {
        CGitBlob blob = m_pRepository->ReadBlob(entry.m_id, strEntryPath);
        file.m_measure = m_fileCounter.MeasureBytes(blob.Data(), blob.Size(), entry.m_strName);
      }
      if (file.m_measure.CountedLanguage() != nullptr) files.push_back(file);
    }
  }

  void Read(const CPathFile& file, CHeldBytes& into) {
    if (file.m_pFolderFile != nullptr) {
      ReadWhole(*file.m_pFolderFile, into.m_bytes);
      return;
    }
    into.m_blob = m_pRepository->ReadBlob(file.m_id, file.m_strPath);
    into.m_bBlob = TRUE;
  }

  const CCountRequest& m_request;
  CGitRepository* m_pRepository;
  const CRevisionCounter* m_pCounter;
  CFileLineCounter m_fileCounter;
};

// The fewest files to hash that are worth one more worker.
const size_t FILES_A_WORKER = 64;

// Each folder's file of a pair, where the other side has a file too, hashed as it is read, on up
// to nJobs threads (no repository is needed): most pairs are then the same by their ids alone.
void HashPairs(const CAfxVector<CPathPair>& pairs, int nJobs) {
  CAfxVector<CPathFile*> toHash;
  for (const CPathPair& pair : pairs) {
    if (pair.m_pOld == nullptr || pair.m_pNew == nullptr) continue;
    for (CPathFile* pFile : {pair.m_pOld, pair.m_pNew}) {
      if (pFile->m_pFolderFile != nullptr) toHash.push_back(pFile);
    }
  }
  std::atomic<size_t> next{0};
  CExceptionPtr pFailure;
  std::mutex failureLock;
  auto hashSome = [&] {
    for (size_t i; (i = next++) < toHash.size();) {
      try {
        toHash[i]->m_id = CGitRepository::BlobIdOfFile(toHash[i]->m_pFolderFile->m_strFull);
      } catch (CException* e) {
        std::lock_guard<std::mutex> hold(failureLock);
        if (pFailure) e->Delete();
        else pFailure.reset(e);
        next = toHash.size();
      }
    }
  };
  CWorkerThreads workers(hashSome);
  size_t nWorkers = std::min(static_cast<size_t>(std::max(nJobs, 1) - 1), toHash.size() / FILES_A_WORKER);
  for (size_t i = 0; i < nWorkers && workers.StartOne(); ++i) {
  }
  hashSome();
  workers.JoinAll();
  if (pFailure) throw pFailure.release();
}

}  // namespace

void DiffByPath(const CCountRequest& request, CGitRepository* pRepository, const CRevisionCounter* pCounter, int nJobs,
                const CDiffSide& oldSide, const CDiffSide& newSide, const std::function<void(const CFileChange&)>& take) {
  CPathDiff diff(request, pRepository, pCounter);
  CAfxVector<CPathFile> oldFiles, newFiles;
  diff.List(oldSide, oldFiles);
  diff.List(newSide, newFiles);
  std::unordered_map<CString, CPathFile*, CPathHash, std::equal_to<CString>, CAfxAllocator<std::pair<const CString, CPathFile*>>>
      newByPath;
  for (CPathFile& file : newFiles) newByPath.emplace(file.m_strPath, &file);
  CAfxVector<CPathPair> pairs;
  for (CPathFile& file : oldFiles) {
    auto paired = newByPath.find(file.m_strPath);
    pairs.push_back(CPathPair{&file, paired != newByPath.end() ? paired->second : nullptr});
    if (paired != newByPath.end()) newByPath.erase(paired);
  }
  for (CPathFile& file : newFiles) {
    if (newByPath.count(file.m_strPath) != 0) pairs.push_back(CPathPair{nullptr, &file});
  }
  HashPairs(pairs, nJobs);
  CFileChange change;
  for (const CPathPair& pair : pairs) {
    if (diff.Compare(pair.m_pOld, pair.m_pNew, change)) take(change);
  }
}
