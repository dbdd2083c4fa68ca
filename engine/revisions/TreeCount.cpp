#include "public/RevisionCounter.h"

#include "lines/FileLines.h"
#include "rules/EntryRules.h"
#include "walk/FolderVisit.h"
#include "afxthread.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

// What a blob's measure depends on besides its bytes: the language its name gives, or that its
// first line must settle.
struct CBlobKey {
  CGitId m_id;
  const CLanguage* m_pLanguage;
  int m_nSettle;

  bool operator==(const CBlobKey& other) const {
    return m_id == other.m_id && m_pLanguage == other.m_pLanguage && m_nSettle == other.m_nSettle;
  }
};

struct CBlobKeyHash {
  size_t operator()(const CBlobKey& key) const {
    return CGitIdHash()(key.m_id) ^ (std::hash<const void*>()(key.m_pLanguage) * 31) ^ static_cast<size_t>(key.m_nSettle);
  }
};

struct CPathHash {
  size_t operator()(const CString& str) const {
    return std::hash<std::basic_string_view<XCHAR>>()(std::basic_string_view<XCHAR>(str.GetString(), static_cast<size_t>(str.GetLength())));
  }
};

// What a folder's sums depend on: its id, and its path where a rule reads paths.
struct CFolderKey {
  CGitId m_id;
  CString m_strPath;

  bool operator==(const CFolderKey& other) const { return m_id == other.m_id && m_strPath == other.m_strPath; }
};

struct CFolderKeyHash {
  size_t operator()(const CFolderKey& key) const { return CGitIdHash()(key.m_id) ^ CPathHash()(key.m_strPath); }
};

// The parts of a path in a tree, empty ones and "." left out.
CStringVector PartsOf(const CString& strPath) {
  CStringVector parts;
  int nStart = 0;
  while (nStart <= strPath.GetLength()) {
    int nEnd = strPath.Find(_T('/'), nStart);
    if (nEnd < 0) nEnd = strPath.GetLength();
    CString strPart = strPath.Mid(nStart, nEnd - nStart);
    if (!strPart.IsEmpty() && strPart != _T(".")) parts.push_back(strPart);
    nStart = nEnd + 1;
  }
  return parts;
}

// Whether, and why, a walk of a checkout passes over an entry that is no link, as CEntryRules
// judges a listed one: by its name, then by --exclude.
BOOL PassedOverCause(const CCountRequest& request, const CString& strName, const CString& strRelative, BOOL bFolder,
                     CPassedOver::Cause& cause) {
  if (CEntryRules::IsPassedOverByName(request, strName, cause)) return TRUE;
  cause = CPassedOver::excluded;
  return request.m_pExclusion != nullptr && request.m_pExclusion->Judge(strName, strRelative, bFolder) == CExclusion::EXCLUDED;
}

CString Joined(const CString& strFolder, const CString& strName) {
  return strFolder.IsEmpty() ? strName : strFolder + _T("/") + strName;
}

}  // namespace

// The fewest blobs to measure ahead that are worth one more worker.
const size_t BLOBS_A_WORKER = 64;

// A blob the count will need, to be measured ahead on a worker.
struct CBlobWork {
  CBlobKey m_key;
  CString m_strName;
  CFileMeasure m_measure;
  BOOL m_bDone = FALSE;  // FALSE: it could not be read; the count reads it again, and tells why
};

// A deque grows without moving what it holds: a vector's last doubling held 23 MB at once on the
// kernel's tree.
typedef std::deque<CBlobWork, CAfxAllocator<CBlobWork>> CBlobWorkList;

struct CRevisionCounter::CState {
  CState(const CCountRequest& request, CGitRepository& repository, int nJobs)
      : m_request(request), m_repository(repository), m_fileCounter(request),
        m_bPaths(request.m_pExclusion != nullptr && request.m_pExclusion->HasPathPatterns()),
        m_bFilesApart(request.m_bEachFileOnce && (request.m_bPathsMayOverlap || request.m_bFollowLinks)), m_nJobs(nJobs) {}

