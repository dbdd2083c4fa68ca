#include "rules/Wildmatch.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

// A pattern, a path, and whether git's matcher takes the whole path, as gitignore(5) and glob(7)
// tell it and git check-ignore answers.
struct WildCase {
  const char* pszPattern;
  const char* pszText;
  BOOL bMatches;
};

// Bytes as C writes them, so that a tab or half of a UTF-8 letter shows in a failure.
std::string Shown(const char* psz) {
  std::string shown;
  for (; *psz != '\0'; ++psz) {
    unsigned char c = static_cast<unsigned char>(*psz);
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, c == '\\' || c == '"' ? "\\%c" : "\\x%02X", c);
      shown += escaped;
    }
  }
  return shown;
}

std::string Described(const WildCase& c) {
  return "\"" + Shown(c.pszPattern) + "\" " + (c.bMatches ? "matches" : "does not match") + " \"" +
         Shown(c.pszText) + "\"";
}

void PrintTo(const WildCase& c, std::ostream* os) { *os << Described(c); }

// Bytes match themselves; the whole path must be taken.
const WildCase LITERALS[] = {
    {"abc", "abc", TRUE},  {"abc", "abd", FALSE},   {"abc", "ab", FALSE}, {"ab", "abc", FALSE},
    {"a/b", "a/b", TRUE},  {"a/b", "a/b/c", FALSE}, {"*.C", "a.c", FALSE},  // case counts
    {"ABC", "abc", FALSE}, {"\xC3\xA9", "\xC3\xA9", TRUE},
};

// '*': any run of bytes, none of them '/'.
const WildCase STARS[] = {
    {"*", "abc", TRUE},        {"*", "a/b", FALSE},       {"a*", "a", TRUE},           {"*c", "abc", TRUE},
    {"a*c", "abbbc", TRUE},    {"a*c", "abcd", FALSE},    {"a*b*c", "axbyc", TRUE},    {"a*b*c", "axbyd", FALSE},
    {"*ab", "aab", TRUE},      {"a*a*a", "aaa", TRUE},    {"*a*", "bab", TRUE},        {"*b", "ab/cb", FALSE},
    {"*.c", "x.c", TRUE},      {"*.c", "d/x.c", FALSE},   {"a*", "ab/c", FALSE},       {"*/b", "a/b", TRUE},
    {"*/b", "a/x/b", FALSE},   {"a/*", "a/b", TRUE},      {"a/*", "a/b/c", FALSE},     {"*/*", "a/b", TRUE},
    {"*/*", "a/b/c", FALSE},   {"a*/b", "axy/b", TRUE},   {"a*/b", "ax/y/b", FALSE},
};

// "**" as a whole part spans folders: leading "**/", trailing "/**", "/**/" between. Anywhere
// else it is one '*'.
const WildCase DOUBLE_STARS[] = {
    {"**", "abc", TRUE},          {"**", "a/b/c", TRUE},         {"**/b", "b", TRUE},
    {"**/b", "a/b", TRUE},        {"**/b", "a/x/b", TRUE},       {"**/b", "a/xb", FALSE},
    {"**/b", "ab", FALSE},        {"**/b/c", "x/b/c", TRUE},     {"**/b/c", "x/b/y/c", FALSE},
    {"a/**", "a/b", TRUE},        {"a/**", "a/b/c", TRUE},       {"a/**", "a", FALSE},
    {"a/**", "ab/c", FALSE},      {"a/**/b", "a/b", TRUE},       {"a/**/b", "a/x/b", TRUE},
    {"a/**/b", "a/x/y/b", TRUE},  {"a/**/b", "a/xb", FALSE},     {"a/**/b", "ab/x/b", FALSE},
    {"a/**/*.c", "a/x/y.c", TRUE}, {"a/**/*.c", "a/y.c", TRUE},  {"a/***/b", "a/x/y/b", TRUE},
    {"**a", "xa", TRUE},          {"**a", "x/a", FALSE},         {"?**/b", "ax/b", TRUE},
    {"?**/b", "a/x/b", FALSE},    {"?a**", "xab", TRUE},         {"?a**", "xa/b", FALSE},
    {"a/**b", "a/xb", TRUE},      {"a/**b", "a/x/b", FALSE},     {"**\\/b", "a/b", TRUE},
};

