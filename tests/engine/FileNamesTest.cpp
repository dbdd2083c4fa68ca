// A file that several names reach counts once, under the first of them in path order, whatever
// order its folders list them in and whatever the jobs; and its lines count under the language
// found in it, whichever kind chose it.
#include "CountOutcome.h"
#include "public/QuarvelEngine.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The names told, as "counted PATH" and "already PATH" lines relative to the tree, in order.
class CNamesTold : public CWalkObserver {
 public:
  explicit CNamesTold(const CTempTree& tree) : m_nRoot(tree.Folder().GetLength() + 1) {}
  BOOL WantsEachFile() const override { return TRUE; }
  void OnFileCounted(Kind, const CString& strPath, const CFileMeasure& measure) override {
    if (measure.CountedLanguage() != nullptr) m_told += "counted " + Relative(strPath) + "\n";
  }
  void OnFileCountedAlready(Kind, const CString& strPath, const CFileMeasure&) override {
    m_told += "already " + Relative(strPath) + "\n";
  }
  std::string m_told;

 private:
  std::string Relative(const CString& strPath) const {
    std::string path = Narrow(strPath.Mid(m_nRoot));
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }
  const int m_nRoot;
};

CCountRequest EachFileOnce() {
  CCountRequest request(Options("all sub"));
  request.m_bSplitLines = TRUE;
  request.m_bKnownLanguagesOnly = TRUE;
  request.m_bEachFileOnce = TRUE;
  request.m_bFollowLinks = FALSE;
  return request;
}

// What a count into one result of each folder in turn told, then its sums by language
// ("C: 3 files, 6 code"), on nJobs (1: the one-thread walk).
std::string Outcome(const CTempTree& tree, const CCountRequest& request, const std::vector<std::string>& folders, int nJobs) {
  CNamesTold observer(tree);
  CCountResult result;
  for (const std::string& folder : folders) {
    if (nJobs == 1) CountTree(request, tree.Pattern(folder), result, &observer);
    else CountTreeInParallel(request, tree.Pattern(folder), nJobs, result, &observer);
  }
  std::vector<std::string> rows;
  for (const CCountSums::CLanguageEntry& entry : result.m_sums.ByLanguage()) {
    rows.push_back(Narrow(CString(entry.m_pLanguage->m_pszName)) + ": " + std::to_string(entry.m_sums.m_nFiles) +
                   " files, " + std::to_string(entry.m_sums.m_split.m_nCode) + " code");
  }
  std::sort(rows.begin(), rows.end());
  for (const std::string& row : rows) observer.m_told += row + "\n";
  return observer.m_told;
}

// The one-thread walk's outcome, after checking that every number of jobs gives the same.
std::string EveryWalkOutcome(const CTempTree& tree, const CCountRequest& request, const std::vector<std::string>& folders) {
  std::string outcome = Outcome(tree, request, folders, 1);
  for (int nJobs : {2, 3, 8}) EXPECT_EQ(Outcome(tree, request, folders, nJobs), outcome) << nJobs << " jobs";
  return outcome;
}

