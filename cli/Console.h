// The program's output streams. Text leaves as UTF-8; on POSIX a name that was not UTF-8 leaves as
// the bytes it came with, so that a path printed back names the same file.
#pragma once

#include "afxstr.h"

class CConsole {
 public:
  enum Stream { STREAM_OUT, STREAM_ERR };

  // Writes the text; FALSE when the stream refused it (a closed pipe, a full disk).
  static BOOL Write(Stream stream, const CString& strText);

  // TRUE when the stream is a terminal (a console window on Windows).
  static BOOL IsTerminal(Stream stream);
};
