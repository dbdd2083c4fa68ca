/*
 * Feeds a file one line at a time to the line counter, then to the classifier, and reads each
 * line's class from how much the classifier's running split has grown since the last look.
 */
#include "revisions/LineClasses.h"

#include "lines/LineClassifier.h"
#include "lines/LineCounter.h"

#include <cstring>

namespace {

// Gives the lines not yet classed the classes the split took since the last look, oldest first.
void TakeSettled(const CLineSplit& before, const CLineSplit& now, CAfxVector<LineClass>& classes) {
  classes.insert(classes.end(), static_cast<size_t>(now.m_nComment - before.m_nComment), LINE_COMMENT);
  classes.insert(classes.end(), static_cast<size_t>(now.m_nCode - before.m_nCode), LINE_CODE);
  classes.insert(classes.end(), static_cast<size_t>(now.m_nBlank - before.m_nBlank), LINE_BLANK);
}

}  // namespace

void ClassifyEachLine(const CLanguage* pLanguage, const unsigned char* pData, size_t nSize,
                      CAfxVector<LineClass>& classes) {
  classes.clear();
  CLineCounter counter;
  CLineClassifier classifier(pLanguage);
  CLineSplit seen;
  size_t nAt = 0;
  while (nAt < nSize && !counter.IsDone()) {
    const void* pFeed = std::memchr(pData + nAt, '\n', nSize - nAt);
    // A line keeps its feed: "a\nb" is fed as 2 bytes, then as the 1 left, where memchr finds no
    // feed.
    size_t nLine = pFeed == nullptr ? nSize - nAt : static_cast<size_t>(static_cast<const unsigned char*>(pFeed) - pData) + 1 - nAt;
    size_t nText = counter.Feed(pData + nAt, nLine);
    classifier.Feed(pData + nAt, nLine, nText);
    nAt += nLine;
    TakeSettled(seen, classifier.Settled(), classes);
    seen = classifier.Settled();
  }
  // Lines the classifier still held open settle only in Finish, so this last growth completes the
  // classes.
  TakeSettled(seen, classifier.Finish(counter.Amount() - 1), classes);
}
