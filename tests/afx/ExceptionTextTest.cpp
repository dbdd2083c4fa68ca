// The texts each kind of failure shows, from the program's string table.
#include "CStringPrint.h"
#include "FailingAllocator.h"
#include "afxexcept.h"

#include <gtest/gtest.h>

namespace {

// The buffer starts uninitialised, so this counts on GetErrorMessage to terminate it even when
// there is no text. nMax is handed on unchecked and must not exceed the buffer's 512 characters.
CString MessageOf(const CException& e, UINT nMax = 512, BOOL* pHasText = nullptr) {
  XCHAR buffer[512];
  BOOL hasText = e.GetErrorMessage(buffer, nMax);
  if (pHasText) *pHasText = hasText;
  return CString(buffer);
}

// Hands the exception over without deleting it, so the caller decides about Delete; null when
// nothing was raised. It takes a plain function pointer, so the lambdas passed in cannot capture.
CException* Caught(void (*raise)()) {
  try {
    raise();
  } catch (CException* e) {
    return e;
  }
  return nullptr;
}

TEST(ExceptionText, EachKindShowsItsString) {
  CException* invalidArg = Caught([] { AfxThrowInvalidArgException(); });
  CException* memory = Caught([] { AfxThrowMemoryException(); });
  ASSERT_NE(invalidArg, nullptr);
  ASSERT_NE(memory, nullptr);
  EXPECT_NE(dynamic_cast<CInvalidArgException*>(invalidArg), nullptr);
  EXPECT_NE(dynamic_cast<CMemoryException*>(memory), nullptr);
  EXPECT_EQ(MessageOf(*invalidArg), CString(_T("An invalid argument was encountered.")));
  EXPECT_EQ(MessageOf(*memory), CString(_T("Out of memory.")));
}

TEST(ExceptionText, SharedKindsAreOneObjectAndSurviveDelete) {
  CException* first = Caught([] { AfxThrowMemoryException(); });
  first->Delete();
  // The second raise must give the same address with its text intact, which shows that Delete left
  // the shared object alone.
  CException* second = Caught([] { AfxThrowMemoryException(); });
  EXPECT_EQ(first, second);
  EXPECT_EQ(MessageOf(*second), CString(_T("Out of memory.")));
}

// The shared kinds are reported when memory has run out: their text must come without any.
TEST(ExceptionText, SharedKindsGiveTheirTextWithoutMemory) {
  struct {
    void (*raise)();
    PCXSTR pszText;
  } cases[] = {
      {[] { AfxThrowMemoryException(); }, _T("Out of memory.")},
      {[] { AfxThrowInvalidArgException(); }, _T("An invalid argument was encountered.")},
  };
  for (const auto& c : cases) {
    CException* e = Caught(c.raise);
    ASSERT_NE(e, nullptr);
    // On the stack, so that the test itself needs no allocation while allocations fail.
    XCHAR buffer[512];
    BOOL hasText = FALSE;
    {
      CAllocationsFail allocationsFail;
      // The allocator really fails: a string cannot grow now.
      EXPECT_THROW(CString(_T('x'), 100), CMemoryException*);
      hasText = e->GetErrorMessage(buffer, 512);
    }
    // Compared only after the block has ended, because building the CStrings needs an allocator
    // that works again.
    EXPECT_TRUE(hasText);
    EXPECT_EQ(CString(buffer), CString(c.pszText));
  }
}

TEST(ExceptionText, FileErrorNamesTheFile) {
  // The system's error number, 5 here, leaves no trace in the text; only the cause and the file
  // name shape it.
  CFileException named(CFileException::genericException, 5, _T("C:\\src\\main.c"));
  EXPECT_EQ(MessageOf(named), CString(_T("An unknown error occurred while accessing C:\\src\\main.c.")));
  CFileException unnamed(CFileException::genericException, 5, CString());
  EXPECT_EQ(MessageOf(unnamed), CString(_T("An unknown error occurred while accessing an unnamed file.")));
}

TEST(ExceptionText, KindsWithoutTextSayNothing) {
  // Starts as TRUE so that the first FALSE must have come from GetErrorMessage.
  BOOL hasText = TRUE;
  EXPECT_TRUE(MessageOf(CUserException(), 512, &hasText).IsEmpty());
  EXPECT_FALSE(hasText);
  // 99 is a cause with no string, so even a file exception can be without text.
  CFileException noSuchCause(99, 0, _T("x"));
  EXPECT_TRUE(MessageOf(noSuchCause, 512, &hasText).IsEmpty());
  EXPECT_FALSE(hasText);
}

TEST(ExceptionText, TextIsCutToTheBuffer) {
  CFileException named(CFileException::genericException, 0, _T("f"));
  // The limit counts the terminator: 11 leaves room for the 10 characters of "An unknown".
  EXPECT_EQ(MessageOf(named, 11), CString(_T("An unknown")));
}

TEST(ExceptionText, FileExceptionIsMadeForEachFailureAndFreedByDelete) {
  CException* e = nullptr;
  try {
    AfxThrowFileException(CFileException::genericException, 21, _T("a"));
  } catch (CException* caught) {
    // Kept beyond the handler: exceptions are thrown as pointers, so the object lives until
    // Delete.
    e = caught;
  }
  CFileException* file = dynamic_cast<CFileException*>(e);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->m_cause, 1);
  EXPECT_EQ(file->m_lOsError, 21);
  e->Delete();  // ASan reports a leak if this does not free it
}

}  // namespace
