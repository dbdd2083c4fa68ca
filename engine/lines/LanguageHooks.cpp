// The hooks: each a behaviour of some languages that a pair of markers cannot state, asked at
// the bytes its row names in code, or at a line's start. A new one is a function here and a row of
// the table at the end.
#include "lines/LineClassifier.h"

#include "lines/LineText.h"

#include <cstring>

using namespace line_text;

// Each returns where reading goes on, or nullptr when it does not apply.
struct CLanguageHooks {
  // An operand may start at p: nothing before it on the line, an operator or an opening bracket, or
  // one of the syntax's words after which an operand comes (return).
  static BOOL OperandMayFollow(CLineClassifier& lexer, const unsigned char* p) {
    const unsigned char* pBefore = lexer.CodeBefore(p);
    if (pBefore == nullptr) return TRUE;
    if (IsWordChar(*pBefore)) {
      return IsOneOf(lexer.WordBefore(pBefore + 1), pBefore + 1, lexer.m_pSyntax->m_apszOperandWords, FALSE);
    }
    return std::strchr("(,=:[!&|?{};~+-*%<>^", *pBefore) != nullptr;
  }

  // Python: any quote opens a string, after any prefix; brackets, ; and a final backslash shape
  // the statements that tell a docstring.
  static const unsigned char* PythonAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    unsigned char c = *p;
    if (c == '"' || c == '\'') return TryPythonStringAt(lexer, p);
    if (c == ';') {
      if (lexer.m_bAfterDocstring) lexer.ResolveDocstring(TRUE);
      if (lexer.m_nBrackets == 0) lexer.m_bStatementStart = TRUE;
      return p + 1;  // a separator, no code of its own
    }
    // The stops here are mostly brackets, in no order a branch could foretell: counted without one.
    int nBrackets = lexer.m_nBrackets + BracketStep(c);
    lexer.m_nBrackets = nBrackets < 0 ? 0 : nBrackets;
    if (c == '\\' && IsLineEnd(p + 1)) lexer.m_bContinued = TRUE;
    return nullptr;
  }

  // +1 for an opening bracket, -1 for a closing one, 0 for any other byte.
  static int BracketStep(unsigned char c) {
    static const struct CBracketSteps {
      signed char m_an[256];
      constexpr CBracketSteps() : m_an() {
        m_an['('] = m_an['['] = m_an['{'] = 1;
        m_an[')'] = m_an[']'] = m_an['}'] = -1;
      }
    } STEPS;
    return STEPS.m_an[c];
  }

  // Python: a line in code that begins with one of the statement words (def, class) begins a
  // statement, so brackets a stray character left open end before it; their docstrings stay whole.
  static void StatementLineAt(CLineClassifier& lexer, const unsigned char* pWord) {
    if (lexer.m_nBrackets == 0 || !BeginsWithPhrase(pWord, lexer.m_pSyntax->m_apszStatementWords)) return;
    lexer.m_nBrackets = 0;
    lexer.m_bStatementStart = TRUE;
  }

  // p begins with one of the phrases, whole words, a space in one standing for any white space on
  // the line (async def).
  static BOOL BeginsWithPhrase(const unsigned char* p, const char* const* apszPhrases) {
    for (; *apszPhrases != nullptr; ++apszPhrases) {
      const unsigned char* pc = p;
      const char* psz = *apszPhrases;
      for (; *psz != '\0'; ++psz, ++pc) {
        if (*psz != ' ') {
          if (*pc != static_cast<unsigned char>(*psz)) break;
          continue;
        }
        if (*pc == LF || !IsWhite(*pc)) break;
        while (pc[1] != LF && IsWhite(pc[1])) ++pc;
      }
      if (*psz == '\0' && !IsWordChar(*pc)) return TRUE;
    }
    return FALSE;
  }

  // One that starts a statement may be a docstring; its lines wait for what follows it on its last line.
  static const unsigned char* TryPythonStringAt(CLineClassifier& lexer, const unsigned char* p) {
    const unsigned char* pWord = lexer.WordBefore(p);
    BOOL bPrefix = pWord < p && IsOneOf(pWord, p, lexer.m_pSyntax->m_apszStringPrefixes, TRUE);
    BOOL bStatement = pWord == p ? lexer.m_bStatementStart : bPrefix && lexer.m_pStatementCode == pWord;
    CLineClassifier::CQuote quote = CLineClassifier::CQuote();
    quote.m_abClose[0] = *p;
    quote.m_nClose = 1;
    quote.m_chEscape = '\\';
    if (p[1] == *p && p[2] == *p) {
      quote.m_abClose[1] = quote.m_abClose[2] = *p;
      quote.m_nClose = 3;
      quote.m_bMultiLine = TRUE;
    }
    if (bStatement) {
      quote.m_bDoc = TRUE;
      lexer.m_bStatementStart = FALSE;
      if (lexer.m_pLineCode == pWord && pWord < p) lexer.m_bLineCode = FALSE;  // the prefix was the line's only code
    }
    return lexer.OpenString(p, quote.m_nClose, quote);
  }

  // A string over lines without escapes, closed by the name its opening gave between two bytes:
  // C++'s )delim" and OCaml's |id}. The caller keeps the name short enough to hold.
  static CLineClassifier::CQuote ClosedByName(unsigned char chBefore, const unsigned char* pName, int nName,
                                              unsigned char chAfter) {
    CLineClassifier::CQuote quote = CLineClassifier::CQuote();
    quote.m_abClose[0] = chBefore;
    std::memcpy(quote.m_abClose + 1, pName, static_cast<size_t>(nName));
    quote.m_abClose[1 + nName] = chAfter;
    quote.m_nClose = nName + 2;
    quote.m_bMultiLine = TRUE;
    return quote;
  }

  // R"delim(...)delim" after R, u8R, uR, UR or LR.
  static const unsigned char* CppRawAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    const unsigned char* pWord = lexer.WordBefore(p);
    if (pWord == p || !IsOneOf(pWord, p, lexer.m_pSyntax->m_apszStringPrefixes, FALSE)) return nullptr;
    const int MAX_DELIMITER = 16;
    int nDelimiter = 0;
    while (nDelimiter <= MAX_DELIMITER && p[1 + nDelimiter] != '(') {
      unsigned char c = p[1 + nDelimiter];
      if (c == LF || c == ')' || c == '\\' || c == '"' || IsWhite(c)) return nullptr;
      ++nDelimiter;
    }
    if (nDelimiter > MAX_DELIMITER) return nullptr;
    return lexer.OpenString(p, nDelimiter + 2, ClosedByName(')', p + 1, nDelimiter, '"'));
  }

  // r"...", r#"..."#, br##"..."## and so on: closed by the quote and as many #.
  static const unsigned char* RustRawAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    const unsigned char* pHashes = p;
    while (pHashes > lexer.m_pLineStart && pHashes[-1] == '#') --pHashes;
    const unsigned char* pWord = lexer.WordBefore(pHashes);
    if (pWord == pHashes || !IsOneOf(pWord, pHashes, lexer.m_pSyntax->m_apszStringPrefixes, FALSE)) return nullptr;
    int nHashes = static_cast<int>(p - pHashes);
    if (nHashes + 1 > CLineClassifier::CQuote::MAX_CLOSE) return nullptr;
    CLineClassifier::CQuote quote = CLineClassifier::CQuote();
    quote.m_abClose[0] = '"';
    std::memset(quote.m_abClose + 1, '#', static_cast<size_t>(nHashes));
    quote.m_nClose = nHashes + 1;
    quote.m_bMultiLine = TRUE;
    return lexer.OpenString(p, 1, quote);
  }

  // A line of one of the syntax's end markers alone (__END__): the lines after it are data, read
  // as text.
  static const unsigned char* EndMarkerAt(CLineClassifier& lexer, const unsigned char* p) {
    if (lexer.m_nState != CLineClassifier::IN_CODE || *p != '_') return nullptr;
    const unsigned char* pWord = p;
    while (IsWordChar(*pWord)) ++pWord;
    const unsigned char* pRest = pWord;
    while (*pRest != LF && IsWhite(*pRest)) ++pRest;
    if (*pRest != LF || !IsOneOf(p, pWord, lexer.m_pSyntax->m_apszEndMarkers, FALSE)) return nullptr;
    lexer.MarkCode(p);
    lexer.m_nState = CLineClassifier::IN_DATA;
    return pWord;
  }

  // Perl: a line that begins with = and a letter starts POD, which =cut ends; both are comment,
  // after __END__ and __DATA__ too.
  static const unsigned char* PodLineAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    if (p[0] == '=' && ((p[1] >= 'a' && p[1] <= 'z') || (p[1] >= 'A' && p[1] <= 'Z'))) {
      if (lexer.m_nState != CLineClassifier::IN_CODE && lexer.m_nState != CLineClassifier::IN_DATA) return nullptr;
      static const unsigned char CUT[] = {'=', 'c', 'u', 't'};
      lexer.EnterLineState(CLineClassifier::IN_DOC, CUT, 4, FALSE);
      lexer.m_bDocEndsWithLine = StartsWith(p, CUT, 4) && !IsWordChar(p[4]);
      return p;
    }
    return EndMarkerAt(lexer, p);
  }

  // A line that begins with = and a lower-case letter opens POD or =begin, and so ends a string
  // misread before it.
  static BOOL OpensDocAt(const unsigned char* p) { return p[0] == '=' && p[1] >= 'a' && p[1] <= 'z'; }

  // Ruby: =begin to =end at a line's start is comment.
  static const unsigned char* RubyDocLineAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    static const unsigned char BEGIN[] = {'=', 'b', 'e', 'g', 'i', 'n'};
    static const unsigned char END[] = {'=', 'e', 'n', 'd'};
    if (lexer.m_nState == CLineClassifier::IN_CODE && StartsWith(p, BEGIN, 6) && !IsWordChar(p[6])) {
      lexer.EnterLineState(CLineClassifier::IN_DOC, END, 4, FALSE);
      return p;
    }
    return EndMarkerAt(lexer, p);
  }

  // Ruby: %q(...), %w[...], %r|...|, %i<...>, and a bare %(...) where an operand stands.
  static const unsigned char* PercentAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    const unsigned char* pDelimiter = p + 1;
    if (std::strchr("qQwWiIrsx", *pDelimiter) != nullptr && *pDelimiter != '\0') {
      if (p > lexer.m_pLineStart && (IsWordChar(p[-1]) || p[-1] == ')')) return nullptr;
      ++pDelimiter;
    } else if (!OperandMayFollow(lexer, p)) {
      return nullptr;
    }
    unsigned char d = *pDelimiter;
    if (d == LF || IsWhite(d) || IsWordChar(d) || d == '=' || d >= 0x80) return nullptr;
    if (pDelimiter == p + 1 && std::strchr("([{<|!/^", d) == nullptr) return nullptr;
    CLineClassifier::CQuote quote = CLineClassifier::CQuote();
    quote.m_abClose[0] = d;
    quote.m_nClose = 1;
    quote.m_chEscape = '\\';
    quote.m_bMultiLine = TRUE;
    quote.m_chHole = pDelimiter[-1] == 'q' || pDelimiter[-1] == 'w' || pDelimiter[-1] == 'i' ? 0 : '#';
    if (ClosingBracket(d) != 0) lexer.OpenBracketed(d, quote);
    return lexer.OpenString(p, static_cast<int>(pDelimiter + 1 - p), quote);
  }

  // Ruby: ?c, ?", ?\n are characters where an operand stands; elsewhere ? is the conditional.
  static const unsigned char* CharQuestionAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    if (IsLineEnd(p + 1) || IsWhite(p[1]) || !OperandMayFollow(lexer, p)) return nullptr;
    if (p[1] == '\\') {
      lexer.MarkCode(p);
      return IsLineEnd(p + 2) ? p + 2 : p + 3;
    }
    if (IsWordChar(p[1]) && IsWordChar(p[2])) return nullptr;
    lexer.MarkCode(p);
    return p + 2;
  }

  // $' $" $` name variables (the match's after and before, the list separator).
  static const unsigned char* PunctVariableAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    if (p[1] != '\'' && p[1] != '"' && p[1] != '`') return nullptr;
    lexer.MarkCode(p);
    return p + 2;
  }

  // Shell: a backslash outside quotes takes the next character (it\'s), or goes on over the line end.
  static const unsigned char* BackslashAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    lexer.MarkCode(p);
    if (IsLineEnd(p + 1)) {
      lexer.m_bContinued = TRUE;
      return p + 1;
    }
    return p + 2;
  }

  // <<TAG, <<-TAG, <<~TAG, <<'TAG', <<"TAG", << TAG (shell), <<<TAG (PHP): the lines after this one
  // up to the line TAG are a string. 1 << 2, x<<y and <<< "$x" name no tag.
  static const unsigned char* HeredocAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    if (p[1] != '<' || lexer.m_nHeredocs == CLineClassifier::MAX_HEREDOCS) return nullptr;
    if (p > lexer.m_pLineStart && (IsWordChar(p[-1]) || p[-1] == ')')) return nullptr;  // x<<y, class<<self: a shift
    const unsigned char* pc = p + 2;
    BOOL bTriple = *pc == '<';
    if (bTriple) ++pc;
    BOOL bIndented = bTriple;
    if (*pc == '~' || *pc == '-') {
      bIndented = TRUE;
      ++pc;
    }
    if (*pc == ' ' && !bTriple && !lexer.m_pSyntax->m_bCommentAtWordStart) return nullptr;  // only shell's may space
    while (*pc == ' ' && !bTriple) ++pc;
    if (*pc == LF) return lexer.UndecidedAt(pc, p);  // a tag may follow beyond a long line's part
    unsigned char chQuote = 0;
    if (*pc == '\'' || *pc == '"' || *pc == '\\') chQuote = *pc++;
    const unsigned char* pTag = pc;
    BOOL bQuoted = chQuote == '\'' || chQuote == '"';
    if (!bQuoted && !((*pc >= 'A' && *pc <= 'Z') || (*pc >= 'a' && *pc <= 'z') || *pc == '_')) return nullptr;
    // A tag is looked for no farther than its longest, so that a long line's part can tell.
    if (bQuoted) {
      // A quoted tag may hold any character: <<-'end;', <<'=cut'.
      while (*pc != chQuote && *pc != LF && pc - pTag <= CLineClassifier::MAX_TAG) ++pc;
      if (*pc == LF) return lexer.UndecidedAt(pc, p);
      if (*pc != chQuote || pc == pTag) return nullptr;
    } else {
      while (IsWordChar(*pc) && pc - pTag <= CLineClassifier::MAX_TAG) ++pc;
      if (*pc == LF && lexer.UndecidedAt(pc, p) != nullptr) return p;
    }
    int nTag = static_cast<int>(pc - pTag);
    if (nTag > CLineClassifier::MAX_TAG) return nullptr;
    for (const unsigned char* pt = pTag; pt < pc; ++pt) {
      if (*pt == '$' || (bTriple && !IsWordChar(*pt))) return nullptr;  // <<<"$x" is a string
    }
    if (bQuoted) ++pc;
    if (bTriple) {
      const unsigned char* pRest = pc;
      while (*pRest != LF && IsWhite(*pRest)) ++pRest;
      if (*pRest != LF) return nullptr;
      if (lexer.UndecidedAt(pRest, p) != nullptr) return p;
    }
    lexer.MarkCode(p);
    lexer.EnterLineState(CLineClassifier::IN_HEREDOC, pTag, nTag, bIndented);
    return pc;
  }
  // /.../ where an operand may stand, closed on its line (a division otherwise), with its escapes
  // and [classes].
  static const unsigned char* RegexAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    if (!OperandMayFollow(lexer, p)) return nullptr;
    return RegexOnLineAt(lexer, p);
  }

  // Ruby's and Perl's: one not closed on its line goes on over lines (the x flag), with #{code} in Ruby.
  static const unsigned char* SpanningRegexAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    if (!OperandMayFollow(lexer, p)) return nullptr;
    const unsigned char* pNext = RegexOnLineAt(lexer, p);
    const unsigned char* pBefore = lexer.CodeBefore(p);
    if (pNext != nullptr || p[1] == ' ' || p[1] == '=' || (pBefore != nullptr && *pBefore == ':')) return pNext;
    CLineClassifier::CQuote quote = CLineClassifier::CQuote();
    quote.m_abClose[0] = '/';
    quote.m_nClose = 1;
    quote.m_chEscape = '\\';
    quote.m_bMultiLine = TRUE;
    quote.m_chHole = lexer.m_pSyntax->m_aStrings[0].m_nFlags & FORM_HOLE_HASH ? '#' : 0;
    return lexer.OpenString(p, 1, quote);
  }

  static const unsigned char* RegexOnLineAt(CLineClassifier& lexer, const unsigned char* p) {
    BOOL bClass = FALSE;
    const unsigned char* pc = p + 1;
    for (; *pc != LF; ++pc) {
      if (*pc == '\\') {
        if (pc[1] == LF) return lexer.UndecidedAt(pc + 1, p);
        ++pc;
      } else if (*pc == '[') {
        bClass = TRUE;
      } else if (*pc == ']') {
        bClass = FALSE;
      } else if (*pc == '/' && !bClass) {
        if (pc + 1 == lexer.m_pPartEnd) return p;  // going on there would read as the line's end
        lexer.MarkCode(p);
        return pc + 1;
      }
    }
    return lexer.UndecidedAt(pc, p);
  }

  // Perl: q qq qw qr m s tr y before a delimiter quote; s, tr and y have two parts. Only where an
  // operator or white space stands before it: $s, ->m, /x/s, y => 1 and s::x are left alone.
  static const unsigned char* PerlQuoteAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    if (p > lexer.m_pLineStart && !IsWhite(p[-1]) && std::strchr("(,;=~!{[|&?", p[-1]) == nullptr) return nullptr;
    const unsigned char* pWord = p;
    while (IsWordChar(*pWord)) ++pWord;
    if (!IsOneOf(p, pWord, lexer.m_pSyntax->m_apszQuoteWords, FALSE)) return nullptr;
    const unsigned char* pDelimiter = pWord;
    while (*pDelimiter == ' ' || *pDelimiter == '\t') ++pDelimiter;
    unsigned char d = *pDelimiter;
    if (d == LF || IsWhite(d) || IsWordChar(d) || d >= 0x80 || std::strchr(")]}>=-", d) != nullptr) return nullptr;
    if (d == '#' && pDelimiter > pWord) return nullptr;  // q #...: a comment
    if (d == ':' && pDelimiter[1] == ':') return nullptr;
    BOOL bTwoParts = p[0] == 's' || p[0] == 'y' || (p[0] == 't' && p[1] == 'r');
    CLineClassifier::CQuote quote = CLineClassifier::CQuote();
    quote.m_abClose[0] = d;
    quote.m_nClose = 1;
    quote.m_chEscape = '\\';
    quote.m_bMultiLine = TRUE;
    quote.m_nParts = bTwoParts ? 1 : 0;
    if (ClosingBracket(d) != 0) lexer.OpenBracketed(d, quote);
    lexer.MarkCode(p);
    return lexer.OpenString(p, static_cast<int>(pDelimiter + 1 - p), quote);
  }

  // Fortran's fixed form: C, c, * or ! in the first column makes the line a comment.
  static const unsigned char* FixedFormLineAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char* pEnd) {
    if (lexer.m_nState != CLineClassifier::IN_CODE || std::strchr("Cc*!dD", *p) == nullptr || *p == '\0') return nullptr;
    lexer.MarkComment();
    return static_cast<const unsigned char*>(std::memchr(p, LF, static_cast<size_t>(pEnd - p)));
  }

  // ---- Lua ----

  // The level of a long bracket at p ([[ is 0, [==[ is 2), or -1 when p opens none.
  static int LongBracketLevel(const unsigned char* p) {
    if (*p != '[') return -1;
    int nLevel = 0;
    while (p[1 + nLevel] == '=') ++nLevel;
    return p[1 + nLevel] == '[' ? nLevel : -1;
  }

  // [[...]], [=[...]=] and so on of any level: a string closed by the same level; after -- a
  // comment. Any other -- is a comment to the line's end.
  static const unsigned char* LongBracketAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char* pEnd) {
    BOOL bComment = p[0] == '-';
    if (bComment && p[1] != '-') return nullptr;
    const unsigned char* pBracket = bComment ? p + 2 : p;
    int nLevel = LongBracketLevel(pBracket);
    if (nLevel < 0) {
      if (!bComment) return nullptr;
      lexer.MarkComment();
      return static_cast<const unsigned char*>(std::memchr(p, LF, static_cast<size_t>(pEnd - p)));
    }
    CLineClassifier::CQuote quote = CLineClassifier::CQuote();
    if (nLevel + 2 <= CLineClassifier::CQuote::MAX_CLOSE) {
      quote.m_abClose[0] = ']';
      std::memset(quote.m_abClose + 1, '=', static_cast<size_t>(nLevel));
      quote.m_abClose[1 + nLevel] = ']';
      quote.m_nClose = nLevel + 2;
    } else {
      // A close too long to hold (--[=====...=====[, slaxml.lua's level 69) is known by its end:
      // as many = as are held, then ].
      quote.m_nClose = CLineClassifier::CQuote::MAX_CLOSE;
      std::memset(quote.m_abClose, '=', static_cast<size_t>(quote.m_nClose - 1));
      quote.m_abClose[quote.m_nClose - 1] = ']';
    }
    quote.m_bMultiLine = TRUE;
    quote.m_bComment = bComment;
    if (bComment) {
      lexer.MarkComment();
    } else {
      lexer.MarkCode(p);
    }
    return lexer.OpenString(p, static_cast<int>(pBracket - p) + nLevel + 2, quote);
  }

  // ---- JavaScript ----

  // A script's --> with only white space and comments before it on its line: an HTML-like comment
  // to the line's end, as <!-- is anywhere (a line comment of the table).
  static const unsigned char* HtmlCloseCommentAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char* pEnd) {
    if (p[1] != '-' || p[2] != '>' || lexer.m_bLineCode) return nullptr;
    lexer.MarkComment();
    return static_cast<const unsigned char*>(std::memchr(p, LF, static_cast<size_t>(pEnd - p)));
  }

  // ---- OCaml ----

  // {|...|} and {id|...|id}, id of lower-case letters and _: a string without escapes up to the
  // same id, so that a (* or a " in it is text.
  static const unsigned char* QuotedStringAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    const unsigned char* pBar = p + 1;
    while ((*pBar >= 'a' && *pBar <= 'z') || *pBar == '_') ++pBar;
    int nId = static_cast<int>(pBar - p - 1);
    if (*pBar != '|' || nId + 2 > CLineClassifier::CQuote::MAX_CLOSE) return nullptr;
    return lexer.OpenString(p, nId + 2, ClosedByName('|', p + 1, nId, '}'));
  }

  // ---- Elixir and Emacs Lisp ----

  // ~s(...), ~r/.../, ~S"""...""", ~HTML"...": a sigil's letters and its delimiter, up to the matching
  // one; lower-case sigils read escapes and #{code}.
  static const unsigned char* SigilAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    const unsigned char* pc = p + 1;
    BOOL bLower = *pc >= 'a' && *pc <= 'z';
    if (!bLower && !(*pc >= 'A' && *pc <= 'Z')) return nullptr;
    ++pc;
    while (!bLower && *pc >= 'A' && *pc <= 'Z') ++pc;
    unsigned char d = *pc;
    CLineClassifier::CQuote quote = CLineClassifier::CQuote();
    int nOpen = static_cast<int>(pc + 1 - p);
    if ((d == '"' || d == '\'') && pc[1] == d && pc[2] == d) {
      quote.m_abClose[0] = quote.m_abClose[1] = quote.m_abClose[2] = d;
      quote.m_nClose = 3;
      nOpen += 2;
    } else if (ClosingBracket(d) != 0 || (d != '\0' && std::strchr("/|\"'", d) != nullptr)) {
      quote.m_abClose[0] = ClosingBracket(d) != 0 ? ClosingBracket(d) : d;
      quote.m_nClose = 1;
    } else {
      return nullptr;
    }
    quote.m_chEscape = '\\';
    quote.m_bMultiLine = TRUE;
    quote.m_chHole = bLower ? '#' : 0;
    lexer.MarkCode(p);
    return lexer.OpenString(p, nOpen, quote);
  }

  // ?x, ?" and ?\" are characters wherever no symbol goes on before the ? (foo? is a name).
  static const unsigned char* LispCharAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    if ((p > lexer.m_pLineStart && IsWordChar(p[-1])) || IsLineEnd(p + 1)) return nullptr;
    lexer.MarkCode(p);
    const unsigned char* pc = p + 1;
    // The reader's modifiers before the character: ?\C-x, ?\M-\C-\", ?\^\".
    for (;;) {
      if (pc[0] == '\\' && pc[1] != '\0' && std::strchr("ACHMSs", pc[1]) != nullptr && pc[2] == '-' && !IsLineEnd(pc + 3)) {
        pc += 3;
      } else if (pc[0] == '\\' && pc[1] == '^' && !IsLineEnd(pc + 2)) {
        pc += 2;
      } else {
        break;
      }
    }
    if (*pc != '\\') return pc + 1;
    return IsLineEnd(pc + 1) ? pc + 1 : pc + 2;
  }

  // ---- Lines read by their start ----

  // The column of the first text at p, tabs to the next multiple of 8; pText is set to that text.
  static int IndentOf(const unsigned char* p, const unsigned char** ppText) {
    int nColumn = 0;
    for (; *p == ' ' || *p == '\t'; ++p) nColumn = *p == '\t' ? (nColumn / 8 + 1) * 8 : nColumn + 1;
    *ppText = p;
    return nColumn;
  }

  // A line of the indented block open under an earlier line: read whole as its comment or text.
  // A blank line stays blank; a line less indented ends the block.
  static const unsigned char* IndentedLineAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char* pEnd) {
    CLineClassifier::CIndentedBlock& block = lexer.m_indented;
    if (block.m_nParent < 0 || lexer.m_nState != CLineClassifier::IN_CODE) return nullptr;
    const unsigned char* pText;
    int nIndent = IndentOf(p, &pText);
    if (IsLineEnd(pText) || *pText == LF) {
      if (block.m_nContent < 0 && block.m_bEndsAtBlank) block.m_nParent = -1;
      return block.m_nParent < 0 ? nullptr : pText;
    }
    if (block.m_nContent < 0 && nIndent > block.m_nParent) block.m_nContent = nIndent;
    if (block.m_nContent < 0 || nIndent < block.m_nContent) {
      block.m_nParent = -1;
      return nullptr;
    }
    if (block.m_bComment) {
      lexer.MarkComment();
    } else {
      lexer.MarkCode(pText);
    }
    return static_cast<const unsigned char*>(std::memchr(pText, LF, static_cast<size_t>(pEnd - pText)));
  }

  static void OpenIndentedBlock(CLineClassifier& lexer, int nParent, BOOL bComment, BOOL bEndsAtBlank) {
    lexer.m_indented = CLineClassifier::CIndentedBlock{nParent, -1, bComment, bEndsAtBlank};
  }

  // Assembly: a line whose first text is one of the syntax's line-start comments (#, |, @) is a
  // comment, but # and a directive of the preprocessor (#include, # define) is code.
  static const unsigned char* LineStartCommentAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char* pEnd) {
    if (lexer.m_nState != CLineClassifier::IN_CODE) return nullptr;
    const unsigned char* pText;
    IndentOf(p, &pText);
    for (const char* const* ppsz = lexer.m_pSyntax->m_apszLineStartComments; *ppsz != nullptr; ++ppsz) {
      if (!StartsWith(pText, *ppsz)) continue;
      if (*pText == '#' && IsDirectiveAt(lexer, pText + 1)) return nullptr;
      lexer.MarkComment();
      return static_cast<const unsigned char*>(std::memchr(pText, LF, static_cast<size_t>(pEnd - pText)));
    }
    return nullptr;
  }

  static BOOL IsDirectiveAt(CLineClassifier& lexer, const unsigned char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    const unsigned char* pWord = p;
    while (IsWordChar(*pWord)) ++pWord;
    return pWord > p && IsOneOf(p, pWord, lexer.m_pSyntax->m_apszDirectives, FALSE);
  }

  // reStructuredText: ".. " and text that is no directive (".. note::"), target (".. _x:"),
  // footnote (".. [1]") or substitution (".. |x|") is a comment, with the lines indented under it.
  // ".." alone takes only lines that follow it at once. The lines indented under a line that ends
  // in :: and under a literal directive (.. code-block::) are text, where a ".." opens nothing.
  static const unsigned char* RstCommentAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char* pEnd) {
    const unsigned char* pNext = IndentedLineAt(lexer, p, pEnd);
    if (pNext != nullptr || lexer.m_nState != CLineClassifier::IN_CODE) return pNext;
    const unsigned char* pText;
    int nIndent = IndentOf(p, &pText);
    if (pText[0] != '.' || pText[1] != '.' || !(IsWhite(pText[2]) || pText[2] == LF)) {
      if (EndsInDoubleColon(pText)) OpenIndentedBlock(lexer, nIndent, FALSE, FALSE);
      return nullptr;
    }
    const unsigned char* pc = pText + 2;
    while (*pc != LF && IsWhite(*pc)) ++pc;
    if (*pc == '[' || *pc == '_' || *pc == '|') return nullptr;
    // A directive's name: words joined by single - . _ + or :, then ::, spaces allowed before it,
    // and white space after it (".. note ::" is a directive, ".. note:::ref:" a comment).
    const unsigned char* pName = pc;
    while (IsWordChar(*pName) || (*pName != '\0' && std::strchr("-._+:", *pName) != nullptr && IsWordChar(pName[1]))) {
      ++pName;
    }
    const unsigned char* pColons = pName;
    while (*pColons == ' ') ++pColons;
    if (pName > pc && pColons[0] == ':' && pColons[1] == ':' && (IsWhite(pColons[2]) || pColons[2] == LF)) {
      if (IsOneOf(pc, pName, lexer.m_pSyntax->m_apszLiteralDirectives, FALSE)) OpenIndentedBlock(lexer, nIndent, FALSE, FALSE);
      return nullptr;
    }
    lexer.MarkComment();
    OpenIndentedBlock(lexer, nIndent, TRUE, *pc == LF);
    return static_cast<const unsigned char*>(std::memchr(pc, LF, static_cast<size_t>(pEnd - pc)));
  }

  // ---- HTML ----

  // <script ...> and <style ...>, the tag whole on its line: what follows is read in the block's
  // syntax up to its end tag. A script of a type that names no script (text/template) stays HTML.
  static const unsigned char* EmbeddedAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    for (const CEmbeddedBlock& block : lexer.m_pSyntax->m_aEmbedded) {
      if (block.m_pszTag == nullptr) break;
      const unsigned char* pc = p + 1;
      if (!StartsWithFolded(pc, block.m_pszTag)) continue;
      pc += std::strlen(block.m_pszTag);
      if (*pc != '>' && !IsWhite(*pc)) continue;
      const unsigned char* pType = nullptr;
      for (unsigned char chQuote = 0; *pc != '>' || chQuote != 0; ++pc) {
        if (*pc == LF) return nullptr;
        if (chQuote == 0 && StartsWithFolded(pc, "type=") && IsWhite(pc[-1])) pType = pc + 5;
        if (*pc == '"' || *pc == '\'') chQuote = chQuote == 0 ? *pc : chQuote == *pc ? 0 : chQuote;
      }
      if (pType != nullptr && !NamesScript(pType, pc)) return nullptr;
      lexer.MarkCode(p);
      lexer.EnterEmbedded(block);
      return pc + 1;
    }
    return nullptr;
  }

  // <name ...> and </name>: a tag is code up to its > outside a quoted value, and a <!-- inside it
  // is text of the tag (<a title="<!--">), as an HTML parser reads it. A tag not closed on its line
  // runs to the next >.
  static const unsigned char* TagAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    const unsigned char* pc = p + (p[1] == '/' ? 2 : 1);
    if (!((*pc >= 'a' && *pc <= 'z') || (*pc >= 'A' && *pc <= 'Z'))) return nullptr;
    unsigned char chQuote = 0;
    for (; *pc != '>' || chQuote != 0; ++pc) {
      if (*pc == LF) {
        if (const unsigned char* pAgain = lexer.UndecidedAt(pc, p)) return pAgain;
        break;
      }
      if (chQuote != 0 && *pc == chQuote) {
        chQuote = 0;
      } else if (chQuote == 0 && (*pc == '"' || *pc == '\'') && ValueFollowsAt(pc)) {
        chQuote = *pc;
      }
    }
    lexer.MarkCode(p);
    if (*pc == '>') return pc + 1;
    CLineClassifier::CQuote quote = CLineClassifier::CQuote();
    quote.m_abClose[0] = '>';
    quote.m_nClose = 1;
    quote.m_bMultiLine = TRUE;
    return lexer.OpenString(p, static_cast<int>(pc - p), quote);
  }

  // A quote opens an attribute's value only after its =: in a name (a"b) it is a character.
  static BOOL ValueFollowsAt(const unsigned char* p) {
    do --p; while (*p == ' ' || *p == '\t');
    return *p == '=';
  }

  // A type attribute's value, up to the tag's end, names a script or a style sheet (module,
  // text/javascript, application/json, text/css).
  static BOOL NamesScript(const unsigned char* p, const unsigned char* pEnd) {
    for (; p < pEnd && !IsWhite(*p); ++p) {
      for (const char* psz : {"script", "module", "json", "css"}) {
        if (StartsWithFolded(p, psz)) return TRUE;
      }
    }
    return FALSE;
  }

  static BOOL EndsInDoubleColon(const unsigned char* p) {
    const unsigned char* pLast = nullptr;
    for (; *p != LF; ++p) {
      if (!IsWhite(*p)) pLast = p;
    }
    return pLast != nullptr && pLast[0] == ':' && pLast[-1] == ':';
  }

  // ---- YAML ----

  // Where a value begins: at the line's first text, or after "key:", "- ", "? ", "[", "{" or ",";
  // after a tag or an anchor too (!!str "x", &a "x").
  static BOOL ValueStartsAt(CLineClassifier& lexer, const unsigned char* p) {
    const unsigned char* pBefore = lexer.CodeBefore(p);
    if (pBefore == nullptr || std::strchr(":-?[{,", *pBefore) != nullptr) return TRUE;
    const unsigned char* pWord = pBefore;
    while (pWord > lexer.m_pLineStart && !IsWhite(pWord[-1])) --pWord;
    return *pWord == '!' || *pWord == '&';
  }

  // | or > with its indicators (|-, >+, |2) and nothing after it but a comment, where a value begins:
  // the lines indented under the line are the scalar's text.
  static const unsigned char* BlockScalarAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    const unsigned char* pc = p + 1;
    while (*pc == '-' || *pc == '+' || (*pc >= '1' && *pc <= '9')) ++pc;
    const unsigned char* pRest = pc;
    while (*pRest != LF && IsWhite(*pRest)) ++pRest;
    if ((*pRest != LF && !(*pRest == '#' && pRest > pc)) || !ValueStartsAt(lexer, p)) return nullptr;
    const unsigned char* pText;
    OpenIndentedBlock(lexer, IndentOf(lexer.m_pLineStart, &pText), FALSE, FALSE);
    lexer.MarkCode(p);
    return pc;
  }

  // Inside a plain value (it's "so") a quote is text; where a value begins it opens a string.
  static const unsigned char* YamlQuoteAt(CLineClassifier& lexer, const unsigned char* p, const unsigned char*) {
    if (ValueStartsAt(lexer, p)) return nullptr;
    lexer.MarkCode(p);
    return p + 1;
  }

  // The rows of HOOK_RULES, each naming its hook: one out of LANGUAGE_HOOK's order stops the build.
  typedef CLineClassifier::CHookRule CHookRule;
  static constexpr CHookRule RULES[HOOK_COUNT] = {
    CHookRule{},  // HOOK_NONE
    CHookRule::AtCode(HOOK_PYTHON, "\"'()[]{};\\", &CLanguageHooks::PythonAt)
        .TrackingStatements()
        .AndAtLineText(&CLanguageHooks::StatementLineAt),
    CHookRule::AtCode(HOOK_CPP_RAW, "\"", &CLanguageHooks::CppRawAt),
    CHookRule::AtCode(HOOK_RUST_RAW, "\"", &CLanguageHooks::RustRawAt),
    CHookRule::AtLineStart(HOOK_POD, &CLanguageHooks::PodLineAt).OpeningDocs(&CLanguageHooks::OpensDocAt),
    CHookRule::AtLineStart(HOOK_RUBY_DOC, &CLanguageHooks::RubyDocLineAt).OpeningDocs(&CLanguageHooks::OpensDocAt),
    CHookRule::AtCode(HOOK_PERCENT, "%", &CLanguageHooks::PercentAt),
    CHookRule::AtCode(HOOK_CHAR_QUESTION, "?", &CLanguageHooks::CharQuestionAt),
    CHookRule::AtCode(HOOK_PUNCT_VARIABLE, "$", &CLanguageHooks::PunctVariableAt),
    CHookRule::AtCode(HOOK_BACKSLASH, "\\", &CLanguageHooks::BackslashAt),
    CHookRule::AtCode(HOOK_HEREDOC, "<", &CLanguageHooks::HeredocAt),
    CHookRule::AtCode(HOOK_REGEX, "/", &CLanguageHooks::RegexAt),
    CHookRule::AtCode(HOOK_SPANNING_REGEX, "/", &CLanguageHooks::SpanningRegexAt),
    CHookRule::AtCode(HOOK_HTML_CLOSE_COMMENT, "-", &CLanguageHooks::HtmlCloseCommentAt),
    CHookRule::AtCode(HOOK_PERL_QUOTES, "qmsty", &CLanguageHooks::PerlQuoteAt).AtWordStart(),
    CHookRule::AtLineStart(HOOK_FIXED_FORM, &CLanguageHooks::FixedFormLineAt),
    CHookRule::AtCode(HOOK_LONG_BRACKET, "-[", &CLanguageHooks::LongBracketAt),
    CHookRule::AtCode(HOOK_SIGIL, "~", &CLanguageHooks::SigilAt),
    CHookRule::AtCode(HOOK_LISP_CHAR, "?", &CLanguageHooks::LispCharAt),
    CHookRule::AtLineStart(HOOK_LINE_START_COMMENT, &CLanguageHooks::LineStartCommentAt),
    CHookRule::AtLineStart(HOOK_RST_COMMENT, &CLanguageHooks::RstCommentAt),
    CHookRule::AtCode(HOOK_BLOCK_SCALAR, "|>", &CLanguageHooks::BlockScalarAt).AndAtLineStart(&CLanguageHooks::IndentedLineAt),
    CHookRule::AtCode(HOOK_YAML_QUOTE, "\"'", &CLanguageHooks::YamlQuoteAt),
    CHookRule::AtCode(HOOK_EMBEDDED, "<", &CLanguageHooks::EmbeddedAt),
    CHookRule::AtCode(HOOK_QUOTED_STRING, "{", &CLanguageHooks::QuotedStringAt),
    CHookRule::AtCode(HOOK_TAG, "<", &CLanguageHooks::TagAt),
  };

  static constexpr BOOL RulesInHookOrder() {
    for (int i = 0; i < HOOK_COUNT; ++i) {
      if (RULES[i].m_nHook != i) return FALSE;
    }
    return TRUE;
  }
};

static_assert(CLanguageHooks::RulesInHookOrder(), "a row of CLanguageHooks::RULES is not at its hook's place in LANGUAGE_HOOK");

const CLineClassifier::CHookRule (&CLineClassifier::HOOK_RULES)[HOOK_COUNT] = CLanguageHooks::RULES;
