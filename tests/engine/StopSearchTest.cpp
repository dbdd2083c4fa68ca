// The stop search on its own: every search this processor runs, for sets of stops of every size
// and shape, finds what a byte-by-byte look finds, and takes the lines the baseline takes.
#include "lines/StopSearch.h"

#include "GuardedBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct StopSetCase {
  const char* pszName;
  std::vector<unsigned char> stops;
  bool bTable;  // a nibble table holds the set: more stops than compares take, in at most eight groups
};

std::vector<unsigned char> Range(int nFirst, int nCount, int nStep) {
  std::vector<unsigned char> bytes;
  for (int i = 0; i < nCount; ++i) bytes.push_back(static_cast<unsigned char>(nFirst + i * nStep));
  return bytes;
}

// LF comes first in every set the classifier builds. Bytes below 0x80 have eight high nibbles, so
// a table holds every big set of them.
const StopSetCase STOP_SETS[] = {
    {"LineFeedAlone", {'\n'}, false},
    {"BlockClose", {'\n', '*', '/'}, false},
    {"SixOfC", {'\n', '/', '"', '\'', '#', '\\'}, false},
    {"SevenStops", {'\n', '/', '"', '\'', '#', '\\', '{'}, true},
    {"TwelveOfPython", {'\n', '#', '"', '\'', '\\', '(', ')', '[', ']', '{', '}', ':'}, true},
    {"ThirteenOfPerl", {'\n', '#', '"', '\'', '`', '$', '<', '/', 'q', 'm', 's', 't', 'y'}, true},
    {"EightGroups", {'\n', ' ' + 1, '0', 'A' + 3, 'P', 'a', 'p' + 9, 0x7F, 0xC3}, true},
    {"FifteenHighNibblesApart", Range(0x01, 15, 0x11), false},
    {"TwentyFourHighBytes", Range(0x80, 24, 5), true},
    {"TwentyFourSpread", Range(0x03, 24, 10), true},
};

class StopSearchSets : public ::testing::TestWithParam<StopSetCase> {
 protected:
  void SetUp() override {
    m_stops.Clear();
    for (unsigned char c : GetParam().stops) m_stops.Add(c);
    for (unsigned char c : GetParam().stops) m_abIsStop[c] = true;
  }

  // Random text of white space, letters and stops, whose last byte is a stop.
  std::string Text(std::mt19937& random) const {
    const std::vector<unsigned char>& stops = GetParam().stops;
    std::string text(random() % 300 + 1, ' ');
    for (char& c : text) {
      unsigned nKind = random() % 16;
      c = static_cast<char>(nKind < 5 ? " \t\r\n\v"[random() % 5] : nKind < 13 ? 'a' + random() % 26 : nKind < 14 ? random() % 256
                                                                                             : stops[random() % stops.size()]);
    }
    text.back() = static_cast<char>(stops[random() % stops.size()]);
    return text;
  }

  // The first stop at or after at, and the first text before it (nullptr: none).
  std::pair<size_t, const unsigned char*> Expected(const unsigned char* p, size_t at) const {
    const unsigned char* pText = nullptr;
    for (;; ++at) {
      if (m_abIsStop[p[at]]) return {at, pText};
      bool bWhite = p[at] == ' ' || (p[at] >= 0x09 && p[at] <= 0x0D);
      if (pText == nullptr && !bWhite) pText = p + at;
    }
  }

  CStopBytes m_stops;
  bool m_abIsStop[256] = {};
};

TEST_P(StopSearchSets, EverySearchFindsTheFirstStopAndTheTextBeforeIt) {
  std::mt19937 random(7);
  for (int nText = 0; nText < 300; ++nText) {
    std::string text = Text(random);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* pEnd = p + text.size();
    for (const CStopSearch* pSearch : CStopSearch::Runnable()) {
      SCOPED_TRACE(pSearch->m_pszName);
      const CSearchRow& row = pSearch->For(m_stops);
      for (size_t at = 0; at < text.size(); at += 1 + random() % 7) {
        std::pair<size_t, const unsigned char*> expected = Expected(p, at);
        ASSERT_EQ(row.Find(FALSE)(m_stops, p + at, pEnd, nullptr) - p, static_cast<ptrdiff_t>(expected.first)) << at;
        const unsigned char* pText = nullptr;
        ASSERT_EQ(row.Find(TRUE)(m_stops, p + at, pEnd, &pText) - p, static_cast<ptrdiff_t>(expected.first)) << at;
        ASSERT_EQ(pText, expected.second) << at;
        pText = p;  // text found before stays
        row.Find(TRUE)(m_stops, p + at, pEnd, &pText);
        ASSERT_EQ(pText, p) << at;
      }
    }
  }
}