// '?': one byte, never '/'.
const WildCase QUESTION_MARKS[] = {
    {"?", "a", TRUE},     {"?", "ab", FALSE},   {"a?c", "abc", TRUE}, {"a?c", "a/c", FALSE},
    {"??", "ab", TRUE},   {"a?", "a", FALSE},   {"?", "\xC3\xA9", FALSE},  // two bytes in UTF-8
    {"??", "\xC3\xA9", TRUE},
};

// "[...]": one byte of a set, never '/'; "[!...]" and "[^...]" one byte outside it.
const WildCase BRACKETS[] = {
    {"[abc]", "b", TRUE},    {"[abc]", "d", FALSE},   {"x[abc]y", "xay", TRUE}, {"[]]", "]", TRUE},
    {"[]a]", "a", TRUE},     {"[]a]", "]", TRUE},     {"[]a]", "b", FALSE},     {"[!]]", "]", FALSE},
    {"[!]]", "a", TRUE},     {"[^]]", "a", TRUE},     {"[-a]", "-", TRUE},      {"[a-]", "-", TRUE},
    {"[!a]", "b", TRUE},     {"[!a]", "a", FALSE},    {"[^a]", "b", TRUE},      {"[^a]", "a", FALSE},
    {"[[]", "[", TRUE},      {"[a]]", "a]", TRUE},    {"a[/]b", "a/b", FALSE},  {"a[!x]b", "a/b", FALSE},
    {"a[^x]b", "a/b", FALSE}, {"a[.-0]b", "a/b", FALSE}, {"[", "[", FALSE},    {"[ab", "[ab", FALSE},
    {"a[", "a[", FALSE},     {"*[", "a[", FALSE},
};

// "[a-z]": a byte from one end to the other, both ends in.
const WildCase RANGES[] = {
    {"[a-c]", "a", TRUE},   {"[a-c]", "c", TRUE},   {"[a-c]", "d", FALSE},   {"[a-c]", "B", FALSE},
    {"[0-9]x", "5x", TRUE}, {"[a-a]", "a", TRUE},   {"[z-a]", "m", FALSE},   {"[!a-c]", "d", TRUE},
    {"[!a-c]", "b", FALSE}, {"[a-c-e]", "-", TRUE}, {"[a-c-e]", "e", TRUE},  {"[a-c-e]", "d", FALSE},
};

// "[[:name:]]": the classes of C's ctype, for ASCII bytes alone.
const WildCase CLASSES[] = {
    {"[[:alpha:]]", "a", TRUE},     {"[[:alpha:]]", "1", FALSE},   {"[[:alpha:]]", "\xC3\xA9", FALSE},
    {"[[:digit:]]", "7", TRUE},     {"[[:digit:]]", "x", FALSE},   {"[[:alnum:]]", "Z", TRUE},
    {"[[:alnum:]]", "_", FALSE},    {"[[:upper:]]", "A", TRUE},    {"[[:upper:]]", "a", FALSE},
    {"[[:lower:]]", "a", TRUE},     {"[[:lower:]]", "A", FALSE},   {"[[:space:]]", " ", TRUE},
    {"[[:space:]]", "\t", TRUE},    {"[[:space:]]", "x", FALSE},   {"[[:blank:]]", "\t", TRUE},
    {"[[:blank:]]", "\n", FALSE},   {"[[:punct:]]", "!", TRUE},    {"[[:punct:]]", "a", FALSE},
    {"[[:xdigit:]]", "f", TRUE},    {"[[:xdigit:]]", "g", FALSE},  {"[[:cntrl:]]", "\x01", TRUE},
    {"[[:cntrl:]]", "a", FALSE},    {"[[:print:]]", " ", TRUE},    {"[[:print:]]", "\x01", FALSE},
    {"[[:graph:]]", " ", FALSE},    {"[[:graph:]]", "~", TRUE},    {"[![:digit:]]", "a", TRUE},
    {"[![:digit:]]", "1", FALSE},   {"[[:digit:]a]", "a", TRUE},   {"[[:digit:][:upper:]]", "B", TRUE},
    {"[[:bogus:]]", "a", FALSE},    {"[[:digit:]", "1", FALSE},    {"[[:digit]]", "d]", TRUE},
    {"[[:digit]]", "1", FALSE},
};

