// An observer that passes everything on to the next one: the command line's observers each add
// one thing to what the walk tells (the status line, the failures' text) and derive from it.
#pragma once

#include "QuarvelEngine.h"

class CObserverRelay : public CWalkObserver {
 public:
  explicit CObserverRelay(CWalkObserver& next) : m_next(next) {}

  BOOL WantsEachFile() const override { return m_next.WantsEachFile(); }
  BOOL WantsFile(Kind kind, const CFileMeasure& measure) const override { return m_next.WantsFile(kind, measure); }
  void OnFileCounted(Kind kind, const CString& strPath, const CFileMeasure& measure) override {
    m_next.OnFileCounted(kind, strPath, measure);
  }
  void OnFileCountedAlready(Kind kind, const CString& strPath, const CFileMeasure& measure) override {
    m_next.OnFileCountedAlready(kind, strPath, measure);
  }
  BOOL WantsPassedOver() const override { return m_next.WantsPassedOver(); }
  void OnPassedOver(const CPassedOver& passed) override { m_next.OnPassedOver(passed); }
  void OnProgress(LONGLONG nFiles, LONGLONG nBytes) override { m_next.OnProgress(nFiles, nBytes); }
  void OnFailure(const CWalkFailure& failure) override { m_next.OnFailure(failure); }

 private:
  CWalkObserver& m_next;
};
