// What a path names, on a real tree: a folder, a file, nothing, and on POSIX links.
#include "TempTree.h"
#include "afxpathkind.h"

#include <gtest/gtest.h>

namespace {

struct PathKindCase {
  const char* pszRelative;  // in the tree, with '/'; empty for the tree itself
  AFX_PATH_KIND kind;
};

class PathKindTest : public ::testing::TestWithParam<PathKindCase> {};

TEST_P(PathKindTest, TellsWhatIsThere) {
  CTempTree tree;
  tree.AddFile("a.c", "int a;\n");
  tree.AddFolder("sub");
#ifndef _WIN32
  fs::create_directory_symlink(tree.Path("sub"), tree.Path("to-sub"));
  fs::create_symlink(tree.Path("a.c"), tree.Path("to-a.c"));
  fs::create_symlink(tree.Path("gone"), tree.Path("to-gone"));
  fs::create_symlink(tree.Path("loop"), tree.Path("loop"));
#endif
  EXPECT_EQ(AfxGetPathKind(tree.Folder(GetParam().pszRelative)), GetParam().kind) << GetParam().pszRelative;
}

INSTANTIATE_TEST_SUITE_P(Entries, PathKindTest,
                         ::testing::Values(PathKindCase{"", AFX_PATH_FOLDER}, PathKindCase{"sub", AFX_PATH_FOLDER},
                                           PathKindCase{"a.c", AFX_PATH_OTHER},
                                           PathKindCase{"missing", AFX_PATH_NOTHING},
                                           PathKindCase{"missing/deeper", AFX_PATH_NOTHING},
                                           // A file on the way is no folder to look in.
                                           PathKindCase{"a.c/under", AFX_PATH_NOTHING}));

#ifndef _WIN32
// Links are followed; one that leads round to itself cannot be, and the system says no more.
INSTANTIATE_TEST_SUITE_P(Links, PathKindTest,
                         ::testing::Values(PathKindCase{"to-sub", AFX_PATH_FOLDER},
                                           PathKindCase{"to-a.c", AFX_PATH_OTHER},
                                           PathKindCase{"to-gone", AFX_PATH_NOTHING},
                                           PathKindCase{"loop", AFX_PATH_UNKNOWN}));
#endif

}  // namespace
