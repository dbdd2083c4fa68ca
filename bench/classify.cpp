// The classifier alone, on one language's files held in memory: a driver of the benchmark, not part
// of the product. usage: classify LANGUAGE FOLDER PASSES
//
// Reads every regular file of FOLDER (not its subfolders), and finds each 64 KiB chunk's text end and
// each file's lines with the engine's own line counter, as a count reads them; then classifies all the
// files once untimed (the code and the allocator warm), then PASSES times timed (a small corpus is
// passed over again, so that the time is not a few milliseconds), and prints the files, the bytes of
// one pass, the split of one pass and the seconds of the timed passes alone.
#include "lines/LineClassifier.h"
#include "lines/LineCounter.h"
#include "public/Languages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const size_t CHUNK = 65536;  // what a count reads at a time

struct LoadedFile {
  std::string bytes;
  std::vector<size_t> texts;  // each chunk's text end, as CLineCounter::Feed returned it
  LONGLONG lines = 0;         // the line counter's amount, less one: what Finish takes
};

LoadedFile Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  LoadedFile file;
  file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const unsigned char* p = reinterpret_cast<const unsigned char*>(file.bytes.data());
  CLineCounter counter;
  for (size_t off = 0; off < file.bytes.size() && !counter.IsDone(); off += CHUNK) {
    file.texts.push_back(counter.Feed(p + off, std::min(CHUNK, file.bytes.size() - off)));
  }
  file.lines = counter.Amount() - 1;
  return file;
}

CLineSplit ClassifyAll(CLineClassifier& classifier, const CLanguage* pLanguage, const std::vector<LoadedFile>& files) {
  CLineSplit sum;
  for (const LoadedFile& file : files) {
    classifier.Reset(pLanguage);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(file.bytes.data());
    for (size_t i = 0; i < file.texts.size(); ++i) {
      size_t off = i * CHUNK;
      classifier.Feed(p + off, std::min(CHUNK, file.bytes.size() - off), file.texts[i]);
    }
    sum.Add(classifier.Finish(file.lines));
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  int nPasses = argc == 4 ? std::atoi(argv[3]) : 0;
  if (nPasses < 1) {
    std::fprintf(stderr, "usage: classify LANGUAGE FOLDER PASSES\n");
    return 2;
  }
  std::string name = argv[1];
  const CLanguage* pLanguage = FindLanguageByName(CString(name.begin(), name.end()));
  if (pLanguage == nullptr) {
    std::fprintf(stderr, "classify: no language named %s\n", argv[1]);
    return 2;
  }
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
    if (entry.is_regular_file()) paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<LoadedFile> files;
  size_t nBytes = 0;
  try {
    for (const auto& path : paths) {
      files.push_back(Load(path));
      nBytes += files.back().bytes.size();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "classify: %s\n", e.what());
    return 1;
  }
  CLineClassifier classifier(pLanguage);
  ClassifyAll(classifier, pLanguage, files);
  auto start = std::chrono::steady_clock::now();
  CLineSplit split;
  for (int i = 0; i < nPasses; ++i) split = ClassifyAll(classifier, pLanguage, files);
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("files %zu bytes %zu code %lld comment %lld blank %lld seconds %.6f\n", files.size(), nBytes,
              static_cast<long long>(split.m_nCode), static_cast<long long>(split.m_nComment),
              static_cast<long long>(split.m_nBlank), elapsed.count());
  return 0;
}
