// The byte counter against a plain reader that follows the text-mode rules step by step.
#include "lines/LineCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

// The reference: translate the bytes as text mode does, then read lines in 128-character pieces,
// holding every line. Slow and obvious on purpose. A read error at a byte offset (errorsAt) fails
// the read that would fetch that byte.
class ReferenceReader {
 public:
  ReferenceReader(const Bytes& bytes, std::set<size_t> errorsAt) {
    // Each character remembers whether a failed read stands before it.
    for (size_t i = 0; i < bytes.size(); ++i) {
      bool errorBefore = errorsAt.count(i) != 0;
      if (bytes[i] == 0x1A) {
        m_errorBeforeEnd = errorBefore;  // the 0x1A itself has to be read
        break;
      }
      if (bytes[i] == 0x0D && i + 1 < bytes.size() && bytes[i + 1] == 0x0A && !errorsAt.count(i + 1)) {
        m_chars.push_back({0x0A, errorBefore});
        ++i;
        continue;
      }
      m_chars.push_back({bytes[i], errorBefore});
    }
  }

  // Returns the amount, or -1 when the count ends with a read error.
  long long Amount() {
    long long amount = 1;
    for (;;) {
      int result = ReadString();
      if (result < 0) return -1;
      if (result == 0) return amount;
      ++amount;
    }
  }

 private:
  struct Char {
    unsigned char value;
    bool errorBefore;
  };

  // 1 a line, 0 the end, -1 a read error.
  int ReadString() {
    std::string line;
    for (bool first = true;; first = false) {
      std::string piece;
      bool ended = false;
      while (piece.size() < 128) {
        if (m_at < m_chars.size() && m_chars[m_at].errorBefore) {
          m_chars[m_at].errorBefore = false;  // the next read succeeds
          if (piece.empty()) return -1;
          break;  // the characters obtained end the piece
        }
        if (m_at == m_chars.size() && m_errorBeforeEnd) {
          m_errorBeforeEnd = false;
          if (piece.empty()) return -1;
          break;
        }
        if (m_at == m_chars.size()) {
          ended = true;
          break;
        }
        char c = static_cast<char>(m_chars[m_at++].value);
        piece += c;
        if (c == '\n') break;
      }
      if (piece.empty() && ended) {
        if (first) return 0;
        break;
      }
      line += piece;
      size_t nul = line.find('\0');
      if (nul != std::string::npos) line.resize(nul);
      bool more = piece.size() == 128 && piece.find('\0') == std::string::npos && piece.back() != '\n';
      if (!more) break;
    }
    size_t n = line.size();
    if (n != 0 && line.back() == '\n') line.pop_back();
    return n != 0 ? 1 : 0;
  }

  std::vector<Char> m_chars;
  bool m_errorBeforeEnd = false;
  size_t m_at = 0;
};

long long ReferenceAmount(const Bytes& bytes) { return ReferenceReader(bytes, {}).Amount(); }

// Feeds the bytes in chunks ending at the given offsets, with a failed read at each errorsAt offset.
long long CounterAmount(const Bytes& bytes, const std::vector<size_t>& cuts, const std::set<size_t>& errorsAt) {
  CLineCounter counter;
  std::set<size_t> stops(cuts.begin(), cuts.end());
  stops.insert(errorsAt.begin(), errorsAt.end());
  stops.insert(bytes.size());
  size_t from = 0;
  for (size_t to : stops) {
    if (to > bytes.size() || to < from) continue;
    if (counter.IsDone()) break;
    counter.Feed(bytes.data() + from, to - from);
    from = to;
    if (errorsAt.count(to) && !counter.IsDone() && to < bytes.size() && !counter.EndPieceOnReadError()) return -1;
  }
  return counter.Amount();
}

long long CounterAmount(const Bytes& bytes) { return CounterAmount(bytes, {}, {}); }

Bytes Repeat(unsigned char c, size_t n) { return Bytes(n, c); }
Bytes operator+(Bytes a, const Bytes& b) { a.insert(a.end(), b.begin(), b.end()); return a; }
Bytes B(std::initializer_list<int> list) {
  Bytes b;
  for (int v : list) b.push_back(static_cast<unsigned char>(v));
  return b;
}
Bytes TenLines(bool lastEnded) {
  Bytes b;
  for (int i = 0; i < 10; ++i) {
    b = b + B({'l', 'i', 'n', 'e'});
    if (i < 9 || lastEnded) b = b + B({0x0D, 0x0A});
  }
  return b;
}
Bytes WithByte(Bytes b, size_t index, unsigned char c) { b[index] = c; return b; }

// Every test runs with the widest scan this processor has and with the baseline one (the
// parameter: use the baseline).
class LineCounterScan : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    m_pfnWidest = CLineCounter::s_pfnScan;
    if (GetParam()) CLineCounter::s_pfnScan = CLineCounter::s_pfnBaselineScan;
  }
  void TearDown() override { CLineCounter::s_pfnScan = m_pfnWidest; }

 private:
  CLineCounter::SCAN_FN m_pfnWidest = nullptr;
};

