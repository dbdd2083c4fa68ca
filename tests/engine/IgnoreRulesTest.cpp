/*
 * Checks how the rules of two ignore files combine when one lies in a subfolder of the other's
 * folder. Each row builds a parent at the top and a child linked to it, then asks the child alone.
 * The child's lines are tried first, and the parent's verdict counts only when none of them
 * matches.
 */
#include "IgnoreVerdicts.h"
#include "rules/IgnoreRules.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The rules of a subfolder's file on top of its parent's.
struct PrecedenceCase {
  const char* pszParent;
  // The folder of the child's file, relative to the top; the parent's base is always empty.
  const char* pszBase;
  const char* pszChild;
  // Relative to the top, not to pszBase, even for paths inside the subfolder.
  const char* pszPath;
  BOOL bFolder;
  CIgnoreRules::Verdict verdict;
};

void PrintTo(const PrecedenceCase& c, std::ostream* os) {
  *os << '"' << c.pszParent << "\" then " << c.pszBase << " \"" << c.pszChild << "\" on " << c.pszPath << " -> "
      << VerdictName(c.verdict);
}

class PrecedenceTest : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(PrecedenceTest, TheDeeperFileDecidesFirst) {
  const PrecedenceCase& c = GetParam();
  CIgnoreRules parent(nullptr, _T(""));
  parent.AddFileText(c.pszParent, std::strlen(c.pszParent));
  // The child is given the parent's address. Being declared first, the parent is destroyed last
  // and is still there when the child is asked.
  CIgnoreRules child(&parent, Text(c.pszBase));
  child.AddFileText(c.pszChild, std::strlen(c.pszChild));
  EXPECT_EQ(VerdictName(child.Match(Text(c.pszPath), c.bFolder)), VerdictName(c.verdict));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrecedenceTest,
    ::testing::Values(PrecedenceCase{"*.c\n", "sub/", "!*.c\n", "sub/a.c", FALSE, KEPT},
                      PrecedenceCase{"!a.c\n", "sub/", "*.c\n", "sub/a.c", FALSE, IGNORED},
                      PrecedenceCase{"*.c\n", "sub/", "!b.c\n", "sub/a.c", FALSE, IGNORED},
                      PrecedenceCase{"*.c\n", "sub/", "!*.c\n", "a.c", FALSE, IGNORED},  // a file speaks of its folder only
                      PrecedenceCase{"/x.c\n", "sub/", "", "sub/x.c", FALSE, NONE},
                      PrecedenceCase{"", "sub/", "/x.c\n", "sub/x.c", FALSE, IGNORED},  // anchored to its own folder
                      PrecedenceCase{"", "sub/", "/x.c\n", "sub/deeper/x.c", FALSE, NONE},
                      PrecedenceCase{"y/z\n", "sub/", "", "sub/y/z", FALSE, NONE},
                      PrecedenceCase{"sub/y/z\n", "sub/", "!q\n", "sub/y/z", FALSE, IGNORED},
                      PrecedenceCase{"", "a/b/", "c/**\n", "a/b/c/d", FALSE, IGNORED},
                      PrecedenceCase{"", "a/b", "c/**\n", "a/b/c/d", FALSE, IGNORED},  // a base without its '/'
                      PrecedenceCase{"", "sub/", "*\n", "sub", TRUE, NONE},
                      // A pattern of fixed parts reaches as far down as it has parts, a name's any depth.
                      PrecedenceCase{"sub/x.c\n", "sub/", "!*.c\n", "sub/x.c", FALSE, KEPT},
                      PrecedenceCase{"*.c\n", "sub/", "!/x.c\n", "sub/x.c", FALSE, KEPT},
                      PrecedenceCase{"sub/x.c\n", "sub/", "!/y.c\n", "sub/x.c", FALSE, IGNORED},
                      PrecedenceCase{"a/b/x.c\n", "a/b/", "!y.c\n", "a/b/x.c", FALSE, IGNORED},
                      PrecedenceCase{"a/x.c\n", "a/b/", "!y.c\n", "a/b/x.c", FALSE, NONE},
                      PrecedenceCase{"**/b/x.c\n", "a/b/", "!/y.c\n", "a/b/x.c", FALSE, IGNORED}));

}  // namespace
