// The line classifier's vector part: the search for the bytes a lexer state stops at, and the
// bulk taking of whole lines that hold none, in one instruction set or another.
#pragma once

#include "afxtypes.h"

#include <cstddef>
#include <vector>

// The bytes a search stops at, in the forms the searches read. Built once per stop set, so every
// search step finds them ready.
struct CStopBytes {
  enum { MAX_BYTES = 24 };
  int m_nCount;
  // Each byte sixteen times, for the vector compare. Past m_nCount, up to Padded(m_nCount), rows
  // repeat the first byte: a search over a padded count finds what it finds over the true one.
  unsigned char m_abNeedles[MAX_BYTES][16];
  // For more than CStopSearch::MAX_FIXED bytes, a nibble table: byte b is a stop when
  // m_abByLow[b & 15] & m_abByHigh[b >> 4] is not zero. The high nibbles that go with the same low
  // nibbles share a bit; m_bNibbles is FALSE for fewer bytes, or more than eight such groups.
  unsigned char m_abByLow[16];
  unsigned char m_abByHigh[16];
  BOOL m_bNibbles;
  // Its stops that are word characters count only at a word's start, where the byte before is no
  // word character: a search may pass over the others, except at the byte it starts from. The
  // bytes searched then hold a stop that counts (a line's LF).
  BOOL m_bWordStarts;

  void Clear();
  // Adds c, which the set does not hold yet, when there is room (MAX_BYTES).
  void Add(unsigned char c);
  // The count the compare searches take needles in: each up to MAX_FIXED, then by fours.
  static int Padded(int nCount);

 private:
  void BuildNibbles();
};

// A search for the first stop byte in [p, pEnd), which holds one; with ppText, also for the first
// character before it that is not white space (*ppText unchanged when there is none).
typedef const unsigned char* (*FIND_FN)(const CStopBytes& stops, const unsigned char* p, const unsigned char* pEnd,
                                        const unsigned char** ppText);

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
typedef void (*PLAIN_FN)(const CStopBytes& stops, const unsigned char* p, const unsigned char* pEnd, CPlainRun& run);

// One way of searching for a set of stops: the plain search, with text, and the lines without
// stops, plain and where a stop counts only before CPlainRun::m_chPair.
struct CSearchRow {
  FIND_FN m_pfnFind;
  FIND_FN m_pfnFindText;
  PLAIN_FN m_pfnPlainLines;
  PLAIN_FN m_pfnPairLines;

  FIND_FN Find(BOOL bText) const { return bText ? m_pfnFindText : m_pfnFind; }
  PLAIN_FN PlainLines(BOOL bPair) const { return bPair ? m_pfnPairLines : m_pfnPlainLines; }
};

// One instruction set's searches. Compares keep up to MAX_FIXED needles, one row each, then a row
// for each padded count; where the processor can shuffle bytes, a set of more than MAX_FIXED
// stops that a nibble table says is searched by the table, whatever their number.
struct CStopSearch {
  enum { MAX_FIXED = 6, COMPARE_ROWS = MAX_FIXED + (CStopBytes::MAX_BYTES - 4) / 4 };
  const char* m_pszName;
  CSearchRow m_aCompare[COMPARE_ROWS];
  const CSearchRow* m_pNibbles;  // nullptr: no byte shuffle
  const CSearchRow* m_pWordNibbles;  // the same, passing over word stops inside words; nullptr: none

  const CSearchRow& For(const CStopBytes& stops) const;

  // Every search of this build that this processor runs, the widest first and the baseline last.
  static std::vector<const CStopSearch*> Runnable();

  // The widest the processor has, which a classifier takes its searches from when it builds its
  // stop sets; tests set each one of Runnable() in turn.
  static const CStopSearch* s_pSearch;
};
