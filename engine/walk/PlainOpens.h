// How the one-thread walk opens the files of the rules: plainly, as no other open of its own can
// hold them meanwhile.
#pragma once

#include "rules/RuleFileOpener.h"

class CPlainOpens final : public CRuleFileOpener {
 public:
  BOOL OpenToRead(const CString& strPath, CReader& reader) override {
    CStdioFile file;
    return file.OpenToRead(strPath, heldRaises) && reader.Read(file);
  }
};