TEST_P(StopSearchSets, EverySearchTakesTheLinesTheBaselineTakes) {
  const CSearchRow& baseline = CStopSearch::Runnable().back()->For(m_stops);
  std::mt19937 random(11);
  for (int nText = 0; nText < 300; ++nText) {
    std::string text = Text(random) + Text(random) + Text(random);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* pEnd = p + text.size();
    CPlainRun start = CPlainRun();
    start.m_nClass = static_cast<int>(random() % 3);
    start.m_nTextClass = random() % 2 ? CPlainRun::LINE_CODE : CPlainRun::LINE_COMMENT;
    start.m_chPair = GetParam().stops.back();
    for (BOOL bPair : {FALSE, TRUE}) {
      CPlainRun expected = start;
      baseline.PlainLines(bPair)(m_stops, p, pEnd, expected);
      for (const CStopSearch* pSearch : CStopSearch::Runnable()) {
        SCOPED_TRACE(pSearch->m_pszName);
        CPlainRun run = start;
        pSearch->For(m_stops).PlainLines(bPair)(m_stops, p, pEnd, run);
        EXPECT_EQ(run.m_pStop, expected.m_pStop);
        EXPECT_EQ(run.m_pLineStart, expected.m_pLineStart);
        EXPECT_EQ(run.m_pText, expected.m_pText);
        for (int nClass = 0; nClass < 3; ++nClass) EXPECT_EQ(run.m_anLines[nClass], expected.m_anLines[nClass]);
      }
    }
  }
}

// Where the set's word characters are stops only at a word's start (Perl's q, s, tr), a search may
// pass over those inside words, but over no other stop, and over none at the byte it starts from.
TEST_P(StopSearchSets, WordStopsInsideWordsArePassedOverAndNoOther) {
  m_stops.m_bWordStarts = TRUE;
  auto isWord = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  std::mt19937 random(13);
  for (int nText = 0; nText < 300; ++nText) {
    std::string text = Text(random);
    text.back() = static_cast<char>(GetParam().stops[0]);  // a stop that counts ends the text, as LF does a line
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* pEnd = p + text.size();
    for (const CStopSearch* pSearch : CStopSearch::Runnable()) {
      SCOPED_TRACE(pSearch->m_pszName);
      const CSearchRow& row = pSearch->For(m_stops);
      for (size_t at = 0; at < text.size(); at += 1 + random() % 7) {
        const unsigned char* pText = nullptr;
        size_t found = static_cast<size_t>(row.Find(TRUE)(m_stops, p + at, pEnd, &pText) - p);
        ASSERT_EQ(static_cast<size_t>(row.Find(FALSE)(m_stops, p + at, pEnd, nullptr) - p), found) << at;
        ASSERT_TRUE(m_abIsStop[p[found]]) << at;
        for (size_t i = at; i < found; ++i) {
          ASSERT_FALSE(m_abIsStop[p[i]] && (i == at || !isWord(p[i]) || !isWord(p[i - 1]))) << at << " passed " << i;
        }
        const unsigned char* pExpectedText = nullptr;
        for (size_t i = at; i < found && pExpectedText == nullptr; ++i) {
          if (!(p[i] == ' ' || (p[i] >= 0x09 && p[i] <= 0x0D))) pExpectedText = p + i;
        }
        ASSERT_EQ(pText, pExpectedText) << at;
      }
    }
  }
}

// Every search, from every byte of texts of every length up to a few steps, on bytes that end where
// a page ends: none reads past the stop that ends them, nor past the end it is given.
TEST_P(StopSearchSets, NoSearchReadsPastTheBytesItIsGiven) {
  CGuardedBytes guarded(256);
  std::mt19937 random(17);
  for (BOOL bWordStarts : {FALSE, TRUE}) {
    m_stops.m_bWordStarts = bWordStarts;
    for (size_t nSize = 1; nSize <= 200; ++nSize) {
      std::string text = Text(random);
      text.resize(nSize, 'x');
      text.back() = static_cast<char>(GetParam().stops[0]);  // a stop that counts, as LF ends a line
      const unsigned char* p = guarded.Put(text.data(), text.size());
      const unsigned char* pEnd = p + text.size();
      for (const CStopSearch* pSearch : CStopSearch::Runnable()) {
        SCOPED_TRACE(pSearch->m_pszName);
        const CSearchRow& row = pSearch->For(m_stops);
        for (size_t at = 0; at < nSize; ++at) {
          const unsigned char* pText = nullptr;
          ASSERT_LT(row.Find(FALSE)(m_stops, p + at, pEnd, nullptr), pEnd) << nSize << " from " << at;
          ASSERT_LT(row.Find(TRUE)(m_stops, p + at, pEnd, &pText), pEnd) << nSize << " from " << at;
          for (BOOL bPair : {FALSE, TRUE}) {
            CPlainRun run = CPlainRun();
            run.m_nTextClass = CPlainRun::LINE_CODE;
            run.m_chPair = GetParam().stops.back();
            row.PlainLines(bPair)(m_stops, p + at, pEnd, run);
            ASSERT_LE(run.m_pStop, pEnd) << nSize << " from " << at;
          }
        }
      }
    }
  }
}

TEST_P(StopSearchSets, ANibbleTableHoldsTheSetsItCan) { EXPECT_EQ(m_stops.m_bNibbles != FALSE, GetParam().bTable); }

INSTANTIATE_TEST_SUITE_P(Sets, StopSearchSets, ::testing::ValuesIn(STOP_SETS),
                         [](const ::testing::TestParamInfo<StopSetCase>& info) { return std::string(info.param.pszName); });

}  // namespace
