// How the workers of a parallel count open the files they measure, and the files of the rules.
#pragma once

#include "rules/RuleFileOpener.h"
#include "afxfile.h"

#include <condition_variable>
#include <mutex>
#include <vector>

// Where an open excludes every other open (Windows, no sharing), two workers that reach one file
// by two links would keep each other out, and the second would take the first for another
// program and count 0. Here a worker that finds a file held by a worker of its own waits until
// that one lets go, then opens it itself; a hold by another program still fails at once.
class CWorkerOpens final : public CRuleFileOpener {
 public:
  // A worker's hold on the file it opened, let go when it ends: declare it before the file, so
  // that the file has closed by then.
  class CHold {
   public:
    CHold() = default;
    ~CHold();
    CHold(const CHold&) = delete;
    CHold& operator=(const CHold&) = delete;

   private:
    friend class CWorkerOpens;
    CWorkerOpens* m_pOpens = nullptr;
    LONGLONG m_nIndex = 0;
  };

  // Opens the file as the one-thread walk would open it, with CStdioFile::OpenToRead's outcomes.
  BOOL Open(CStdioFile& file, const CString& strPath, const COpenHint& hint, CHold& hold, HELD_FILE held,
            CFileRefusal* pRefusal = nullptr);
  // A file of the rules, held while reader reads it: a .gitignore may be another link to a file
  // that a worker measures.
  BOOL OpenToRead(const CString& strPath, CReader& reader) override;

 private:
  typedef std::unique_lock<std::mutex> Lock;

  BOOL OpenShared(CStdioFile& file, const CString& strPath, const COpenHint& hint, CHold& hold, CFileRefusal& refusal);
  BOOL OpenInFlight(CStdioFile& file, const CString& strPath, const COpenHint& hint, CHold& hold,
                    CFileRefusal& refusal);
  BOOL OpenAlone(CStdioFile& file, const CString& strPath, const COpenHint& hint, CHold& hold, LONGLONG nIndex,
                 CFileRefusal& refusal);
  // With the lock held: records the open file as ours.
  void Hold(const CStdioFile& file, CHold& hold);
  BOOL IsHeld(LONGLONG nIndex) const;
  void LetGo(LONGLONG nIndex);

  std::mutex m_mutex;
  std::condition_variable m_changed;  // a hold let go, an open landed, a check ended
  // The indexes of the files our workers hold. Two files of two volumes may share one: a worker
  // then waits for a file it did not need to, but never takes our hold for another program's.
  std::vector<LONGLONG, CAfxAllocator<LONGLONG>> m_held;
  int m_nInFlight = 0;        // opens started and not yet held or failed
  BOOL m_bChecking = FALSE;   // a refused open is being looked into: no open of ours starts
};
