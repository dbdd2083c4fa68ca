#include "CountOutcome.h"
#include "public/QuarvelEngine.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase {
  const char* pszOptions;
  PCXSTR pszName;
  Kind kind;
};

class NameFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(NameFilterTest, TakesTheFirstKindWhoseSuffixEndsTheName) {
  EXPECT_EQ(CKindSet(Options(GetParam().pszOptions)).Match(GetParam().pszName), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NameFilterTest,
    ::testing::Values(FilterCase{"c", _T("main.c"), KIND_C},
                      FilterCase{"c", _T(".c"), KIND_C},  // the name is nothing but the suffix
                      FilterCase{"c", _T("c"), KIND_NONE},
                      FilterCase{"c", _T("main.cpp"), KIND_NONE},
                      FilterCase{"c", _T("main.cs"), KIND_NONE},
                      FilterCase{"c", _T("MAIN.C"), KIND_NONE},
                      FilterCase{"cpp", _T("main.CPP"), KIND_NONE},
                      FilterCase{"cpp", _T("main.cpp"), KIND_CPP},
                      FilterCase{"h", _T("x.h"), KIND_H},
                      FilterCase{"java", _T("Main.java"), KIND_JAVA},
                      FilterCase{"java", _T(".java"), KIND_JAVA},
                      FilterCase{"cs", _T("Program.cs"), KIND_CS},
                      FilterCase{"py", _T("run.py"), KIND_PY},
                      FilterCase{"py", _T("py"), KIND_NONE},
                      FilterCase{"c cpp h java cs py", _T("notes.txt"), KIND_NONE},
                      FilterCase{"c all", _T("main.c"), KIND_C},
                      FilterCase{"c all", _T("notes.txt"), KIND_ALL},
                      FilterCase{"all", _T("."), KIND_ALL},
                      FilterCase{"all", _T(""), KIND_ALL},
                      FilterCase{"c", _T(""), KIND_NONE},
                      FilterCase{"sub", _T("main.c"), KIND_NONE},  // descent only, no part in the filter
                      FilterCase{"", _T("main.c"), KIND_NONE}));

// quarvel-loc's kinds are languages' extensions, and a leading dot starts none: a name must hold
// more than the suffix. The dialog's own take the name that is nothing but the suffix (above).
TEST(Kinds, WhereALeadingDotIsTheNamesANameOfTheSuffixAloneHasNoKind) {
  CKindSet kinds(Options("c all"));
  kinds.ChooseExtension(_T("rs"));
  kinds.TakeLeadingDotAsName();
  const struct {
    PCXSTR pszName;
    Kind kind;
  } cases[] = {
      {_T(".c"), KIND_ALL}, {_T("..c"), KIND_C},  {_T("a.c"), KIND_C},        {_T("c"), KIND_ALL},
      {_T(".rs"), KIND_ALL}, {_T("x.rs"), KIND_COUNT}, {_T(".x.rs"), KIND_COUNT}, {_T(""), KIND_ALL},
  };
  for (const auto& c : cases) EXPECT_EQ(kinds.Match(c.pszName), c.kind) << Narrow(c.pszName);
}

// The same table on real files: each name holds a different number of lines, so the total says
// which were counted, and how often.
struct FilterTreeCase {
  const char* pszOptions;
  LONGLONG nTotal;
};

class NameFilterTreeTest : public ::testing::TestWithParam<FilterTreeCase> {};

TEST_P(NameFilterTreeTest, CountsTheMatchingFilesOfAFolderOnce) {
  CTempTree tree;
  tree.AddFile(".c", Lines(0));           // adds 1
  tree.AddFile("c", Lines(1));            // adds 2
  tree.AddFile("main.c", Lines(3));       // adds 4
  tree.AddFile("main.cpp", Lines(7));     // adds 8
  tree.AddFile("upper.CPP", Lines(15));   // adds 16
  tree.AddFile("main.cs", Lines(31));     // adds 32
  tree.AddFile("notes.txt", Lines(63));   // adds 64
  EXPECT_EQ(WalkOutcome(Options(GetParam().pszOptions), tree.Pattern()), "total " + std::to_string(GetParam().nTotal));
}

INSTANTIATE_TEST_SUITE_P(Files, NameFilterTreeTest,
                         ::testing::Values(FilterTreeCase{"c", 1 + 4},
                                           FilterTreeCase{"cpp", 8},
                                           FilterTreeCase{"cs", 32},
                                           FilterTreeCase{"c cpp cs", 1 + 4 + 8 + 32},
                                           FilterTreeCase{"c all", 1 + 2 + 4 + 8 + 16 + 32 + 64},
                                           FilterTreeCase{"h java py", 0},
                                           FilterTreeCase{"", 0}));

}  // namespace