  // Before a count on several jobs: the blobs it will need that no count measured before, found by
  // a walk of the trees alone with the count's rules, are read and measured on the workers, each
  // with a repository object of its own, so that the count that follows finds every measure kept.
  void MeasureAhead(const CGitEntry& top, const CString& strPath) {
    if (m_nJobs <= 1) return;
    CBlobWorkList work;
    m_pAhead = &work;
    CCountSums unused;
    if (top.m_type == CGitEntry::FOLDER_TREE) CountFolder(top.m_id, strPath, CString(), unused);
    else CountEntry(top, strPath, unused);
    m_pAhead = nullptr;
    m_ahead.clear();
    if (work.empty()) return;
    std::atomic<size_t> next{0};
    CString strGitFolder = m_repository.GitFolder();
    // Each takes the next blob of all: the workers read one stretch of the pack together, in the
    // windows libgit2 maps of it for all of them.
    auto measureSome = [&](CGitRepository& repository, CFileLineCounter& counter) {
      for (size_t i; (i = next++) < work.size();) MeasureAheadOne(work[i], repository, counter);
    };
    // libgit2 opens a pack on the thread that first reads it and reads it on every other: the
    // workers share the process's table of handles.
    CWorkerThreads workers(
        [&] {
          try {
            CGitRepository repository(strGitFolder);
            CFileLineCounter counter(m_request);
            measureSome(repository, counter);
          } catch (CException* e) {
            CExceptionPtr gone(e);  // this worker could not start; the others and the count go on
          }
        },
        CWorkerThreads::SHARED_HANDLE_TABLE);
    // A worker opens a repository of its own: for a few blobs (a commit of a history) the calling
    // thread alone is quicker.
    size_t nWorkers = std::min(static_cast<size_t>(m_nJobs - 1), work.size() / BLOBS_A_WORKER);
    if (nWorkers > 0) CGitRepository::BeforeReadsOnThreads();
    for (size_t i = 0; i < nWorkers && workers.StartOne(); ++i) {
    }
    measureSome(m_repository, m_fileCounter);
    workers.JoinAll();
    for (const CBlobWork& done : work) {
      if (!done.m_bDone) continue;
      m_measures.emplace(done.m_key, done.m_measure);
      ++m_nBlobsRead;
    }
  }

  static void MeasureAheadOne(CBlobWork& work, CGitRepository& repository, CFileLineCounter& counter) {
    try {
      CGitBlob blob = repository.ReadBlob(work.m_key.m_id, work.m_strName);
      work.m_measure = counter.MeasureBytes(blob.Data(), blob.Size(), work.m_strName);
      work.m_bDone = TRUE;
    } catch (CException* e) {
      CExceptionPtr gone(e);  // met again, and told, by the count itself
    }
  }

  // The entry at strPath, found tree by tree from the root; FALSE when there is none.
  BOOL FindEntry(const CGitId& root, const CString& strPath, CGitEntry& found) {
    found = CGitEntry{CString(), root, CGitEntry::FOLDER_TREE};
    CString strWhere;
    for (const CString& strPart : PartsOf(strPath)) {
      if (found.m_type != CGitEntry::FOLDER_TREE) return FALSE;
      CAfxVector<CGitEntry> entries;
      m_repository.ListTree(found.m_id, strWhere.IsEmpty() ? CString(_T(".")) : strWhere, entries);
      BOOL bFound = FALSE;
      for (const CGitEntry& entry : entries) {
        if (entry.m_strName != strPart) continue;
        found = entry;
        bFound = TRUE;
        break;
      }
      if (!bFound) return FALSE;
      strWhere = Joined(strWhere, strPart);
    }
    return TRUE;
  }

