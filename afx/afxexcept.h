// The CException family. Failures are thrown as pointers. They end where a window message is
// dispatched and in main of each command-line program. Below those a failure is caught only where
// it is acted on: a walk tells it where it met it and, with keep-going, goes past it; a listing
// short of handles lets one go and tries again; a worker thread hands it to the thread that raises
// it; what a parallel count can do without when memory runs out (one more worker, the record of a
// file a worker holds) it goes without; a closing destructor reports it. A catch that does not
// raise it again owns it at once, in a CExceptionPtr.
#pragma once

#include "afxstr.h"

#include <memory>

class CException {
 public:
  virtual ~CException() = default;

  // Fills pszError with the failure's text; FALSE when the kind has none.
  virtual BOOL GetErrorMessage(PXSTR pszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;

  // Ends an exception after it was handled: frees it when it was made for this one failure.
  void Delete();

 protected:
  explicit CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
  CException(const CException&) = delete;
  CException& operator=(const CException&) = delete;

 private:
  BOOL m_bAutoDelete;
};

// An exception caught and kept, to be told or raised later: the pointer owns it until it is
// raised again (throw p.release()), and Delete()s it when it goes.
struct CExceptionDelete {
  void operator()(CException* e) const { e->Delete(); }
};
typedef std::unique_ptr<CException, CExceptionDelete> CExceptionPtr;

// Copies text into a caller's buffer, cut to fit, always terminated.
void AfxCopyErrorText(PCXSTR pchText, int nLength, PXSTR pszError, UINT nMaxError);
inline void AfxCopyErrorText(const CString& text, PXSTR pszError, UINT nMaxError) {
  AfxCopyErrorText(text.GetString(), text.GetLength(), pszError, nMaxError);
}

class CFileException : public CException {
 public:
  enum { genericException = 1, tooManyOpenFiles = 4 };

  CFileException(int cause, LONGLONG lOsError, const CString& strFileName)
      : CException(TRUE), m_cause(cause), m_lOsError(lOsError), m_strFileName(strFileName) {}

  BOOL GetErrorMessage(PXSTR pszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

  int m_cause;
  LONGLONG m_lOsError;  // carried for a debugger; never shown
  CString m_strFileName;
};

// The kinds below carry nothing, so each is one object made at start and shared by every raiser,
// and its text is read where the string table holds it: reporting out of memory needs no memory.
class CSimpleException : public CException {
 public:
  BOOL GetErrorMessage(PXSTR pszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

 protected:
  explicit CSimpleException(UINT nResourceID) : CException(FALSE), m_nResourceID(nResourceID) {}

 private:
  UINT m_nResourceID;
};

class CMemoryException : public CSimpleException {
 public:
  CMemoryException();
};

class CInvalidArgException : public CSimpleException {
 public:
  CInvalidArgException();
};

// Marks a failure that the user has already been told of; it has no text.
class CUserException : public CException {
 public:
  CUserException() : CException(FALSE) {}
};

[[noreturn]] void AfxThrowFileException(int cause, LONGLONG lOsError, const CString& strFileName);
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowUserException();
