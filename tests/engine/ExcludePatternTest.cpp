/*
 * Checks, table by table, how an exclude pattern is parsed, refused and matched. One table goes
 * through ParseExcludePattern and, where a pattern is made, on to its Matches; the other goes
 * through ExcludeNamesFolderPath, and a last plain test covers IsPathPattern. Rows differ by
 * platform because a backslash separates folders on Windows and escapes the next character
 * elsewhere. No test leaves state for another, so their order is free.
 */
#include "IgnoreVerdicts.h"
#include "rules/ExcludePattern.h"
#include "rules/PathPattern.h"

#include <gtest/gtest.h>

namespace {

// When pszMistake is set the test reads neither pszPath nor the two flags, yet such rows still
// give "" and not nullptr, because PrintTo streams pszPath for every row.
struct ExcludeCase {
  const char* pszExclude;
  const char* pszMistake;  // a word of the reason it could never match; nullptr when it can
  const char* pszPath;     // when it can: a path below the folder counted, and whether it matches
  BOOL bFolder;
  BOOL bMatches;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExcludeCase; without it a failing row would be shown as raw bytes.
void PrintTo(const ExcludeCase& c, std::ostream* os) { *os << '"' << c.pszExclude << "\" on " << c.pszPath; }

class ExcludePatternTest : public ::testing::TestWithParam<ExcludeCase> {};

TEST_P(ExcludePatternTest, MakesAPatternOrSaysWhyItCannotMatch) {
  const ExcludeCase& c = GetParam();
  CPathPattern pattern;
  CString strMistake;
  BOOL bMade = ParseExcludePattern(Text(c.pszExclude), pattern, strMistake);
  if (c.pszMistake == nullptr) {
    // ASSERT leaves the test here, so Matches never runs on a pattern that was not made.
    ASSERT_TRUE(bMade) << Narrow(strMistake);
    EXPECT_EQ(pattern.Matches(Text(c.pszPath), c.bFolder), c.bMatches);
  } else {
    ASSERT_FALSE(bMade);
    // Only a fragment is sought, so the rest of the message may be reworded; "./a/" also looks for
    // "..", so the reason given for a single dot must contain it too.
    EXPECT_NE(Narrow(strMistake).find(c.pszMistake), std::string::npos) << Narrow(strMistake);
  }
}

// "engine/Parallel*" is tied to the folder counted, so "x/engine/ParallelWalk.cpp" does not match,
// while "docs/", whose only separator is the last character, matches the folder "src/docs" at
// depth but no file. ".." is refused only as a whole component: "a/..b/" is a good pattern.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExcludePatternTest,
    ::testing::Values(ExcludeCase{"engine/Parallel*", nullptr, "engine/ParallelWalk.cpp", FALSE, TRUE},
                      ExcludeCase{"engine/Parallel*", nullptr, "x/engine/ParallelWalk.cpp", FALSE, FALSE},
                      ExcludeCase{"tests/engine", nullptr, "tests/engine", TRUE, TRUE},
                      ExcludeCase{"/build", nullptr, "build", TRUE, TRUE},
                      ExcludeCase{"/build", nullptr, "src/build", TRUE, FALSE},
                      ExcludeCase{"docs/", nullptr, "src/docs", TRUE, TRUE},
                      ExcludeCase{"docs/", nullptr, "docs", FALSE, FALSE},
                      ExcludeCase{"**/gen/*.c", nullptr, "a/gen/x.c", FALSE, TRUE},
                      ExcludeCase{"../x", "..", "", FALSE, FALSE},
                      ExcludeCase{"a/../b", "..", "", FALSE, FALSE},
                      ExcludeCase{"./a/", "..", "", FALSE, FALSE},
                      ExcludeCase{"a/..", "..", "", FALSE, FALSE},
                      ExcludeCase{"a/..b/", nullptr, "a/..b", TRUE, TRUE},
                      ExcludeCase{"#x/y", "comment", "", FALSE, FALSE},
#ifdef _WIN32
                      ExcludeCase{"engine\\Parallel*", nullptr, "engine/ParallelWalk.cpp", FALSE, TRUE},
                      ExcludeCase{"\\build", nullptr, "src/build", TRUE, FALSE},
                      ExcludeCase{"C:\\x", "absolute", "", FALSE, FALSE},
                      ExcludeCase{"c:x/y", "absolute", "", FALSE, FALSE},
                      ExcludeCase{"\\\\server\\share", "absolute", "", FALSE, FALSE},
                      ExcludeCase{"a\\..\\b", "..", "", FALSE, FALSE}
#else
                      // Outside Windows '\\' escapes, as in a .gitignore.
                      ExcludeCase{"a\\*/b", nullptr, "a*/b", FALSE, TRUE},
                      ExcludeCase{"a\\*/b", nullptr, "ax/b", FALSE, FALSE}
#endif
                      ));

struct FolderPathCase {
  const char* pszExclude;
  const char* pszFolder;
  BOOL bNamesFolder;
};

class ExcludeFolderPathTest : public ::testing::TestWithParam<FolderPathCase> {};

TEST_P(ExcludeFolderPathTest, TellsAPatternThatSpellsTheFolderItself) {
  // FolderPathCase has no PrintTo, so the message itself names the pattern and the folder.
  EXPECT_EQ(ExcludeNamesFolderPath(Text(GetParam().pszExclude), Text(GetParam().pszFolder)), GetParam().bNamesFolder)
      << GetParam().pszExclude << " counting " << GetParam().pszFolder;
}

// The folder must match by whole components: "/home/me/srcx/build" does not lie under
// "/home/me/src". A separator ending the folder changes nothing, and on Windows the drive may be
// left out and case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Folders, ExcludeFolderPathTest,
    ::testing::Values(
#ifdef _WIN32
        FolderPathCase{"C:\\src\\build", "C:\\src", TRUE},
        FolderPathCase{"\\src\\build", "C:\\src", TRUE},
        FolderPathCase{"/SRC/build", "C:\\src\\", TRUE},
        FolderPathCase{"\\srcx\\build", "C:\\src", FALSE},
        FolderPathCase{"\\build", "C:\\", FALSE},
        FolderPathCase{"src\\build", "C:\\src", FALSE}
#else
        FolderPathCase{"/home/me/src/build", "/home/me/src", TRUE},
        FolderPathCase{"/home/me/src", "/home/me/src", TRUE},
        FolderPathCase{"/home/me/src/build", "/home/me/src/", TRUE},
        FolderPathCase{"/home/me/srcx/build", "/home/me/src", FALSE},
        FolderPathCase{"/HOME/me/src/build", "/home/me/src", FALSE},
        FolderPathCase{"/build", "/home/me/src", FALSE},
        FolderPathCase{"home/me/src/build", "/home/me/src", FALSE},
        FolderPathCase{"/build", "/", FALSE}  // at the root both readings agree
#endif
        ));

TEST(PathPatternKindTest, ASeparatorAnywhereMakesAPath) {
  EXPECT_TRUE(IsPathPattern(_T("docs/")));
  EXPECT_TRUE(IsPathPattern(_T("/build")));
  EXPECT_TRUE(IsPathPattern(_T("engine/Parallel*")));
  EXPECT_FALSE(IsPathPattern(_T("*.c")));
#ifdef _WIN32
  EXPECT_TRUE(IsPathPattern(_T("engine\\Parallel*")));
#else
  EXPECT_FALSE(IsPathPattern(_T("a\\*b")));  // an escape there
#endif
}

}  // namespace