  // A folder's entries into its sums: strPath is where it lies in the tree, strRelative below the
  // path counted. Counting sums alone, a folder met before under the same id (and, where a rule
  // reads paths, the same path) adds what it added then. A folder's sums are kept unless its files
  // wait apart for the count's end (their sums would be left out), or its count went past a
  // failure (so that the failure is met and told again).
  void CountFolder(const CGitId& tree, const CString& strPath, const CString& strRelative, CCountSums& into) {
    CFolderKey key{tree, m_bPaths ? strRelative : CString()};
    if (m_bSumsOnly && !m_bFilesApart) {
      auto known = m_folders.find(key);
      if (known != m_folders.end()) {
        into.Add(known->second);
        return;
      }
    }
    LONGLONG nFailuresBefore = m_pResult->m_nFailures;
    CCountSums sums;
    CountEntries(tree, strPath, strRelative, sums);
    into.Add(sums);
    if (!m_bFilesApart && m_pAhead == nullptr && m_pResult->m_nFailures == nFailuresBefore) {
      if (m_folders.emplace(key, sums).second) ++m_nFoldersCounted;
    }
  }

  void CountEntries(const CGitId& tree, const CString& strPath, const CString& strRelative, CCountSums& into) {
    CAfxVector<CGitEntry> entries;
    try {
      m_repository.ListTree(tree, strPath.IsEmpty() ? CString(_T(".")) : strPath, entries);
    } catch (CException* e) {
      if (m_pAhead != nullptr) {
        CExceptionPtr gone(e);  // met again, and told, by the count itself
        return;
      }
      if (!Fail(e, strPath)) throw;
      return;
    }
    for (const CGitEntry& entry : entries) {
      CString strEntryPath = Joined(strPath, entry.m_strName);
      CString strEntryRelative = m_bPaths ? Joined(strRelative, entry.m_strName) : CString();
      BOOL bFolder = entry.m_type == CGitEntry::FOLDER_TREE || entry.m_type == CGitEntry::SUBMODULE;
      CPassedOver::Cause cause;
      if (IsPassedOver(entry, strEntryRelative, bFolder, cause)) {
        TellPassedOver(cause, strEntryPath);
        continue;
      }
      if (entry.m_type == CGitEntry::FOLDER_TREE) {
        if (m_request.m_bSubfolders) CountFolder(entry.m_id, strEntryPath, strEntryRelative, into);
        continue;
      }
      CountEntry(entry, strEntryPath, into);
    }
  }

  BOOL IsPassedOver(const CGitEntry& entry, const CString& strRelative, BOOL bFolder, CPassedOver::Cause& cause) const {
    cause = CPassedOver::link;
    if (entry.m_type == CGitEntry::LINK && !m_request.m_bFollowLinks) return TRUE;
    return PassedOverCause(m_request, entry.m_strName, strRelative, bFolder, cause);
  }

  // Summed in the result, and told to an observer that wants each one; not while measuring ahead.
  void TellPassedOver(CPassedOver::Cause cause, const CString& strPath) {
    if (m_pAhead != nullptr) return;
    ++m_pResult->m_passedOver.m_n[cause];
    if (m_pObserver != nullptr && !m_bSumsOnly && m_pObserver->WantsPassedOver()) {
      m_pObserver->OnPassedOver(CPassedOver{cause, strPath, CString(), 0, CString()});
    }
  }

  // A file, a link or a submodule, as the walk counts an entry it listed.
  void CountEntry(const CGitEntry& entry, const CString& strPath, CCountSums& into) {
    Kind kind = m_request.m_kinds.Match(entry.m_strName);
    if (kind == KIND_NONE) {
      if (m_request.m_bUnchosenPassedOver) TellPassedOver(CPassedOver::notChosen, strPath);
      return;
    }
    if (m_pAhead != nullptr) {
      if (entry.m_type == CGitEntry::FILE_BLOB) WantAhead(entry);
      return;
    }
    CFileMeasure measure;
    if (entry.m_type == CGitEntry::FILE_BLOB) {
      try {
        measure = MeasureBlob(entry, strPath);
      } catch (CException* e) {
        if (!Fail(e, strPath)) throw;
        return;
      }
    } else {
      measure.m_refusal.m_cause = CFileRefusal::notRegular;
    }
    if (m_bFilesApart) measure.m_identity = IdentityOf(strPath);
    if (CFileNames::Holds(m_request, measure)) {
      m_pResult->m_names.Meet(kind, strPath, measure);
      return;
    }
    into.Add(kind, measure);
    if (m_pObserver == nullptr || m_bSumsOnly) return;
    if (m_pObserver->WantsEachFile() && m_pObserver->WantsFile(kind, measure)) {
      m_pObserver->OnFileCounted(kind, strPath, measure);
    }
  }

