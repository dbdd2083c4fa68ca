// Sorts the lines of one file into code, comment and blank lines, by its language's syntax.
#pragma once

#include "lines/Syntax.h"
#include "public/Languages.h"
#include "public/FileMeasure.h"
#include "lines/StopSearch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CLineClassifier {
 public:
  // pLanguage nullptr: a language the table does not know; its lines are blank or code.
  explicit CLineClassifier(const CLanguage* pLanguage);

  // Starts over for another file, keeping the buffer a worker has grown.
  void Reset(const CLanguage* pLanguage);

  // The file's bytes, in order, in chunks of any size: the same bytes the line count is fed, with
  // where the data ends in them (nText), as CLineCounter::Feed returns it.
  void Feed(const unsigned char* pData, size_t nLength, size_t nText);

  // The split of the nLines lines the count read (the file's amount minus one): the three parts
  // always add up to nLines.
  CLineSplit Finish(LONGLONG nLines);

  // The lines classed so far, before Finish: those of a docstring whose fate waits are not yet
  // among them.
  const CLineSplit& Settled() const { return m_split; }

  // A line not yet ended that grows past this many bytes is read in parts, where its syntax allows,
  // so that memory does not grow with it. A seam: the tests set it low to read every line so.
  static size_t s_nLongLine;

 private:
  enum STATE {
    IN_CODE,
    IN_BLOCK_COMMENT,
    IN_STRING,
    IN_HEREDOC,   // lines up to a terminator line, read as text
    IN_DOC,       // a doc block: comment lines up to a terminator line
    IN_DATA,      // after an end marker: text, to the end
  };

  // The bytes a state must stop at; every other byte only counts as white space or text.
  struct CByteSet : CStopBytes {
    unsigned m_anBits[8];
    FIND_FN m_pfnFind;      // the search for m_nCount needles
    FIND_FN m_pfnFindText;  // the same, looking for text too
    PLAIN_FN m_pfnPlainLines;  // lines without these bytes, 64 bytes a step

    void Clear();
    void Add(unsigned char c);
    // Its word characters are stops only at a word's start: a search may pass over them in words.
    void PassWordStops();
    BOOL Has(unsigned char c) const { return (m_anBits[c >> 5] >> (c & 31)) & 1; }

   private:
    void TakeSearch();
  };

  // The string being read: what ends it and what it allows.
  struct CQuote {
    enum { MAX_CLOSE = 20 };
    unsigned char m_abClose[MAX_CLOSE];
    int m_nClose;
    unsigned char m_chEscape;  // takes the next character; 0 for none
    unsigned char m_chNest;    // an opening bracket that nests inside (%w(a (b) c)); 0 for none
    int m_nDepth;
    int m_nParts;              // parts still to come after this one (s/a/b/ has two)
    BOOL m_bMultiLine;         // a line end without an escape does not end it
    BOOL m_bBounded;           // ends, unclosed, before a line that begins with a line comment
    BOOL m_bDoubling;          // a doubled close is text
    BOOL m_bDoc;               // begins a tracked statement: a docstring if nothing follows it
    BOOL m_bComment;           // its text is comment (a long comment, --[==[ ... ]==])
    unsigned char m_chHole;    // '$' for ${code}, '{' for {code}, '#' for #{code}, 0 for none
  };

  // A string left for the code in one of its holes, and the braces open in the code around it.
  struct CHole {
    CQuote m_quote;
    int m_nBraces;
  };
  enum { MAX_HOLES = 8, MAX_HEREDOCS = 4, MAX_TAG = 32 };

  // Lines indented under one line, read whole as comment or as text: those more indented than
  // m_nParent columns, or m_nContent once the first of them has set it.
  struct CIndentedBlock {
    int m_nParent;   // -1: none open
    int m_nContent;  // -1: not yet known
    BOOL m_bComment;
    BOOL m_bEndsAtBlank;  // a blank line before the first of them ends it
  };

  // A line whose text ends a heredoc or a doc block.
  struct CTerminator {
    unsigned char m_ab[MAX_TAG];
    int m_n;
    BOOL m_bIndented;  // may stand after white space
  };

  // A named behaviour: the bytes at which it is asked in code, and what it does there or at a
  // line's start. The hooks are LanguageHooks.cpp's, each a function of CLanguageHooks, which reads
  // and moves the lexer's state as the core does; each returns where reading goes on, or nullptr
  // when it does not apply.
  friend struct CLanguageHooks;
  typedef const unsigned char* (*HOOK_FN)(CLineClassifier& lexer, const unsigned char* p, const unsigned char* pEnd);
  // Whether the line at p opens a doc block.
  typedef BOOL (*LINE_TEST_FN)(const unsigned char* p);
  // Asked at a line's first text, pText, where it stands in code.
  typedef void (*LINE_TEXT_FN)(CLineClassifier& lexer, const unsigned char* pText);
  struct CHookRule {
    LANGUAGE_HOOK m_nHook;   // the hook the row is: the build checks that row n is hook n
    const char* m_pszStops;  // the bytes at which m_pfnAtCode is asked in code
    HOOK_FN m_pfnAtCode;
    HOOK_FN m_pfnAtLineStart;
    // Asked where m_pfnAtLineStart would be, when it would only look past the line's white space
    // for code: the search that finds the line's first text finds it, so no line start is stopped at.
    LINE_TEXT_FN m_pfnAtLineText;
    // Opens a doc block: such a line also ends a bounded string, as a comment line does.
    LINE_TEST_FN m_pfnOpensDoc;
    // Statements are tracked: outside brackets and continuations a line end ends one, and a string
    // that begins one may be a docstring.
    BOOL m_bTracksStatements;
    // m_pfnAtCode applies only where no word character stands before its stop (Perl's q, s, tr):
    // inside a word the core passes over the rest of it without asking.
    BOOL m_bAtWordStart;

    // The rows of the table: asked at bytes in code, or at every line's start, with what else it does.
    static constexpr CHookRule AtCode(LANGUAGE_HOOK nHook, const char* pszStops, HOOK_FN pfn) {
      return {nHook, pszStops, pfn, nullptr, nullptr, nullptr, FALSE, FALSE};
    }
    static constexpr CHookRule AtLineStart(LANGUAGE_HOOK nHook, HOOK_FN pfn) {
      return {nHook, "", nullptr, pfn, nullptr, nullptr, FALSE, FALSE};
    }
    constexpr CHookRule OpeningDocs(LINE_TEST_FN pfn) const {
      CHookRule rule = *this;
      rule.m_pfnOpensDoc = pfn;
      return rule;
    }
    constexpr CHookRule TrackingStatements() const {
      CHookRule rule = *this;
      rule.m_bTracksStatements = TRUE;
      return rule;
    }
    constexpr CHookRule AndAtLineStart(HOOK_FN pfn) const {
      CHookRule rule = *this;
      rule.m_pfnAtLineStart = pfn;
      return rule;
    }
    constexpr CHookRule AndAtLineText(LINE_TEXT_FN pfn) const {
      CHookRule rule = *this;
      rule.m_pfnAtLineText = pfn;
      return rule;
    }
    constexpr CHookRule AtWordStart() const {
      CHookRule rule = *this;
      rule.m_bAtWordStart = TRUE;
      return rule;
    }
  };
  // Row n is hook n of LANGUAGE_HOOK; the rows are LanguageHooks.cpp's.
  static const CHookRule (&HOOK_RULES)[HOOK_COUNT];
  enum { PART_MARGIN = 64, LOOK_BACK = 64 };
  enum { MAX_HOOKS = 6, ROLE_BLOCK = 0x01, ROLE_LINE = 0x02, ROLE_FORM = 0x04, ROLE_HOOK = 0x08, ROLE_EMBEDDED_END = 0x200 };

  void TakeSyntax(const CSyntax& syntax);
  static CQuote QuoteOf(const CStringForm& form);
  // An embedded block (<script>) is read in its own syntax, with its end tag a stop in every state.
  void EnterEmbedded(const CEmbeddedBlock& block);
  BOOL EndsEmbeddedAt(const unsigned char* p) const;
  const unsigned char* LeaveEmbedded(const unsigned char* p);
  void TakeText(const unsigned char* p, size_t n);
  void EndFinalLine();
  void ClassifyLines(const unsigned char* pLineStart, const unsigned char* p, const unsigned char* pEnd);
  BOOL ReadsLongLinesInParts() const;
  void ReadLongLinePart();
  // A hook that reads up to its line's end and finds there the LF that stands in for the part's
  // end cannot tell yet: it returns p, where it was asked, to be asked again with more of the line.
  const unsigned char* UndecidedAt(const unsigned char* pLF, const unsigned char* p) const {
    return pLF == m_pPartEnd ? p : nullptr;
  }
  const unsigned char* ClassifyLinePart(const unsigned char* p, const unsigned char* pLimit, const unsigned char* pEnd);
  const CByteSet& StopSet() const;
  // Code or a block comment with nothing for a line's start or end to decide: outside tracked
  // statements, line hooks, the first line, holes and heredocs.
  BOOL TakesPlainLines() const {
    if (m_bFirstLine || m_nHoles > 0 || m_nHeredocs > 0) return FALSE;
    return (m_nState == IN_CODE && m_bPlainLines) || (m_nState == IN_BLOCK_COMMENT && m_nLineHooks + m_nTextHooks == 0);
  }
  const unsigned char* TakePlainLines(const unsigned char* p, const unsigned char* pEnd);
  // Text in the run before the next stop can change nothing once the line is known to hold code
  // (outside tracked statements and docstrings), or comment text in a comment.
  BOOL LineIsSettled() const {
    switch (m_nState) {
      case IN_BLOCK_COMMENT:
      case IN_DOC: return m_bLineText;
      case IN_STRING:
        if (m_quote.m_bDoc) return m_bLineDoc;
        if (m_quote.m_bComment) return m_bLineText;
        break;
      default: break;
    }
    return m_bLineCode && !m_bStatementStart && !m_bAfterDocstring;
  }
  static const unsigned char* FindStop(const CByteSet& set, const unsigned char* p, const unsigned char* pEnd,
                                       const unsigned char** ppText);

  const unsigned char* StartLine(const unsigned char* p, const unsigned char* pEnd);
  const unsigned char* TakeStop(const unsigned char* p, const unsigned char* pEnd);
  const unsigned char* TakeInCode(const unsigned char* p, const unsigned char* pEnd);
  const unsigned char* PastWord(const unsigned char* p);
  const unsigned char* TakeInBlockComment(const unsigned char* p);
  const unsigned char* StringInCommentAt(const unsigned char* p) const;
  const unsigned char* QuotedInCommentAt(const unsigned char* p) const;
  const unsigned char* TakeInString(const unsigned char* p);
  // A string just opened that only its one closing byte ends, with nothing inside but an escape,
  // and the line known to be code: most strings. Outside a long line's parts, it is read here in
  // one go, up to its close or its line's end.
  BOOL IsPlainString() const {
    return m_nState == IN_STRING && m_quote.m_nClose == 1 && m_quote.m_chHole == 0 && m_quote.m_chNest == 0 &&
           !m_quote.m_bDoubling && !m_quote.m_bDoc && !m_quote.m_bComment && m_quote.m_nParts == 0 &&
           m_pszEmbeddedTag == nullptr && m_pPartEnd == nullptr && LineIsSettled();
  }
  const unsigned char* ReadPlainString(const unsigned char* p, const unsigned char* pEnd);
  const unsigned char* AfterOpening(const unsigned char* p, const unsigned char* pEnd) {
    return IsPlainString() ? ReadPlainString(p, pEnd) : p;
  }
  void TakeLineFeed();
  void EndLine(const unsigned char* pNext);

  const unsigned char* TryBlockCommentAt(const unsigned char* p);
  // A comment's opening that is code here: a directive or a pragma ({$mode objfpc}, {-# LANGUAGE #-}).
  BOOL IsNotCommentAt(const unsigned char* p) const;
  BOOL IsLineCommentAt(const unsigned char* p) const;
  const unsigned char* TryFormAt(const unsigned char* p);
  const unsigned char* TryCharAt(const unsigned char* p, const CStringForm& form);
  const unsigned char* WordBefore(const unsigned char* p) const;
  const unsigned char* CodeBefore(const unsigned char* p) const;
  const unsigned char* OpenString(const unsigned char* p, int nOpen, const CQuote& quote);
  void OpenBracketed(unsigned char chOpen, CQuote& quote);
  void CloseString();
  void OpenHole();
  void CloseHole();
  void EnterLineState(STATE nState, const unsigned char* pTag, int nTag, BOOL bIndented);
  BOOL LineIsTerminator(const unsigned char* p, const CTerminator& terminator) const;
  const unsigned char* HeredocLineAt(const unsigned char* p, const unsigned char* pEnd);

  void MarkText(const unsigned char* p);
  // What a search found: the text before its stop (nullptr: none) and the stop. The line's first
  // search finds its first text, which the line text hooks are asked at where it stands in code.
  void TakeFoundText(const unsigned char* pText, const unsigned char* pStop) {
    if (m_bFirstSearchOfLine) AskLineTextHooks(pText != nullptr ? pText : pStop);
    if (pText != nullptr) MarkText(pText);
  }
  void AskLineTextHooks(const unsigned char* pFirst);
  void MarkCode(const unsigned char* p);
  void MarkComment();
  void ResolveDocstring(BOOL bDocstring);

  const CLanguage* m_pLanguage;
  const CSyntax* m_pSyntax;
  const CSyntax* m_pOuterSyntax;  // the syntax an embedded block stands in, or nullptr outside one
  const char* m_pszEmbeddedTag;   // the element that block ends with ("script"), or nullptr
  BOOL m_bTracksStatements;
  BOOL m_bPlainLines;  // no tracked statements and no line hooks
  BOOL m_bQuotedInComments;  // a comment that holds strings holds quoted strings too (OCaml's {|...|})
  int m_nHooks;
  HOOK_FN m_apfnAtCode[MAX_HOOKS];
  unsigned m_nWordStartRoles;  // the ROLE_HOOK bits of the hooks that apply at a word's start only
  int m_nLineHooks;
  HOOK_FN m_apfnAtLineStart[MAX_HOOKS];
  int m_nTextHooks;
  LINE_TEXT_FN m_apfnAtLineText[MAX_HOOKS];
  LINE_TEST_FN m_pfnOpensDoc;  // nullptr: no line opens a doc block
  unsigned short m_anRole[256];  // ROLE_ bits: what may start at each byte in code
  CByteSet m_setCode;
  CByteSet m_setHoleCode;
  CByteSet m_aBlockSets[3];  // for each block comment of the syntax: LF, its close and a nested open
  struct CBlockLines {
    PLAIN_FN m_pfnLines;
    unsigned char m_chPair;
  } m_aBlockLines[3];
  CByteSet m_setString;
  unsigned char m_abStringStops[4];  // the bytes m_setString was built for: close, escape, hole, nest
  CByteSet m_setLine;  // LF alone

  // What the lines read so far hold.
  CLineSplit m_split;
  LONGLONG m_nDocLines;  // lines of a docstring still open or just closed, whose fate waits
  BOOL m_bDone;          // a 0x1A or a NUL ended the data
  std::vector<unsigned char, CAfxAllocator<unsigned char>> m_buffer;  // a line not yet ended
  size_t m_nResume;    // where the lexer goes on in m_buffer: the bytes before it are only looked back at
  BOOL m_bSkipLine;    // the rest of the line, up to its LF, changes nothing
  const unsigned char* m_pPartEnd;  // the LF that stands in for the end of a part, while one is read

  // The lexer's state between bytes.
  STATE m_nState;
  const CBlockComment* m_pBlock;
  const CByteSet* m_pBlockSet;
  int m_nCommentDepth;
  CQuote m_quote;
  CHole m_aHoles[MAX_HOLES];
  int m_nHoles;
  int m_nHoleBraces;  // braces open in the innermost hole's code
  BOOL m_bContinued;  // a backslash ends the line: the string or statement goes on
  CTerminator m_aHeredocs[MAX_HEREDOCS];  // named on this line or waiting, in order
  int m_nHeredocs;
  CTerminator m_docEnd;     // the line that ends IN_DOC
  STATE m_nStateAfterDoc;   // IN_CODE, or IN_DATA for a doc block after an end marker
  BOOL m_bDocEndsWithLine;  // this line ends the doc block
  BOOL m_bAtLineStart;
  BOOL m_bFirstSearchOfLine;  // with line text hooks: no search on this line yet
  BOOL m_bFirstLine;
  CIndentedBlock m_indented;

  // The statements, where a hook tracks them: a string that starts one and ends with its line is a
  // docstring.
  int m_nBrackets;  // open in the statement, counted by the hook: a line end inside them ends none
  BOOL m_bStatementStart;
  BOOL m_bAfterDocstring;  // a docstring has just closed: what follows on its line decides

  // The line being read. The pointers hold within one ClassifyLines call only.
  BOOL m_bLineText;  // any character but white space
  BOOL m_bLineCode;
  BOOL m_bLineDoc;   // docstring text whose fate waits
  const unsigned char* m_pLineStart;
  const unsigned char* m_pLineCode;       // the first code character of the line
  const unsigned char* m_pStatementCode;  // the first code character of the statement, on this line

  CQuote m_aFormQuotes[sizeof(CSyntax::m_aStrings) / sizeof(CStringForm)];  // what each form opens, made once per syntax
};
