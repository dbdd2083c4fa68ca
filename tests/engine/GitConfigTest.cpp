/*
 * Feeds short config texts to CGitConfig::Read and checks the two values it leaves behind: the
 * ignore-case flag and the excludes path with its own set flag. Each row gets a fresh object, so a
 * row expecting FALSE and nullptr also pins what stands when neither key is read. The texts are in
 * memory; no config file is opened.
 */
#include "rules/GitConfig.h"
#include "CStringPrint.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// What a config file says of the two keys, as git config --get reads the same text.
struct ConfigCase {
  const char* pszText;
  BOOL bIgnoreCase;
  const char* pszExcludesFile;  // nullptr: not set
};

class GitConfigTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(GitConfigTest, ReadsTheTwoKeysAsGitDoes) {
  CGitConfig config;
  config.Read(GetParam().pszText, std::strlen(GetParam().pszText));
  EXPECT_EQ(config.m_bIgnoreCase, GetParam().bIgnoreCase) << GetParam().pszText;
  // An unset path becomes "(unset)" on both sides, so one comparison covers the flag and the
  // string, and the table's nullptr never reaches std::string.
  EXPECT_EQ(config.m_bExcludesFileSet ? Narrow(config.m_strExcludesFile) : std::string("(unset)"),
            GetParam().pszExcludesFile != nullptr ? GetParam().pszExcludesFile : "(unset)")
      << GetParam().pszText;
}

// In the escape row the config text is x\ty \" and a space: \t becomes a tab, \" a quote, and the
// unquoted space at the end is dropped.
INSTANTIATE_TEST_SUITE_P(
    Keys, GitConfigTest,
    ::testing::Values(ConfigCase{"[core]\n\tignorecase = true\n", TRUE, nullptr},
                      ConfigCase{"[Core]\nIgnoreCase\n", TRUE, nullptr},  // a key alone is true
                      ConfigCase{"[core]\nignorecase = yes\nignorecase = 0\n", FALSE, nullptr},  // the last wins
                      ConfigCase{"[core]\nignorecase = on ; a comment\n", TRUE, nullptr},
                      ConfigCase{"[core \"x\"]\nignorecase = true\n", FALSE, nullptr},  // another section
                      ConfigCase{"[core.x]\nignorecase = true\n", FALSE, nullptr},
                      ConfigCase{"[user]\nexcludesfile = a\n[core]\n", FALSE, nullptr},
                      ConfigCase{"[core] excludesFile = /a/b\n", FALSE, "/a/b"},
                      ConfigCase{"[core]\n\texcludesfile = \"~/my ignore\"  # why\n", FALSE, "~/my ignore"},
                      ConfigCase{"[core]\nexcludesfile = a\\\nb\n", FALSE, "ab"},  // a backslash joins lines
                      ConfigCase{"[core]\nexcludesfile = x\\ty \\\" \n", FALSE, "x\ty \""},
                      ConfigCase{"[core]\r\nexcludesfile = c:/x \r\n", FALSE, "c:/x"},
                      ConfigCase{"# [core]\nignorecase = true\n", FALSE, nullptr}));

}  // namespace
