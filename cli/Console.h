// The program's console: its output streams, the status line on stderr, and Ctrl+C, on the class
// layer's standard streams. Text leaves as UTF-8; on POSIX a name that was not UTF-8 leaves as the
// bytes it came with, so that a path printed back names the same file.
#pragma once

#include "afxmain.h"
#include "afxstr.h"

class CConsole {
 public:
  enum Stream { STREAM_OUT, STREAM_ERR };

  // Writes the text; FALSE when the stream refused it (a full disk, a closed stream), and
  // LastWriteFailure then says why.
  static BOOL Write(Stream stream, const CString& strText);
  // Why the last refused write failed, as the system words it.
  static CString LastWriteFailure();
  // A platform error code as the system words it.
  static CString ErrorText(LONGLONG lError);

  // The whole text of a file, or of standard input for "-", read as UTF-8 (on POSIX, bytes that are
  // no UTF-8 kept as names keep them); FALSE with the platform's error code in *plError.
  static BOOL ReadText(const CString& strSource, CString& strText, LONGLONG* plError);

  // TRUE when the stream is a terminal (a console window on Windows).
  static BOOL IsTerminal(Stream stream);

  // The status line on stderr, rewritten in place: cut to the terminal's width, so that it never
  // wraps onto a second row, and wiped by WipeStatus and on Ctrl+C.
  static void ShowStatus(const CString& strText);
  static void WipeStatus();

  // From here on Ctrl+C wipes the status line and ends the program with exit status 130 (on
  // POSIX by the signal itself, which shells report as 130).
  static void EndOnInterrupt();

 private:
  // The characters the status line holds now; read by the interrupt, so kept atomically.
  static int StatusLength();
  static void SetStatusLength(int nLength);
};
