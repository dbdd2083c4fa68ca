// The amount one file adds, computed from its bytes alone, exactly as a text-mode line reader with
// 128-character pieces would count its lines, but without holding any line.
#pragma once

#include "afxtypes.h"

#include <cstddef>

class CLineCounter {
 public:
  // Takes the next bytes of the file, in order; any split of the file into chunks gives the same
  // amount. Returns where the data's text ends in them, at the first NUL or 0x1A (nLength when they
  // hold none), as the scan found it; 0 once a NUL or 0x1A has come before.
  size_t Feed(const unsigned char* pData, size_t nLength);

  // A read failed. TRUE when the piece being read had characters, which then end it as the end of
  // the data would, and reading goes on; FALSE when the failure must end the count.
  BOOL EndPieceOnReadError();

  // No further bytes are wanted: a 0x1A byte or a line that begins with NUL has ended the count.
  BOOL IsDone() const { return m_bDone; }

  // One more than the lines read so far, once the data has ended.
  LONGLONG Amount();

  // Finds the first NUL or 0x1A of p[0, n) and counts the LFs before it: its position, or n.
  typedef size_t (*SCAN_FN)(const unsigned char* p, size_t n, size_t* pLineFeeds);
  // The widest scan the processor has; tests also run the baseline one that every processor has.
  static SCAN_FN s_pfnScan;
  static const SCAN_FN s_pfnBaselineScan;

 private:
  void ScanPlain(const unsigned char* p, size_t n, size_t nLineFeeds);
  size_t TakeUntilCallEnds(const unsigned char* p, size_t n);
  void TakeChar(unsigned char c);
  void TakePendingCR();

  LONGLONG m_nLines = 0;
  BOOL m_bDone = FALSE;
  BOOL m_bInCall = FALSE;      // inside a line read; else the next character starts one
  BOOL m_bPendingCR = FALSE;   // a CR ended the last chunk: its meaning waits for the next byte
  BOOL m_bNulInPiece = FALSE;  // the current piece holds a NUL, so the read ends with the piece
  unsigned m_nPieceLen = 0;    // characters taken into the current piece, 0 to 127
};