// '\\' takes the next byte as itself, in a bracket too.
const WildCase ESCAPES[] = {
    {"\\*", "*", TRUE},     {"\\*", "a", FALSE},      {"\\?", "?", TRUE},     {"\\?", "a", FALSE},
    {"\\[a]", "[a]", TRUE}, {"\\[a]", "a", FALSE},    {"\\a", "a", TRUE},     {"\\\\", "\\", TRUE},
    {"a\\/b", "a/b", TRUE}, {"[\\]]", "]", TRUE},     {"[a\\-c]", "-", TRUE}, {"[a\\-c]", "b", FALSE},
    {"[\\!a]", "!", TRUE},  {"*\\*", "a*", TRUE},     {"*\\*", "a", FALSE},
};

// Folded, as under core.ignoreCase: the text's letters are taken in lower case, and so are the
// pattern's plain letters; a range or [:upper:] takes a letter in either case. A bracket's single
// member and an escaped letter are compared as written, so an upper-case one matches nothing.
const WildCase FOLDED[] = {
    {"*.C", "a.c", TRUE},         {"ABC", "abc", TRUE},        {"abc", "ABC", TRUE},   {"*B", "ab", TRUE},
    {"[a-c]", "B", TRUE},         {"[A-C]", "b", TRUE},        {"[A-C]", "B", TRUE},   {"[[:upper:]]", "a", TRUE},
    {"[[:lower:]]", "A", TRUE},   {"[!a]", "A", FALSE},        {"[b]", "B", TRUE},     {"[B]", "b", FALSE},
    {"[B]", "B", FALSE},          {"\\a", "A", TRUE},          {"\\A", "A", FALSE},
    {"\xC3\xA9", "\xC3\x89", FALSE},  // letters beyond ASCII keep their case
};

class WildmatchTest : public ::testing::TestWithParam<WildCase> {};

TEST_P(WildmatchTest, MatchesAsGitDoes) {
  EXPECT_EQ(Wildmatch(GetParam().pszPattern, GetParam().pszText), GetParam().bMatches);
}

INSTANTIATE_TEST_SUITE_P(Literals, WildmatchTest, ::testing::ValuesIn(LITERALS));
INSTANTIATE_TEST_SUITE_P(Stars, WildmatchTest, ::testing::ValuesIn(STARS));
INSTANTIATE_TEST_SUITE_P(DoubleStars, WildmatchTest, ::testing::ValuesIn(DOUBLE_STARS));
INSTANTIATE_TEST_SUITE_P(QuestionMarks, WildmatchTest, ::testing::ValuesIn(QUESTION_MARKS));
INSTANTIATE_TEST_SUITE_P(Brackets, WildmatchTest, ::testing::ValuesIn(BRACKETS));
INSTANTIATE_TEST_SUITE_P(Ranges, WildmatchTest, ::testing::ValuesIn(RANGES));
INSTANTIATE_TEST_SUITE_P(Classes, WildmatchTest, ::testing::ValuesIn(CLASSES));
INSTANTIATE_TEST_SUITE_P(Escapes, WildmatchTest, ::testing::ValuesIn(ESCAPES));

class FoldedWildmatchTest : public ::testing::TestWithParam<WildCase> {};

TEST_P(FoldedWildmatchTest, MatchesAsGitDoesUnderIgnoreCase) {
  EXPECT_EQ(Wildmatch(GetParam().pszPattern, GetParam().pszText, TRUE), GetParam().bMatches);
}

INSTANTIATE_TEST_SUITE_P(Folded, FoldedWildmatchTest, ::testing::ValuesIn(FOLDED));

#ifndef _WIN32

template <size_t N>
void Append(std::vector<WildCase>& cases, const WildCase (&table)[N]) {
  cases.insert(cases.end(), table, table + N);
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A command's output, run in the tree by a git that reads no configuration but the tree's own.
std::string RunGit(const CTempTree& tree, const std::string& strArguments, std::initializer_list<int> okStatuses) {
  std::string command = "cd " + ShellQuoted(tree.Path().string()) +
                        " && GIT_DIR=.git GIT_WORK_TREE=. GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null"
                        " git -c core.excludesFile=no-such-file " + strArguments;
  FILE* pPipe = ::popen(command.c_str(), "r");
  if (pPipe == nullptr) throw std::runtime_error("could not start: " + command);
  std::string output;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pPipe)) > 0;) output.append(buf, n);
  int nStatus = ::pclose(pPipe);
  int nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
  for (int nOk : okStatuses) {
    if (nExit == nOk) return output;
  }
  throw std::runtime_error(command + " ended with " + std::to_string(nExit) + ": " + output);
}

