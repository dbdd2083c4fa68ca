// A whole text read in one go from a real file, and the words of the error when it cannot be.
#include "TempTree.h"
#include "afxerror.h"
#include "afxreadtext.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// A text longer than one read, with a character of three bytes (U+D55C) across the first read's
// end at 64 KiB: it must come back whole, not as two broken halves.
TEST(ReadTextFile, ReadsTheWholeFileAsUtf8) {
  CTempTree tree;
  std::string bytes(64 * 1024 - 1, 'x');
  bytes += "\xED\x95\x9C";
  bytes += std::string(100 * 1024, 'y');
  tree.AddFile("list.txt", bytes);
  CString strText;
  LONGLONG lError = 0;
  ASSERT_TRUE(AfxReadTextFile(tree.Folder("list.txt"), strText, &lError));
  CString strExpected = CString(_T('x'), 64 * 1024 - 1) + CString(static_cast<XCHAR>(0xD55C), 1) +
                        CString(_T('y'), 100 * 1024);
  EXPECT_TRUE(strText == strExpected) << strText.GetLength() << " units read";
}

TEST(ReadTextFile, ReadsAnEmptyFileAsNoText) {
  CTempTree tree;
  tree.AddFile("empty.txt", "");
  CString strText(_T("before"));
  LONGLONG lError = 0;
  ASSERT_TRUE(AfxReadTextFile(tree.Folder("empty.txt"), strText, &lError));
  EXPECT_TRUE(strText.IsEmpty());
}

#ifndef _WIN32
// A list of names holds names as the system has them: bytes that are no UTF-8 stay those bytes.
TEST(ReadTextFile, KeepsBytesThatAreNoUtf8AsANameKeepsThem) {
  CTempTree tree;
  const std::string bytes = "caf\xE9.c\n";
  tree.AddFile("list.txt", bytes);
  CString strText;
  LONGLONG lError = 0;
  ASSERT_TRUE(AfxReadTextFile(tree.Folder("list.txt"), strText, &lError));
  CNativePath back = AfxPathToNative(strText);
  EXPECT_EQ(std::string(back.data(), back.size()), bytes);
}
#endif

// The refusal carries the system's code, and its words are one line, as a message quotes them.
TEST(ReadTextFile, RefusesAMissingFileWithTheSystemsReason) {
  CTempTree tree;
  CString strText;
  LONGLONG lError = 0;
  ASSERT_FALSE(AfxReadTextFile(tree.Folder("missing.txt"), strText, &lError));
#ifdef _WIN32
  EXPECT_EQ(lError, ERROR_FILE_NOT_FOUND);
#else
  EXPECT_EQ(lError, ENOENT);
#endif
  CString strReason = AfxErrorText(lError);
  EXPECT_FALSE(strReason.IsEmpty());
  EXPECT_LT(strReason.Find(_T('\r')), 0) << Narrow(strReason);
  EXPECT_LT(strReason.Find(_T('\n')), 0) << Narrow(strReason);
}

}  // namespace