BOOL Holds(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

std::string FirstListed(const fs::path& folder) { return fs::directory_iterator(folder)->path().filename().string(); }

// Folders dK, each with two names of one file of K + 1 lines of C, made in turns in either order,
// some differing in case, until some folders list first the name that sorts first and others the
// other one: a file system lists in an order of its own, the order made (tmpfs), a hash of the
// names (ext4), by name whatever the case (Wine). Gives each folder's two names, the first in path
// order first.
std::vector<std::pair<std::string, std::string>> AddTwinFolders(const CTempTree& tree) {
  std::vector<std::pair<std::string, std::string>> pairs;
  BOOL bSeen[2] = {FALSE, FALSE};  // the first in path order listed second, listed first
  while (pairs.size() < 4 || (!(bSeen[0] && bSeen[1]) && pairs.size() < 64)) {
    size_t k = pairs.size();
    std::string folder = "d" + std::to_string(k) + "/";
    std::string a = "a" + std::to_string(k) + ".c", b = (k % 4 >= 2 ? "B" : "b") + std::to_string(k) + ".c";
    std::string text;
    for (size_t i = 0; i <= k; ++i) text += "int x;\n";
    tree.AddFile(folder + (k % 2 ? a : b), text);
    fs::create_hard_link(tree.Path(folder + (k % 2 ? a : b)), tree.Path(folder + (k % 2 ? b : a)));
    pairs.push_back(b < a ? std::make_pair(b, a) : std::make_pair(a, b));
    bSeen[FirstListed(tree.Path(folder)) == pairs.back().first] = TRUE;
  }
  EXPECT_TRUE(bSeen[0] && bSeen[1]) << "every folder lists first the name that sorts first";
  return pairs;
}

TEST(FileNames, OfHardLinksTheFirstNameInPathOrderCountsWhateverTheListingOrderAndTheJobs) {
  CTempTree tree;
  auto pairs = AddTwinFolders(tree);
  for (int nRun = 0; nRun < 10; ++nRun) {
    std::string outcome = EveryWalkOutcome(tree, EachFileOnce(), {""});
    size_t nCode = 0;
    for (size_t k = 0; k < pairs.size(); ++k) {
      std::string folder = "d" + std::to_string(k) + "/";
      EXPECT_TRUE(Holds(outcome, "counted " + folder + pairs[k].first)) << outcome;
      EXPECT_TRUE(Holds(outcome, "already " + folder + pairs[k].second)) << outcome;
      nCode += k + 1;
    }
    EXPECT_TRUE(Holds(outcome, "C: " + std::to_string(pairs.size()) + " files, " + std::to_string(nCode) + " code")) << outcome;
  }
}

// A later count into the same result keeps the name an earlier one counted a file under.
TEST(FileNames, PathsThatOverlapCountEachFileOnceUnderTheFirstPathThatReachesIt) {
  CTempTree tree;
  tree.AddFile("top/z/sub/a.c", "int a;\n");
  tree.AddFile("top/b.c", "int b;\nint c;\n");
  fs::create_hard_link(tree.Path("top/b.c"), tree.Path("top/z/sub/b.c"));
  CCountRequest request = EachFileOnce();
  request.m_bPathsMayOverlap = TRUE;
  EXPECT_EQ(EveryWalkOutcome(tree, request, {"top/z/sub", "top"}),
            "counted top/z/sub/a.c\ncounted top/z/sub/b.c\nalready top/b.c\nalready top/z/sub/a.c\n"
            "already top/z/sub/b.c\nC: 2 files, 3 code\n");
}

// Without the request, every name counts, as the dialog and quarvel-count count them.
TEST(FileNames, WithoutEachFileOnceEveryNameCounts) {
  CTempTree tree;
  size_t nFolders = AddTwinFolders(tree).size();
  CCountRequest request = EachFileOnce();
  request.m_bEachFileOnce = FALSE;
  std::string outcome = EveryWalkOutcome(tree, request, {""});
  EXPECT_EQ(outcome.find("already"), std::string::npos) << outcome;
  EXPECT_TRUE(Holds(outcome, "C: " + std::to_string(2 * nFolders) + " files, " + std::to_string(nFolders * (nFolders + 1)) + " code")) << outcome;
}

TEST(FileNames, LinesCountUnderTheLanguageFoundInEachFileWhicheverKindChoseIt) {
  CTempTree tree;
  tree.AddFile("a.php", "<?php\necho 1;\n");
  tree.AddFile("b.blade.php", "@if ($x)\n<p>x</p>\n@endif\n");
  tree.AddFile("a.m", "% a note\nx = 1;\n");
  tree.AddFile("c.m", "#import <Foundation/Foundation.h>\nint x;\n");
  CCountRequest request = EachFileOnce();
  request.m_kinds.ChooseExtension(_T("php"));  // a kind of its own, which takes b.blade.php too
  std::string outcome = EveryWalkOutcome(tree, request, {""});
  EXPECT_EQ(outcome.substr(outcome.find("Blade")),
            "Blade: 1 files, 3 code\nMATLAB: 1 files, 1 code\nObjective-C: 1 files, 2 code\nPHP: 1 files, 2 code\n");
}

#ifndef _WIN32
// Links followed reach a file by more names: the same rule holds for a link to a file and for the
// names below a linked folder.
TEST(FileNames, LinksFollowedCountUnderTheFirstNameInPathOrder) {
  CTempTree tree;
  AddTwinFolders(tree);
  fs::create_symlink("d1/b1.c", tree.Path("0.c"));
  fs::create_directory_symlink("d2", tree.Path("e"));
  CCountRequest request = EachFileOnce();
  request.m_bFollowLinks = TRUE;
  for (int nRun = 0; nRun < 10; ++nRun) {
    std::string outcome = EveryWalkOutcome(tree, request, {""});
    for (const char* pszLine : {"counted 0.c", "already d1/a1.c", "already d1/b1.c", "counted d2/B2.c", "already e/a2.c",
                                "already e/B2.c", "already d2/a2.c"}) {
      EXPECT_TRUE(Holds(outcome, pszLine)) << pszLine << " in\n" << outcome;
    }
  }
}
#endif

}  // namespace
