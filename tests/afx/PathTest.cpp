/*
 * Checks the path functions on text and bytes. AfxFullPath must give one absolute form for the
 * many spellings of a path, and off Windows AfxPathFromNative and AfxPathToNative must carry a
 * file name from bytes to UTF-16 and back unchanged. Tables of cases feed the parameterised tests,
 * and a loop over byte combinations backs up the hand-picked names.
 */
#include "TempTree.h"
#include "afxpath.h"

#include <gtest/gtest.h>

namespace {

struct FullPathCase {
  PCXSTR pszPath;
  PCXSTR pszFull;
};

class FullPathTest : public ::testing::TestWithParam<FullPathCase> {};

// The test creates none of the folders it names, so the result has to come from the text of the
// path alone.
TEST_P(FullPathTest, ResolvesByNameAndCollapsesSeparators) {
  CString strFull;
  ASSERT_TRUE(AfxFullPath(GetParam().pszPath, strFull));
  EXPECT_EQ(Narrow(strFull), Narrow(GetParam().pszFull));
}

#ifdef _WIN32
// Forward slashes turn into backslashes, and a separator at the end is kept.
INSTANTIATE_TEST_SUITE_P(Absolute, FullPathTest,
                         ::testing::Values(FullPathCase{L"C:\\\\*.*", L"C:\\*.*"},
                                           FullPathCase{L"C:\\src\\\\*.*", L"C:\\src\\*.*"},
                                           FullPathCase{L"C:\\src\\lib\\..\\main.c", L"C:\\src\\main.c"},
                                           FullPathCase{L"C:\\src\\.\\main.c", L"C:\\src\\main.c"},
                                           FullPathCase{L"C:/src/main.c", L"C:\\src\\main.c"},
                                           FullPathCase{L"C:\\src\\", L"C:\\src\\"}));
#else
// A run of separators shrinks to one, also at the end, but "/src/lib/.." ends without any. ".." at
// the root stays at the root, and "..." is an ordinary name.
INSTANTIATE_TEST_SUITE_P(Absolute, FullPathTest,
                         ::testing::Values(FullPathCase{u"//*.*", u"/*.*"},
                                           FullPathCase{u"/src//*.*", u"/src/*.*"},
                                           FullPathCase{u"/src///lib//", u"/src/lib/"},
                                           FullPathCase{u"/src/lib/../main.c", u"/src/main.c"},
                                           FullPathCase{u"/src/./main.c", u"/src/main.c"},
                                           FullPathCase{u"/src/lib/..", u"/src"},
                                           FullPathCase{u"/..", u"/"},
                                           FullPathCase{u"/../src/...", u"/src/..."},
                                           FullPathCase{u"/", u"/"}));
#endif

TEST(FullPath, TakesARelativePathAgainstTheCurrentFolder) {
  CTempTree tree;
  tree.AddFolder("work");
  CCurrentFolder inWork(tree.Path("work"));
  CString strFull;
  // "lib" is never created: it and the ".." after it cancel out by name, which leaves main.c in
  // the current folder.
  ASSERT_TRUE(AfxFullPath(CString(_T("lib")) + AFX_PATH_SEP + _T("..") + AFX_PATH_SEP + _T("main.c"), strFull));
  EXPECT_EQ(Narrow(strFull), Narrow(tree.Folder("work/main.c")));
}

TEST(FullPath, HasNoFormForAnEmptyPath) {
  CString strFull;
  EXPECT_FALSE(AfxFullPath(CString(), strFull));
}

#ifndef _WIN32
// Names are bytes: valid UTF-8 is decoded, every other byte is kept as U+DC00 + byte.
struct NativeCase {
  std::string bytes;
  std::u16string text;
};

class NativeNameTest : public ::testing::TestWithParam<NativeCase> {};

TEST_P(NativeNameTest, DecodesAndEncodesBackToTheSameBytes) {
  const NativeCase& c = GetParam();
  CString str = AfxPathFromNative(c.bytes.data(), c.bytes.size());
  // The text is checked as well as the way back, since a wrong decoding that reverses cleanly
  // would pass the second check alone.
  EXPECT_EQ(std::u16string(str.GetString()), c.text);
  CNativePath back = AfxPathToNative(str);
  EXPECT_EQ(std::string(back.data(), back.size()), c.bytes);
}

// Strict decoding keeps the mapping reversible. Taken as UTF-8, C0 AF would become "/" and go back
// as the one byte 2F. ED B2 80 would become U+DC80, the very unit that stands for a lone byte 80,
// so its three bytes are kept as three units. In the last case the x that breaks the sequence
// stays an x.
INSTANTIATE_TEST_SUITE_P(
    Names, NativeNameTest,
    ::testing::Values(NativeCase{"main.c", u"main.c"},
                      NativeCase{"\xed\x95\x9c.c", u"\xd55c.c"},                  // a Hangul syllable
                      NativeCase{"\xf0\x9f\x98\x80", u"\xd83d\xde00"},             // beyond the BMP: a pair
                      NativeCase{"a\xff.c", u"a\xdcff.c"},                         // a byte that is never UTF-8
                      NativeCase{"\xc3", u"\xdcc3"},                               // a sequence cut short
                      NativeCase{"\xc0\xaf", u"\xdcc0\xdcaf"},                     // an overlong form
                      NativeCase{"\xed\xb2\x80", u"\xdced\xdcb2\xdc80"},           // an encoded surrogate
                      NativeCase{"\xf4\x90\x80\x80", u"\xdcf4\xdc90\xdc80\xdc80"},  // past U+10FFFF
                      NativeCase{"\xe2\x82x", u"\xdce2\xdc82x"}));

// Bytes start at 1 because a file name cannot hold a zero byte.
TEST(NativeName, EveryByteStringRoundTrips) {
  // Every pair of bytes from 1 to 255, and each behind a lead byte of every length.
  for (int first = 1; first < 256; ++first) {
    for (int second = 1; second < 256; ++second) {
      // Each lead lacks just its last byte, so the next one either completes it or breaks it: C3
      // A9 is one character, C3 41 a kept byte and an "A". In all 255 * 255 * 4 = 260,100 strings
      // are tried.
      for (const char* pszLead : {"", "\xc3", "\xe2\x82", "\xf0\x9f\x98"}) {
        std::string bytes = std::string(pszLead) + char(first) + char(second);
        CNativePath back = AfxPathToNative(AfxPathFromNative(bytes.data(), bytes.size()));
        ASSERT_EQ(std::string(back.data(), back.size()), bytes);
      }
    }
  }
}
#endif

}  // namespace
