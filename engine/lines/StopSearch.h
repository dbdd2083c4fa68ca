// The line classifier's vector part: the search for the bytes a lexer state stops at, and the
// bulk taking of whole lines that hold none, in one instruction set or another.
#pragma once

#include "afxtypes.h"

#include <cstddef>

// A search for the first of nNeedles bytes, each sixteen times, in [p, pEnd), which holds one; with
// ppText, also for the first character before it that is not white space (*ppText unchanged when
// there is none).
typedef const unsigned char* (*FIND_FN)(const unsigned char (*pNeedles)[16], int nNeedles, const unsigned char* p,
                                        const unsigned char* pEnd, const unsigned char** ppText);

// A run of whole lines taken in bulk. In: the class of the line it starts in and the class text
// gives a line, and the byte that must follow a stop (0: none). Out: the lines it ended by class,
// where the line it stopped in began (nullptr: it ended none), that line's first text (nullptr:
// none), and where it stopped.
struct CPlainRun {
  enum { LINE_BLANK, LINE_COMMENT, LINE_CODE };  // the classes of a line, as m_anLines counts them
  int m_nClass;
  int m_nTextClass;
  unsigned char m_chPair;
  LONGLONG m_anLines[3];
  const unsigned char* m_pLineStart;
  const unsigned char* m_pText;
  const unsigned char* m_pStop;
};

// Whole lines from p on, up to the first stop other than LF or to where fewer than 64 bytes are
// left. A line with text is of m_nTextClass unless its start made it code already; a line without
// text keeps the class the line p is in had, or is blank.
typedef void (*PLAIN_FN)(const unsigned char (*pNeedles)[16], int nNeedles, const unsigned char* p,
                         const unsigned char* pEnd, CPlainRun& run);

// One instruction set's searches, by the number of needles. Up to MAX_FIXED needles stay in
// registers; row 0 takes any number, loaded at each step.
struct CStopSearch {
  enum { MAX_FIXED = 6 };
  FIND_FN m_apfnFind[MAX_FIXED + 1];
  FIND_FN m_apfnFindText[MAX_FIXED + 1];
  PLAIN_FN m_apfnPlainLines[MAX_FIXED + 1];
  PLAIN_FN m_apfnPairLines[MAX_FIXED + 1];  // a stop counts only where CPlainRun::m_chPair follows it

  FIND_FN Find(int nNeedles, BOOL bText) const { return (bText ? m_apfnFindText : m_apfnFind)[Row(nNeedles)]; }
  PLAIN_FN PlainLines(int nNeedles, BOOL bPair) const {
    return (bPair ? m_apfnPairLines : m_apfnPlainLines)[Row(nNeedles)];
  }
  static int Row(int nNeedles) { return nNeedles <= MAX_FIXED ? nNeedles : 0; }

  // The widest the processor has, which a classifier takes its searches from when it builds its
  // stop sets; tests also run the baseline one that every processor has.
  static const CStopSearch* s_pSearch;
  static const CStopSearch* const s_pBaseline;
};
