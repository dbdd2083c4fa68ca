// How a language's comments and strings are written, as the classifier reads them. The rows are
// data, in languages.toml; the front ends never see this.
#pragma once

// How a string form reads, as bits of CStringForm::m_nFlags.
enum {
  FORM_MULTILINE = 0x01,    // goes on over line ends
  FORM_DOUBLING = 0x02,     // a doubled close is text ('it''s' in SQL, "" in C# @"...")
  FORM_HOLE_DOLLAR = 0x04,  // ${code} inside is code (JavaScript templates)
  FORM_HOLE_BRACE = 0x08,   // {code} inside is code, {{ a brace (C# $"...")
  FORM_CHAR = 0x10,         // one character between the quotes, or no string at all ('a lifetime, 1'000)
  FORM_WORD_START = 0x20,   // opens only where no word character stands before it (don't, x')
  FORM_HOLE_HASH = 0x40,    // #{code} inside is code (Ruby)
  FORM_BOUNDED = 0x80,      // with FORM_MULTILINE: ends, unclosed, before a line that begins with a line
                            // comment, so that a quote misread carries its mistake no further
};

// One way to write a string: what opens it, what closes it, its escape character (0 for none).
struct CStringForm {
  const char* m_pszOpen;
  const char* m_pszClose;
  char m_chEscape;
  unsigned m_nFlags;
};

struct CBlockComment {
  const char* m_pszOpen;
  const char* m_pszClose;
  bool m_bNests;        // /* /* */ */ is one comment
  bool m_bHoldsStrings;  // a string inside is read as one, so a close in it ends nothing: (* "*)" *)
};

// The behaviours that a pair of markers cannot state. Each is one small hook of the classifier; a
// row of languages.toml names it in lower case without HOOK_ ("cpp_raw").
enum LANGUAGE_HOOK {
  HOOK_NONE,
  HOOK_PYTHON,          // string prefixes (r, b, f, u), triple quotes, docstrings
  HOOK_CPP_RAW,         // R"delim(...)delim" after R, u8R, uR, UR, LR
  HOOK_RUST_RAW,        // r"...", r#"..."#, br#"..."#
  HOOK_POD,             // Perl: =pod ... =cut is comment; __END__ and __DATA__ end the code
  HOOK_RUBY_DOC,        // Ruby: =begin ... =end is comment; __END__ ends the code
  HOOK_PERCENT,         // Ruby: %q(...), %w[...], %r|...|, %(...)
  HOOK_CHAR_QUESTION,   // Ruby: ?c is a character, ?" no quote
  HOOK_PUNCT_VARIABLE,  // Ruby and Perl: $' $" $` are variables, no quotes
  HOOK_BACKSLASH,       // shell: a backslash outside quotes takes the next character (it\'s)
  HOOK_HEREDOC,         // <<TAG, <<-TAG, <<~TAG, <<'TAG', <<"TAG": the lines up to TAG are a string
  HOOK_REGEX,           // /.../ where an operand may stand is a regular expression, on one line
  HOOK_SPANNING_REGEX,  // the same, over lines when not closed on its own (Ruby's and Perl's x flag)
  HOOK_HTML_CLOSE_COMMENT,  // JavaScript's scripts: --> with no code before it on its line is a line comment
  HOOK_PERL_QUOTES,     // q qq qw qr m s tr y and their delimiters
  HOOK_FIXED_FORM,      // Fortran 77: C, c, * or ! in the first column is a comment line
  HOOK_LONG_BRACKET,    // Lua: [[...]], [==[...]==] of any level; --[=[...]=] a comment, -- else one to the line's end
  HOOK_SIGIL,           // Elixir: ~s(...), ~r/.../, ~S"""...""" and the other sigils
  HOOK_LISP_CHAR,       // Emacs Lisp: ?x, ?" and ?\" are characters
  HOOK_LINE_START_COMMENT,  // assembly: # | @ ! as a line's first text make a comment, but #include is code
  HOOK_RST_COMMENT,     // reStructuredText: ".. text" and the lines indented under it are a comment
  HOOK_BLOCK_SCALAR,    // YAML: the lines under "key: |" or "key: >" are text
  HOOK_YAML_QUOTE,      // YAML: a quote opens a string only where a value starts, not inside a plain one
  HOOK_EMBEDDED,        // HTML: <script> and <style> hold another syntax, up to </script> and </style>
  HOOK_QUOTED_STRING,   // OCaml: {|...|} and {id|...|id}, no escapes, over lines
  HOOK_TAG,             // HTML: a tag, <a ...> or </a>, is code up to its >; a <!-- inside it opens nothing
  HOOK_COUNT
};

struct CSyntax;

// An element whose content is read in another syntax: HTML's <script> holds JavaScript.
struct CEmbeddedBlock {
  const char* m_pszTag;  // lower case: "script"
  const CSyntax* m_pSyntax;
};

// How a language's text is read. The arrays end at their first empty entry.
struct CSyntax {
  const char* m_apszLineComments[4];  // "//", "#"
  CBlockComment m_aBlocks[3];         // "/*" "*/"; the longer openings first
  bool m_bCommentAtWordStart;         // a line comment opens only at a word's start (${#x}, a#b)
  CStringForm m_aStrings[8];          // the longer openings first where one starts another
  LANGUAGE_HOOK m_anHooks[6];
  const char* m_pszNotHashBang;       // a first line that begins so is code, no #! line (Rust's #![...]); or nullptr
  // The lists below end with nullptr; each is at least that.
  const char* const* m_apszOperandWords;  // words after which an operand comes: a / there opens a regular
                                          // expression (return /x/), as a ?c or a %(...) does in Ruby
  const char* const* m_apszEndMarkers;    // a line of one of these alone ends the code (__END__)
  const char* const* m_apszQuoteWords;    // Perl's quote-like operators before a delimiter (q qq qw ...)
  const char* const* m_apszStringPrefixes;  // the words before a quote that a string hook reads: Python's r b f u
                                            // (in any case), C++'s raw R u8R, Rust's raw r br
  const char* const* m_apszCharPrefixes;    // the words a character may follow, in C's L'x' and Rust's b'x'
  const char* const* m_apszStatementWords;  // a line that begins with one begins a statement: brackets left open
                                            // before it are closed (Python's def and class)
  const char* const* m_apszLineStartComments;  // open a comment only as a line's first text (assembly's # | @ !)
  const char* const* m_apszDirectives;         // after #, a preprocessor's directive: code (include, define)
  const char* const* m_apszLiteralDirectives;  // reStructuredText's directives whose body is text (code-block)
  const char* const* m_apszNotComments;  // start as a comment does but are code (PHP's #[...], Pascal's {$ and (*$)
  CEmbeddedBlock m_aEmbedded[2];               // the elements read in another syntax, for the embedded hook
};
