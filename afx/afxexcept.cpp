/*
 * Raises failures as pointers and turns them into text for a caller's buffer. File failures are
 * allocated one by one and freed by Delete; the other kinds are shared objects that Delete leaves
 * alone. The GetErrorMessage variants all end in AfxCopyErrorText, so a failure without text still
 * yields an empty, terminated string.
 */
#include "afxexcept.h"

#include "afxres.h"

#include <algorithm>
#include <new>

BOOL CException::GetErrorMessage(PXSTR pszError, UINT nMaxError, UINT*) const {
  AfxCopyErrorText(CString(), pszError, nMaxError);
  return FALSE;
}

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

void AfxCopyErrorText(PCXSTR pchText, int nLength, PXSTR pszError, UINT nMaxError) {
  if (pszError == nullptr || nMaxError == 0) return;
  // The zero check above keeps nMaxError - 1 from wrapping. "Out of memory." (14 characters) in a
  // buffer of 8 is cut to 7 plus the terminator.
  UINT length = std::min(static_cast<UINT>(nLength), nMaxError - 1);
  std::copy(pchText, pchText + length, pszError);
  pszError[length] = 0;
}

BOOL CFileException::GetErrorMessage(PXSTR pszError, UINT nMaxError, UINT*) const {
  CString text;
  // Cause 4 reads string 0xF1A4; a cause without a string gives empty text and FALSE.
  if (!text.LoadString(AFX_IDP_FILE_NONE + static_cast<UINT>(m_cause))) {
    AfxCopyErrorText(CString(), pszError, nMaxError);
    return FALSE;
  }
  CString name = m_strFileName;
  if (name.IsEmpty()) name.LoadString(AFX_IDS_UNNAMED_FILE);
  text.Replace(_T("%1"), name);
  AfxCopyErrorText(text, pszError, nMaxError);
  return TRUE;
}

BOOL CSimpleException::GetErrorMessage(PXSTR pszError, UINT nMaxError, UINT*) const {
  PCXSTR text = _T("");
  int length = 0;
  // The text found is not terminated, so its length must travel with it.
  BOOL found = AfxFindString(m_nResourceID, &text, &length);
  AfxCopyErrorText(text, length, pszError, nMaxError);
  return found;
}

CMemoryException::CMemoryException() : CSimpleException(AFX_IDP_OUT_OF_MEMORY) {}
CInvalidArgException::CInvalidArgException() : CSimpleException(AFX_IDP_INVALID_ARG) {}

namespace {
// Made before main runs, so that raising them never allocates.
CMemoryException g_memoryException;
CInvalidArgException g_invalidArgException;
CUserException g_userException;
}  // namespace

void AfxThrowMemoryException() { throw &g_memoryException; }
void AfxThrowInvalidArgException() { throw &g_invalidArgException; }
void AfxThrowUserException() { throw &g_userException; }

void AfxThrowFileException(int cause, LONGLONG lOsError, const CString& strFileName) {
  CFileException* e = new (std::nothrow) CFileException(cause, lOsError, strFileName);
  // Without memory for the report, the shared exception is raised instead.
  if (e == nullptr) AfxThrowMemoryException();
  throw e;
}
