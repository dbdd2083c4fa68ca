// Sorts the lines of one file into code, comment and blank lines, by its language's rules.
#pragma once

#include "Languages.h"
#include "FileMeasure.h"

#include <cstddef>
#include <vector>

class CLineClassifier {
 public:
  // pLanguage nullptr: an extension the table does not know; its lines are blank or code.
  explicit CLineClassifier(const CLanguage* pLanguage);

  // Starts over for another file, keeping the buffer a worker has grown.
  void Reset(const CLanguage* pLanguage);

  // The file's bytes, in order, in chunks of any size: the same bytes the line count is fed.
  void Feed(const unsigned char* pData, size_t nLength);

  // The split of the nLines lines the count read (the file's amount minus one): the three parts
  // always add up to nLines.
  CLineSplit Finish(LONGLONG nLines);

 private:
  enum STATE { IN_CODE, IN_BLOCK_COMMENT, IN_STRING };

  // The bytes a state must stop at; every other byte only counts as white space or text.
  struct CByteSet {
    enum { MAX_BYTES = 14 };
    int m_nCount;
    unsigned char m_abNeedles[MAX_BYTES][16];  // each byte sixteen times, for the vector compare
    unsigned m_anBits[8];

    void Clear();
    void Add(unsigned char c);
    BOOL Has(unsigned char c) const { return (m_anBits[c >> 5] >> (c & 31)) & 1; }
  };

  // The string being read: what ends it and what it allows.
  struct CQuote {
    enum { MAX_CLOSE = 20 };
    unsigned char m_abClose[MAX_CLOSE];
    int m_nClose;
    BOOL m_bEscapes;    // a backslash takes the next character
    BOOL m_bMultiLine;  // a line end without a backslash does not end it
    BOOL m_bDoubling;   // a doubled closing quote is a quote (C# @"...")
    BOOL m_bDoc;        // a Python string that begins a statement: a docstring if nothing follows
    unsigned char m_chHole;  // '$' for ${code}, '{' for {code}, 0 for none
  };

  // A string left for the code in one of its holes, and the braces open in the code around it.
  struct CHole {
    CQuote m_quote;
    int m_nBraces;
  };
  enum { MAX_HOLES = 8 };

  void TakeText(const unsigned char* p, size_t n);
  void EndFinalLine();
  void ClassifyLines(const unsigned char* p, const unsigned char* pEnd);
  const CByteSet& StopSet() const;
  static const unsigned char* FindStop(const CByteSet& set, const unsigned char* p, const unsigned char* pEnd,
                                       const unsigned char** ppText);

  const unsigned char* TakeStop(const unsigned char* p, const unsigned char* pEnd);
  const unsigned char* TakeInCode(const unsigned char* p, const unsigned char* pEnd);
  const unsigned char* TakeInBlockComment(const unsigned char* p);
  const unsigned char* TakeInString(const unsigned char* p);
  void TakeLineFeed();
  void EndLine(const unsigned char* pNext);

  BOOL IsLineCommentAt(const unsigned char* p) const;
  const unsigned char* TryStringAt(const unsigned char* p);
  const unsigned char* TryPythonStringAt(const unsigned char* p);
  const unsigned char* TryCppRawAt(const unsigned char* p);
  const unsigned char* TryRustRawAt(const unsigned char* p);
  const unsigned char* TryCharAt(const unsigned char* p);
  const unsigned char* WordBefore(const unsigned char* p) const;
  const unsigned char* OpenString(const unsigned char* p, int nOpen, const CQuote& quote);
  void CloseString();
  void OpenHole();
  void CloseHole();

  void MarkText(const unsigned char* p);
  void MarkCode(const unsigned char* p);
  void MarkComment();
  void ResolveDocstring(BOOL bDocstring);

  const CLanguage* m_pLanguage;
  BOOL m_bPython;
  CByteSet m_setCode;
  CByteSet m_setHoleCode;
  CByteSet m_setBlock;
  CByteSet m_setString;

  // What the lines read so far hold.
  CLineSplit m_split;
  LONGLONG m_nDocLines;  // lines of a docstring still open or just closed, whose fate waits
  BOOL m_bDone;          // a 0x1A or a NUL ended the data
  std::vector<unsigned char, CAfxAllocator<unsigned char>> m_buffer;  // a line not yet ended

  // The lexer's state between bytes.
  STATE m_nState;
  int m_nCommentDepth;
  CQuote m_quote;
  CHole m_aHoles[MAX_HOLES];
  int m_nHoles;
  int m_nHoleBraces;  // braces open in the innermost hole's code
  BOOL m_bContinued;  // a backslash ends the line: the string or statement goes on

  // Python's statements: a string that starts one and ends with its line is a docstring.
  int m_nBrackets;
  BOOL m_bStatementStart;
  BOOL m_bAfterDocstring;  // a docstring has just closed: what follows on its line decides

  // The line being read. The pointers hold within one ClassifyLines call only.
  BOOL m_bLineText;  // any character but white space
  BOOL m_bLineCode;
  BOOL m_bLineDoc;   // docstring text whose fate waits
  const unsigned char* m_pLineStart;
  const unsigned char* m_pLineCode;       // the first code character of the line
  const unsigned char* m_pStatementCode;  // the first code character of the statement, on this line
};