  CBlobKey KeyOf(const CGitEntry& entry) const {
    CNameMatch match = m_request.m_bSplitLines ? MatchLanguageName(entry.m_strName) : CNameMatch{nullptr, 0};
    return CBlobKey{entry.m_id, match.m_pLanguage, match.m_nSettle};
  }

  void WantAhead(const CGitEntry& entry) {
    CBlobKey key = KeyOf(entry);
    if (m_measures.count(key) == 0 && m_ahead.insert(key).second) m_pAhead->push_back(CBlobWork{key, entry.m_strName, CFileMeasure()});
  }

  CFileMeasure MeasureBlob(const CGitEntry& entry, const CString& strPath) {
    CBlobKey key = KeyOf(entry);
    auto known = m_measures.find(key);
    if (known != m_measures.end()) return known->second;
    CGitBlob blob = m_repository.ReadBlob(entry.m_id, strPath);
    CFileMeasure measure = m_fileCounter.MeasureBytes(blob.Data(), blob.Size(), entry.m_strName);
    m_measures.emplace(key, measure);
    ++m_nBlobsRead;
    return measure;
  }

  // A checkout's files are each a file of their own: one identity a path, which PATHs that overlap
  // reach again, and which keeps files apart where links may be followed; none is needed otherwise.
  CFileIdentity IdentityOf(const CString& strPath) {
    CFileIdentity identity;
    identity.m_nIndex = static_cast<LONGLONG>(m_identities.emplace(strPath, m_identities.size() + 1).first->second);
    return identity;
  }

  BOOL Fail(CException* e, const CString& strWhere) {
    if (!TellFailure(m_request, m_pObserver, *m_pResult, *e, strWhere, 0)) return FALSE;
    CExceptionPtr gone(e);
    return TRUE;
  }

  const CCountRequest& m_request;
  CGitRepository& m_repository;
  CFileLineCounter m_fileCounter;
  const BOOL m_bPaths;  // an --exclude pattern reads paths
  const BOOL m_bFilesApart;  // each file waits in the result's names, by its path, for the count's end
  std::unordered_map<CBlobKey, CFileMeasure, CBlobKeyHash, std::equal_to<CBlobKey>,
                     CAfxAllocator<std::pair<const CBlobKey, CFileMeasure>>>
      m_measures;
  std::unordered_map<CString, size_t, CPathHash, std::equal_to<CString>,
                     CAfxAllocator<std::pair<const CString, size_t>>>
      m_identities;
  std::unordered_map<CFolderKey, CCountSums, CFolderKeyHash, std::equal_to<CFolderKey>,
                     CAfxAllocator<std::pair<const CFolderKey, CCountSums>>>
      m_folders;  // each folder's sums by its id
  LONGLONG m_nBlobsRead = 0;
  LONGLONG m_nFoldersCounted = 0;  // folders added to m_folders by counting them
  CCountResult* m_pResult = nullptr;
  CWalkObserver* m_pObserver = nullptr;
  BOOL m_bSumsOnly = FALSE;
  const int m_nJobs;
  CBlobWorkList* m_pAhead = nullptr;  // while measuring ahead: the blobs wanted
  std::unordered_set<CBlobKey, CBlobKeyHash, std::equal_to<CBlobKey>, CAfxAllocator<CBlobKey>> m_ahead;  // and their keys
};

CRevisionCounter::CRevisionCounter(const CCountRequest& request, CGitRepository& repository, int nJobs)
    : m_pState(new CState(request, repository, nJobs)) {}

CRevisionCounter::~CRevisionCounter() = default;

