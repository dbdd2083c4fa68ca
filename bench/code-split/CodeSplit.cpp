// Reads the paths on standard input, one a line, and prints for each file the split of its lines
// as the engine counts them: "code comment blank path". A stand-in for quarvel-count --code.
#include "LineClassifier.h"
#include "LineCounter.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

const CLanguage* LanguageOf(const std::string& strPath) {
  size_t nSlash = strPath.rfind('/');
  size_t nDot = strPath.rfind('.');
  if (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash)) return nullptr;
  return FindLanguage(CString(strPath.begin() + static_cast<std::ptrdiff_t>(nDot) + 1, strPath.end()));
}

}  // namespace

int main() {
  static unsigned char abBuffer[64 * 1024];
  CLineClassifier classifier(nullptr);
  std::string strPath;
  int nStatus = 0;
  while (std::getline(std::cin, strPath)) {
    std::FILE* pFile = std::fopen(strPath.c_str(), "rb");
    if (pFile == nullptr) {
      std::perror(strPath.c_str());
      nStatus = 1;
      continue;
    }
    CLineCounter counter;
    classifier.Reset(LanguageOf(strPath));
    size_t nRead;
    while (!counter.IsDone() && (nRead = std::fread(abBuffer, 1, sizeof(abBuffer), pFile)) > 0) {
      counter.Feed(abBuffer, nRead);
      classifier.Feed(abBuffer, nRead);
    }
    if (std::ferror(pFile)) {
      std::perror(strPath.c_str());
      nStatus = 1;
    }
    std::fclose(pFile);
    CLineSplit split = classifier.Finish(counter.Amount() - 1);
    std::printf("%lld %lld %lld %s\n", static_cast<long long>(split.m_nCode), static_cast<long long>(split.m_nComment),
                static_cast<long long>(split.m_nBlank), strPath.c_str());
  }
  return nStatus;
}
