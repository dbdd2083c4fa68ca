// The command line of quarvel-count: what to count, how, and how to show it.
#pragma once

#include "CommandArgs.h"

class CCountArgs : public CCommandArgs {
 public:
  CStringVector m_folders;  // in the order given
  BOOL m_bByKind = FALSE;
  BOOL m_bFiles = FALSE;
  BOOL m_bJson = FALSE;

  // TRUE when some kind of entry is chosen, so that anything can be counted at all.
  BOOL ChoosesAKind() const { return m_request.m_kinds.ChoosesAny(); }

 protected:
  CAfxVector<COption> Options() override;
  BOOL TakeOperand(const CString& strFolder) override;
  BOOL CheckComplete() override;
};

// The --help text, ending in a line break.
CString CountUsage();