void CRevisionCounter::KeptMeasures(CAfxVector<CKeptMeasure>& into) const {
  for (const auto& known : m_pState->m_measures) {
    into.push_back(CKeptMeasure{known.first.m_id, known.first.m_pLanguage, known.first.m_nSettle, known.second});
  }
}

void CRevisionCounter::TakeKeptMeasures(const CAfxVector<CKeptMeasure>& kept) {
  m_pState->m_measures.reserve(m_pState->m_measures.size() + kept.size());
  for (const CKeptMeasure& one : kept) m_pState->m_measures.emplace(CBlobKey{one.m_id, one.m_pNameLanguage, one.m_nSettle}, one.m_measure);
}

LONGLONG CRevisionCounter::BlobsRead() const { return m_pState->m_nBlobsRead; }

void CRevisionCounter::KeptFolders(CAfxVector<CKeptFolder>& into) const {
  into.reserve(into.size() + m_pState->m_folders.size());
  for (const auto& known : m_pState->m_folders) into.push_back(CKeptFolder{known.first.m_id, known.first.m_strPath, known.second});
}

void CRevisionCounter::TakeKeptFolders(const CAfxVector<CKeptFolder>& kept) {
  m_pState->m_folders.reserve(m_pState->m_folders.size() + kept.size());
  for (const CKeptFolder& one : kept) m_pState->m_folders.emplace(CFolderKey{one.m_id, one.m_strPath}, one.m_sums);
}

LONGLONG CRevisionCounter::FoldersCounted() const { return m_pState->m_nFoldersCounted; }

BOOL CRevisionCounter::HoldsSums(const CGitId& tree) const {
  return !m_pState->m_bFilesApart && m_pState->m_folders.count(CFolderKey{tree, CString()}) != 0;
}

BOOL CRevisionCounter::FindMeasure(const CGitId& blob, const CString& strName, CFileMeasure& measure) const {
  auto known = m_pState->m_measures.find(m_pState->KeyOf(CGitEntry{strName, blob, CGitEntry::FILE_BLOB}));
  if (known == m_pState->m_measures.end()) return FALSE;
  measure = known->second;
  return TRUE;
}

void CRevisionCounter::TakeMeasure(const CGitId& blob, const CString& strName, const CFileMeasure& measure) {
  if (m_pState->m_measures.emplace(m_pState->KeyOf(CGitEntry{strName, blob, CGitEntry::FILE_BLOB}), measure).second) {
    ++m_pState->m_nBlobsRead;
  }
}

BOOL CRevisionCounter::IsPassedOver(const CCountRequest& request, const CString& strName, const CString& strRelative,
                                    BOOL bFolder) {
  CPassedOver::Cause cause;
  return PassedOverCause(request, strName, strRelative, bFolder, cause);
}

CString CRevisionCounter::TreePath(const CString& strGiven) {
  CString strPath;
  for (const CString& strPart : PartsOf(strGiven)) strPath = Joined(strPath, strPart);
  return strPath;
}

CRevisionCounter::PathKind CRevisionCounter::Find(const CGitId& tree, const CString& strPath) {
  CGitEntry found;
  if (!m_pState->FindEntry(tree, strPath, found)) return PATH_MISSING;
  return found.m_type == CGitEntry::FOLDER_TREE ? PATH_FOLDER : PATH_FILE;
}

void CRevisionCounter::Count(const CGitId& tree, const CString& strPath, CCountResult& result, CWalkObserver* pObserver,
                             BOOL bSumsOnly) {
  m_pState->m_pResult = &result;
  m_pState->m_pObserver = pObserver;
  m_pState->m_bSumsOnly = bSumsOnly;
  CGitEntry found;
  if (!m_pState->FindEntry(tree, strPath, found)) return;
  m_pState->MeasureAhead(found, strPath);
  if (found.m_type == CGitEntry::FOLDER_TREE) m_pState->CountFolder(found.m_id, strPath, CString(), result.m_sums);
  else m_pState->CountEntry(found, strPath, result.m_sums);
  result.m_names.Settle(result.m_sums, pObserver);
}