// ---- The worked amounts, shared with the command-line tests (tests/data/worked-amounts.txt) ----

const char kWorkedAmounts[] =
#include "worked-amounts.inc"
    ;

struct WorkedCase {
  std::string name;
  Bytes bytes;
  long long amount;
};

Bytes ParseItems(const std::string& text, size_t& at);

// One item of a row's bytes with its copies: a hex byte, a "text" or a [group], then *N.
Bytes ParseItem(const std::string& text, size_t& at) {
  Bytes item;
  if (text[at] == '"') {
    size_t close = text.find('"', at + 1);
    item.assign(text.begin() + static_cast<std::ptrdiff_t>(at) + 1, text.begin() + static_cast<std::ptrdiff_t>(close));
    at = close + 1;
  } else if (text[at] == '[') {
    item = ParseItems(text, ++at);
    ++at;  // the ']'
  } else {
    item.push_back(static_cast<unsigned char>(std::stoi(text.substr(at, 2), nullptr, 16)));
    at += 2;
  }
  if (at < text.size() && text[at] == '*') {
    size_t nDigits = 0;
    int nCopies = std::stoi(text.substr(at + 1), &nDigits);
    at += 1 + nDigits;
    Bytes copies;
    for (int i = 0; i < nCopies; ++i) copies = copies + item;
    item = copies;
  }
  return item;
}

// Items up to the end of the text or of the group.
Bytes ParseItems(const std::string& text, size_t& at) {
  Bytes bytes;
  for (;;) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size() || text[at] == ']') return bytes;
    bytes = bytes + ParseItem(text, at);
  }
}

std::string Trimmed(const std::string& s) {
  size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::vector<WorkedCase> WorkedCases() {
  std::vector<WorkedCase> cases;
  std::istringstream rows(kWorkedAmounts);
  for (std::string row; std::getline(rows, row);) {
    if (Trimmed(row).empty() || row[0] == '#') continue;
    size_t bar1 = row.find('|'), bar2 = row.find('|', bar1 + 1);
    std::string bytes = Trimmed(row.substr(bar2 + 1));
    size_t at = 0;
    cases.push_back({Trimmed(row.substr(bar1 + 1, bar2 - bar1 - 1)), ParseItems(bytes, at), std::stoll(row.substr(0, bar1))});
  }
  return cases;
}

TEST(WorkedAmounts, TheTableReadsAsWritten) {
  std::vector<WorkedCase> cases = WorkedCases();
  ASSERT_GE(cases.size(), 30u);
  EXPECT_EQ(cases.front().name, "empty");
  EXPECT_TRUE(cases.front().bytes.empty());
  auto ten = std::find_if(cases.begin(), cases.end(), [](const WorkedCase& c) { return c.name == "ten lines, last open"; });
  ASSERT_NE(ten, cases.end());
  EXPECT_EQ(ten->bytes, TenLines(false));
  EXPECT_EQ(ten->amount, 11);
  auto nul = std::find_if(cases.begin(), cases.end(), [](const WorkedCase& c) { return c.name == "NUL 11th of 200"; });
  ASSERT_NE(nul, cases.end());
  EXPECT_EQ(nul->bytes, WithByte(Repeat(0x61, 200), 10, 0) + B({0x0A}));
}

TEST_P(LineCounterScan, WorkedAmounts) {
  for (const WorkedCase& c : WorkedCases()) {
    EXPECT_EQ(ReferenceAmount(c.bytes), c.amount) << "reference: " << c.name;
    EXPECT_EQ(CounterAmount(c.bytes), c.amount) << "counter: " << c.name;
  }
}

TEST_P(LineCounterScan, AnySplitIntoChunksGivesTheSameAmount) {
  for (const WorkedCase& c : WorkedCases()) {
    for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      EXPECT_EQ(CounterAmount(c.bytes, {cut}, {}), c.amount) << c.name << " cut at " << cut;
    }
  }
}

TEST_P(LineCounterScan, CrLfStraddlingTwoReadsIsOneLineFeed) {
  // Lines of 127 characters plus CR LF fill a piece exactly; with the pair split across two reads
  // a lone CR would make the LF start a piece of its own and move every NUL after it.
  Bytes line = Repeat(0x61, 127) + B({0x0D, 0x0A});
  Bytes bytes = line + Repeat(0x61, 10) + B({0x00}) + Repeat(0x61, 200) + B({0x0A});
  long long expected = ReferenceAmount(bytes);
  EXPECT_EQ(expected, 4);
  EXPECT_EQ(CounterAmount(bytes, {128}, {}), expected);
}

