// How the rules open the files they read: ignore files, git's config and the small files git
// writes. The walk that loads the rules opens them as it opens the files it counts; the rules never
// learn how.
#pragma once

#include "afxfile.h"

class CRuleFileOpener {
 public:
  // What the rules do with a file while it is open.
  class CReader {
   public:
    // FALSE: the file is taken for one that did not open.
    virtual BOOL Read(CStdioFile& file) = 0;

   protected:
    ~CReader() = default;
  };

  // Opens the file at strPath to read, with CStdioFile::OpenToRead's outcomes under heldRaises (a
  // file that someone else holds open raises: leaving its rules out would count what git ignores),
  // and hands it to reader while it is open. FALSE when it does not open, or when reader says so.
  virtual BOOL OpenToRead(const CString& strPath, CReader& reader) = 0;

 protected:
  ~CRuleFileOpener() = default;
};
