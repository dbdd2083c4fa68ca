/*
 * Checks that a folder name is matched whole, with letter case ignored only on Windows.
 */
#include "afxgitpath.h"

#include <gtest/gtest.h>

namespace {

TEST(GitFolderNameTest, OnlyGitsOwnFolder) {
  EXPECT_TRUE(AfxIsGitFolderName(_T(".git")));
  // Starting with .git is not enough.
  EXPECT_FALSE(AfxIsGitFolderName(_T(".gitignore")));
  EXPECT_FALSE(AfxIsGitFolderName(_T("git")));
#ifdef _WIN32
  EXPECT_TRUE(AfxIsGitFolderName(_T(".GIT")));  // one name there, whatever its case
#else
  // Here .GIT can be another folder beside .git.
  EXPECT_FALSE(AfxIsGitFolderName(_T(".GIT")));
#endif
}

}  // namespace