// Whether a .gitignore line asks git's matcher just this. git compares a pattern's bytes before its
// first wildcard apart and matches the rest on its own, so a "**" right after them would count as
// a whole part there; a line drops its trailing spaces, and a trailing '/' means folders only.
BOOL GitReadsAsWritten(const WildCase& c) {
  std::string pattern = c.pszPattern;
  size_t nLiteral = pattern.find_first_of("*?[\\");
  BOOL bStarsAfterLiteral = nLiteral != std::string::npos && nLiteral > 0 && pattern[nLiteral - 1] != '/' &&
                            pattern.compare(nLiteral, 2, "**") == 0;
  return !bStarsAfterLiteral && !pattern.empty() && pattern[0] != '/' && pattern.back() != ' ' && pattern.back() != '/';
}

// What git check-ignore says of each case, all in one call: each case has a folder of its own
// holding its path as a real file, and a .gitignore there with its pattern anchored to the folder.
// "!*/" keeps the folders on the way to the file out of the answer, since git ignores whatever is
// inside an ignored folder.
std::vector<BOOL> GitAnswers(const std::vector<WildCase>& cases, BOOL bFold) {
  CTempTree tree;
  RunGit(tree, "init -q", {0});
  std::string paths;
  for (size_t i = 0; i < cases.size(); ++i) {
    std::string folder = "c" + std::to_string(i);
    CTempTree::WriteFile(tree.Path() / folder / ".gitignore", std::string("/") + cases[i].pszPattern + "\n!*/\n");
    CTempTree::WriteFile(tree.Path() / folder / cases[i].pszText, "");
    paths += folder + "/" + cases[i].pszText + '\0';
  }
  CTempTree::WriteFile(tree.Path() / ".git" / "paths", paths);
  std::string output = RunGit(tree, std::string(bFold ? "-c core.ignoreCase=true" : "-c core.ignoreCase=false") +
                                        " check-ignore --no-index --stdin -z --verbose --non-matching < .git/paths",
                              {0, 1});
  // Each answer is four fields, each ended by a NUL: source, line, pattern and path.
  std::map<std::string, BOOL> matched;
  std::istringstream fields(output);
  std::string source, line, pattern, path;
  while (std::getline(fields, source, '\0') && std::getline(fields, line, '\0') && std::getline(fields, pattern, '\0') &&
         std::getline(fields, path, '\0'))
    matched[path] = !pattern.empty() && pattern[0] != '!';
  std::vector<BOOL> answers;
  for (size_t i = 0; i < cases.size(); ++i) {
    auto found = matched.find("c" + std::to_string(i) + "/" + cases[i].pszText);
    if (found == matched.end()) throw std::runtime_error("git gave no answer for " + Described(cases[i]));
    answers.push_back(found->second);
  }
  return answers;
}

// The cases git cannot be asked as written, and those where git answers otherwise, one to a line.
std::string Disagreements(const std::vector<WildCase>& cases, BOOL bFold) {
  std::string text;
  std::vector<WildCase> asked;
  for (const WildCase& c : cases) {
    if (GitReadsAsWritten(c)) asked.push_back(c);
    else text += Described(c) + ": no .gitignore line says it\n";
  }
  std::vector<BOOL> answers = GitAnswers(asked, bFold);
  for (size_t i = 0; i < asked.size(); ++i) {
    if (answers[i] != asked[i].bMatches) text += Described(asked[i]) + ": git says otherwise\n";
  }
  return text;
}

TEST(WildmatchGitTest, GitGivesEveryAnswerOfTheTables) {
  std::vector<WildCase> cases;
  Append(cases, LITERALS);
  Append(cases, STARS);
  Append(cases, DOUBLE_STARS);
  Append(cases, QUESTION_MARKS);
  Append(cases, BRACKETS);
  Append(cases, RANGES);
  Append(cases, CLASSES);
  Append(cases, ESCAPES);
  std::vector<WildCase> folded;
  Append(folded, FOLDED);
  EXPECT_EQ(Disagreements(cases, FALSE), "");
  EXPECT_EQ(Disagreements(folded, TRUE), "");
}

#endif

}  // namespace