Bytes RandomBytes(std::mt19937& rng) {
  // Mostly plain text, dense in the bytes the rules care about, sized around the piece length.
  static const unsigned char alphabet[] = {0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x0A, 0x0D, 0x00, 0x1A, 0x20, 0xFF};
  std::uniform_int_distribution<int> pick(0, sizeof alphabet - 1);
  std::uniform_int_distribution<int> sizes(0, 600);
  std::uniform_int_distribution<int> rare(0, 999);
  // From dense specials to lines that often outgrow a 128-character piece.
  int keep = std::uniform_int_distribution<int>(3, 400)(rng);
  Bytes b(static_cast<size_t>(sizes(rng)));
  for (auto& c : b) {
    c = alphabet[pick(rng)];
    if (c != 0x61 && c != 0x20 && rare(rng) >= keep) c = 0x61;
  }
  return b;
}

TEST_P(LineCounterScan, AgreesWithTheReferenceOnRandomBytes) {
  std::mt19937 rng(20261221);
  for (int round = 0; round < 20000; ++round) {
    Bytes bytes = RandomBytes(rng);
    std::uniform_int_distribution<size_t> at(0, bytes.size());
    std::vector<size_t> cuts = {at(rng), at(rng), at(rng)};
    // Cut right after a CR now and then, so that pairs straddle reads.
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
      if (bytes[i] == 0x0D && round % 3 == 0) cuts.push_back(i + 1);
    ASSERT_EQ(CounterAmount(bytes, cuts, {}), ReferenceAmount(bytes)) << "round " << round;
  }
}

TEST_P(LineCounterScan, ASpecialByteAnywhereInALongRunIsTakenWhereItStands) {
  // Plain lines of 37 bytes over many of the scan's blocks, one NUL or 0x1A put at each place near
  // the start and around every 64-byte boundary after it.
  Bytes plain(20000, 0x61);
  for (size_t i = 36; i < plain.size(); i += 37) plain[i] = 0x0A;
  std::set<size_t> places;
  for (size_t at = 0; at < 300; ++at) places.insert(at);
  for (size_t at = 64; at < plain.size(); at += 64) places.insert({at - 1, at, at + 1});
  for (unsigned char special : {0x00, 0x1A}) {
    for (size_t at : places) {
      Bytes bytes = plain;
      bytes[at] = special;
      ASSERT_EQ(CounterAmount(bytes), ReferenceAmount(bytes)) << "byte " << int(special) << " at " << at;
    }
  }
  // UTF-16 text: a NUL every other byte.
  Bytes wide;
  for (size_t i = 0; i < 100000; ++i) wide.insert(wide.end(), {static_cast<unsigned char>(i % 50 == 49 ? 0x0A : 0x61), 0x00});
  EXPECT_EQ(CounterAmount(wide), ReferenceAmount(wide));
}

TEST_P(LineCounterScan, ReadErrorsEndAPieceOrTheCount) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20000; ++round) {
    Bytes bytes = RandomBytes(rng);
    std::uniform_int_distribution<size_t> at(0, bytes.size());
    std::set<size_t> errors = {at(rng)};
    if (round % 2) errors.insert(at(rng));
    ASSERT_EQ(CounterAmount(bytes, {}, errors), ReferenceReader(bytes, errors).Amount()) << "round " << round;
  }
}

TEST_P(LineCounterScan, ReadErrorCases) {
  struct Case {
    const char* name;
    Bytes bytes;
    size_t errorAt;
    long long amount;  // -1: the count ends with the error
  } cases[] = {
      {"before any byte", B({0x61, 0x0A}), 0, -1},
      {"at a line start", B({0x61, 0x0A, 0x62, 0x0A}), 2, -1},
      {"inside a line: the line ends there", B({0x61, 0x62, 0x0A}), 1, 3},
      {"at a piece boundary", Repeat(0x61, 200), 128, -1},
      {"past a piece boundary", Repeat(0x61, 200), 129, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReferenceReader(c.bytes, {c.errorAt}).Amount(), c.amount) << "reference: " << c.name;
    EXPECT_EQ(CounterAmount(c.bytes, {}, {c.errorAt}), c.amount) << "counter: " << c.name;
  }
}

TEST_P(LineCounterScan, LongRunsOfLineFeeds) {
  // Every byte a line feed: the scanner's per-byte counters fill fastest here.
  for (size_t n : {size_t(63), size_t(64 * 63), size_t(64 * 64 + 5), size_t(1 << 20)}) {
    Bytes bytes = Repeat(0x0A, n);
    EXPECT_EQ(CounterAmount(bytes), static_cast<long long>(n) + 1) << n << " line feeds";
  }
}

TEST_P(LineCounterScan, LongLinesNeedNoMemory) {
  // 64 MiB without a line break, fed through one small buffer: one line.
  CLineCounter counter;
  Bytes chunk = Repeat(0x61, 1 << 16);
  for (int i = 0; i < 1024; ++i) counter.Feed(chunk.data(), chunk.size());
  EXPECT_EQ(counter.Amount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Scans, LineCounterScan, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Baseline" : "Widest");
                         });

}  // namespace
