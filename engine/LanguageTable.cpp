// The table of languages. Each row: its name; its extensions (lower case, no dot, the longer ones
// first where one ends another: "d.ts ts"); its file names; the interpreters a #! line names; its
// syntax. Syntaxes come first, shared by the languages that write comments and strings alike.
// Where two rows claim an extension, the first keeps it unless Languages.cpp settles it by content.
#include "LanguageTable.h"

namespace {

// Marks a string form that may run on over line ends. A form without it, such as one whose flags
// are 0, is meant for strings that close on the line they open on.
const unsigned ML = FORM_MULTILINE;
const unsigned MLB = FORM_MULTILINE | FORM_BOUNDED;  // multi-line, but a comment line ends it
// For strings that write their own quote by doubling it, as 'it''s' does in SQL. Every form marked
// so in this table has 0 as its escape character, so a backslash before the closing quote is
// ordinary text.
const unsigned DBL = FORM_DOUBLING;
// For a quote that holds a single character. It is kept apart from strings because many of these
// languages also use a lone quote, as in Rust's lifetime 'a or Haskell's name x', and a string
// form would take the code up to the next quote for text.
const unsigned CHR = FORM_CHAR;

// ---- C and its family ----
const CSyntax C_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {}};
// The parts of a row, in order: line comment marks, block comments with their nesting flag, a flag
// for marks that count only at the start of a word, string forms (opener, closer, escape
// character, flags) and hooks. C++ differs from C by its hook alone: in R"x(...)x" the closer
// depends on the delimiter chosen in the source, which no fixed pair can express.
const CSyntax CPP_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {HOOK_CPP_RAW}};
// The @" literal has its own form ahead of the plain quote. The raw string hook is needed because
// the Objective-C++ row shares this syntax.
const CSyntax OBJC_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false,
                             {{"@\"", "\"", '\\', 0}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {HOOK_CPP_RAW}};
// The text block's triple quote stands before the single one. Taken in the other order, """ would
// read as an empty string followed by the opening of a new one. The other rows below that have
// both keep the same order.
const CSyntax JAVA_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false,
                             {{"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {}};
// In a verbatim string the backslash is plain text and a quote is doubled, so @"C:\dir\" ends at
// its last quote; hence escape 0 and DBL. The interpolated $" form keeps the backslash. C# accepts
// $ and @ in either order, so both spellings are listed, and both come before the shorter openers.
// The brace flag is for holes such as {x}, which contain code and may contain quotes of their own.
const CSyntax CS_SYNTAX = {{"//"},
                           {{"/*", "*/", false}},
                           false,
                           {{"$@\"", "\"", 0, ML | DBL | FORM_HOLE_BRACE},
                            {"@$\"", "\"", 0, ML | DBL | FORM_HOLE_BRACE},
                            {"@\"", "\"", 0, ML | DBL},
                            {"\"\"\"", "\"\"\"", 0, ML},
                            {"$\"", "\"", '\\', FORM_HOLE_BRACE},
                            {"\"", "\"", '\\', 0},
                            {"'", "'", '\\', CHR}},
                           {}};
// A single quote opens a whole string here, not one character. Template strings between backquotes
// span lines and hold code in ${...}. The regex hook is needed because a pattern such as /["']/
// contains quotes that open no string.
const CSyntax JS_SYNTAX = {{"//"},
                           {{"/*", "*/", false}},
                           false,
                           {{"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}, {"`", "`", '\\', ML | FORM_HOLE_DOLLAR}},
                           {HOOK_REGEX}};
// Like C, except that a single quote opens a string of any length instead of one character. It
// serves many rows, so a change made for one language reaches all of them.
const CSyntax SLASH_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}}, {}};
// The single quote is left out on purpose: in ReasonML, one of the languages that share this row,
// 'a is a type variable and has no closing quote.
const CSyntax SLASH_DOUBLE_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}}, {}};
// A raw string between backquotes spans lines and has no escapes, so a backslash just before the
// closing backquote does not keep it open.
const CSyntax GO_SYNTAX = {{"//"},
                           {{"/*", "*/", false}},
                           false,
                           {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}, {"`", "`", 0, ML}},
                           {}};
// Block comments nest in Rust, so a commented-out region may contain another comment. Ordinary
// strings may span lines. Raw strings such as r#"..."# close with as many # as they opened with,
// which is left to the hook.
const CSyntax RUST_SYNTAX = {{"//"}, {{"/*", "*/", true}}, false, {{"\"", "\"", '\\', MLB}, {"'", "'", '\\', CHR}}, {HOOK_RUST_RAW}};
// In the forms with # a backslash alone escapes nothing, hence escape 0, and a bare quote does not
// close them: #"say "hi""# is one string. The triple forms come before the single ones that begin
// alike.
const CSyntax SWIFT_SYNTAX = {{"//"},
                              {{"/*", "*/", true}},
                              false,
                              {{"#\"\"\"", "\"\"\"#", 0, ML}, {"\"\"\"", "\"\"\"", '\\', ML}, {"#\"", "\"#", 0, 0}, {"\"", "\"", '\\', 0}},
                              {}};
// The triple-quoted string is raw, so it has no escape character, yet $ still inserts code in it;
// both string forms therefore carry the hole flag.
const CSyntax KOTLIN_SYNTAX = {{"//"},
                               {{"/*", "*/", true}},
                               false,
                               {{"\"\"\"", "\"\"\"", 0, ML | FORM_HOLE_DOLLAR}, {"\"", "\"", '\\', FORM_HOLE_DOLLAR}, {"'", "'", '\\', CHR}},
                               {}};
// Nested block comments as in Kotlin, but neither string form is marked for holes. In the
// triple-quoted form a backslash is plain text.
const CSyntax SCALA_SYNTAX = {{"//"},
                              {{"/*", "*/", true}},
                              false,
                              {{"\"\"\"", "\"\"\"", 0, ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}},
                              {}};
// Both quotes exist in a triple form that spans lines, and unlike Kotlin's these take backslash
// escapes. The triple forms must stay ahead of the single ones.
const CSyntax GROOVY_SYNTAX = {{"//"},
                               {{"/*", "*/", false}},
                               false,
                               {{"'''", "'''", '\\', ML}, {"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}},
                               {}};
// The same as Groovy but for one flag: Dart's block comments nest, so the two rows cannot be
// merged.
const CSyntax DART_SYNTAX = {{"//"},
                             {{"/*", "*/", true}},
                             false,
                             {{"'''", "'''", '\\', ML}, {"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}},
                             {}};
// D has two kinds of block comment and only the plus kind nests: /+ a /+ b +/ c +/ is a single
// comment, while the star kind ends at its first closer. The ordinary double-quoted string may
// span lines here, and the backquoted one has no escapes.
const CSyntax D_SYNTAX = {{"//"},
                          {{"/+", "+/", true}, {"/*", "*/", false}},
                          false,
                          {{"`", "`", 0, ML}, {"\"", "\"", '\\', ML}, {"'", "'", '\\', CHR}},
                          {}};
// The last field is the exception to the # comment: #[ opens an attribute, so a line such as
// #[Pure] is code. Strings may span lines in PHP, but the bounded flag lets a comment line end
// one, which limits the damage of a lone apostrophe in the HTML around the code.
const CSyntax PHP_SYNTAX = {{"//", "#"},
                            {{"/*", "*/", false}},
                            false,
                            {{"\"", "\"", '\\', MLB}, {"'", "'", '\\', MLB}, {"`", "`", '\\', MLB}},
                            {HOOK_HEREDOC},
                            "#["};
// Plain CSS has no line comment. Listing the double slash here would hide the rest of a line after
// an address inside an unquoted url(...).
const CSyntax CSS_SYNTAX = {{}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}}, {}};
// Strings may hold code in ${...}, including further quotes, as in "${f("a")}". Longer texts are
// written as heredocs, whose closing word is chosen in the source, hence the hook.
const CSyntax HCL_SYNTAX = {{"#", "//"},
                            {{"/*", "*/", false}},
                            false,
                            {{"\"", "\"", '\\', FORM_HOLE_DOLLAR}},
                            {HOOK_HEREDOC}};
// Block comments nest, and the backquoted raw string spans lines without escapes. The Jai row
// shares it.
const CSyntax ODIN_SYNTAX = {{"//"}, {{"/*", "*/", true}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}, {"`", "`", 0, ML}}, {}};
// The empty second list is deliberate: Zig has line comments but no block comments.
const CSyntax ZIG_SYNTAX = {{"//"}, {}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {}};

// ---- # and the scripting languages ----
const CSyntax PYTHON_SYNTAX = {{"#"}, {}, false, {}, {HOOK_PYTHON}};
// In $'it\'s' the backslash escapes, while in a plain '...' it does not, so '\' is a complete
// string; the two need separate forms. A # counts only at the start of a word, since $# and a#b
// contain no comment. The hooks are for a backslash outside quotes, as in \", and for heredocs.
const CSyntax SHELL_SYNTAX = {{"#"},
                              {},
                              true,
                              {{"$'", "'", '\\', ML}, {"\"", "\"", '\\', ML}, {"'", "'", 0, ML}, {"`", "`", '\\', ML}},
                              {HOOK_BACKSLASH, HOOK_HEREDOC}};
// Unlike the Bourne family, fish lets a backslash escape a quote inside single quotes, and it has
// no heredocs, so that hook is absent.
const CSyntax FISH_SYNTAX = {{"#"}, {}, true, {{"\"", "\"", '\\', MLB}, {"'", "'", '\\', MLB}}, {HOOK_BACKSLASH}};
// Much of Perl cannot be given as fixed pairs: POD blocks, q{...} and its relatives with a
// delimiter of the writer's choice, heredocs and regexes. Punctuation variables such as $" and $'
// contain a quote that opens nothing. The word flag matters for $#list, where # is part of the
// expression.
const CSyntax PERL_SYNTAX = {{"#"},
                             {},
                             true,
                             {{"\"", "\"", '\\', MLB}, {"'", "'", '\\', MLB}, {"`", "`", '\\', MLB}},
                             {HOOK_POD, HOOK_PERL_QUOTES, HOOK_HEREDOC, HOOK_SPANNING_REGEX, HOOK_PUNCT_VARIABLE}};
// Code can be inserted with #{...} in double quotes and backquotes but not in single quotes, so
// only those two forms have the hole flag; without it the # in "#{x}" needs care as a possible
// comment. The hooks are for =begin blocks, percent literals such as %w(a b), character literals
// such as ?", heredocs, regexes and punctuation variables.
const CSyntax RUBY_SYNTAX = {{"#"},
                             {},
                             false,
                             {{"\"", "\"", '\\', MLB | FORM_HOLE_HASH}, {"'", "'", '\\', MLB}, {"`", "`", '\\', MLB | FORM_HOLE_HASH}},
                             {HOOK_RUBY_DOC, HOOK_PERCENT, HOOK_CHAR_QUESTION, HOOK_HEREDOC, HOOK_SPANNING_REGEX, HOOK_PUNCT_VARIABLE}};
// Near to Ruby, but a single quote holds one character, backquotes have no form, and fewer hooks
// are needed.
const CSyntax CRYSTAL_SYNTAX = {{"#"},
                                {},
                                false,
                                {{"\"", "\"", '\\', MLB | FORM_HOLE_HASH}, {"'", "'", '\\', CHR}},
                                {HOOK_PERCENT, HOOK_HEREDOC}};
// Both quotes have a triple heredoc form, listed first. The hole flag is set on the two
// double-quote forms alone.
const CSyntax ELIXIR_SYNTAX = {{"#"},
                               {},
                               false,
                               {{"\"\"\"", "\"\"\"", '\\', ML | FORM_HOLE_HASH},
                                {"'''", "'''", '\\', ML},
                                {"\"", "\"", '\\', MLB | FORM_HOLE_HASH},
                                {"'", "'", '\\', MLB}},
                               {}};
// For simple formats with # comments and either quote. Neither form is multi-line, so a quote left
// open is meant to affect no more than its own line.
const CSyntax HASH_SYNTAX = {{"#"}, {}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}}, {}};
// As HASH_SYNTAX, but a single quote has no meaning, so an apostrophe opens nothing.
const CSyntax HASH_DOUBLE_SYNTAX = {{"#"}, {}, false, {{"\"", "\"", '\\', 0}}, {}};
// No string forms at all. Several rows that use it are close to prose, as Cucumber is, where the
// apostrophe in "don't" would otherwise open a string.
const CSyntax HASH_ONLY_SYNTAX = {{"#"}, {}, false, {}, {}};
const CSyntax HASH_WORD_SYNTAX = {{"#"}, {}, true, {}, {}};
// Either quote may hold a string of several lines in R. The bounded flag lets a comment line end
// one that was left open.
const CSyntax R_SYNTAX = {{"#"}, {}, false, {{"\"", "\"", '\\', MLB}, {"'", "'", '\\', MLB}}, {}};
// A single quote is an ordinary character in Tcl, so it has no form. A backslash can also escape a
// quote outside any string, which the hook is for.
const CSyntax TCL_SYNTAX = {{"#"}, {}, true, {{"\"", "\"", '\\', MLB}}, {HOOK_BACKSLASH}};
// The regex hook matters here because patterns are everyday code: in /#/ the # starts no comment,
// and in /"/ the quote opens no string.
const CSyntax AWK_SYNTAX = {{"#"}, {}, false, {{"\"", "\"", '\\', 0}}, {HOOK_REGEX}};
// A bracket comment #[[ begins with the line comment mark, so it has to win over #, or its later
// lines would pass for code. The bracket argument [[...]] takes no escapes.
const CSyntax CMAKE_SYNTAX = {{"#"}, {{"#[[", "]]", false}}, false, {{"[[", "]]", 0, ML}, {"\"", "\"", '\\', ML}}, {}};
// A # inside a word, as in a#b, is part of the value. The single quote has to stand at the start
// of a word too, so that a plain value such as don't opens no string; inside such a string the
// quote is doubled.
const CSyntax YAML_SYNTAX = {{"#"}, {}, true, {{"\"", "\"", '\\', 0}, {"'", "'", 0, DBL | FORM_WORD_START}}, {}};
// Single-quoted strings are literal in TOML: 'C:\dir\' ends at its last quote, hence escape 0 in
// both single-quote forms, while both double-quote forms take the backslash.
const CSyntax TOML_SYNTAX = {{"#"},
                             {},
                             false,
                             {{"\"\"\"", "\"\"\"", '\\', ML}, {"'''", "'''", 0, ML}, {"\"", "\"", '\\', 0}, {"'", "'", 0, 0}},
                             {}};
// The block comment opens with #=, which also begins with the line mark. A single quote after a
// name, as in A', is the transpose operator and has no partner, so the form is for characters
// only.
const CSyntax JULIA_SYNTAX = {{"#"},
                              {{"#=", "=#", true}},
                              false,
                              {{"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', MLB}, {"'", "'", '\\', CHR}},
                              {}};
// Block comments nest. The triple-quoted string is raw. A single quote also joins a type to a
// number, as in 1'i8, which is why it is not an ordinary string form.
const CSyntax NIM_SYNTAX = {{"#"},
                            {{"#[", "]#", true}},
                            false,
                            {{"\"\"\"", "\"\"\"", 0, ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}},
                            {}};
// Opener and closer of the block comment are the same ###, so nesting is impossible: the second
// one closes the first. All four string forms may span lines, and the single ones are bounded.
const CSyntax COFFEE_SYNTAX = {{"#"},
                               {{"###", "###", false}},
                               false,
                               {{"\"\"\"", "\"\"\"", '\\', ML}, {"'''", "'''", '\\', ML}, {"\"", "\"", '\\', MLB}, {"'", "'", '\\', MLB}},
                               {}};
// The escape character is the backquote, not the backslash, so "C:\dir\" ends at its last quote.
// Here-strings close with the quote followed by @, and a bare quote inside them closes nothing.
// Single quotes take no escape but doubling.
const CSyntax POWERSHELL_SYNTAX = {{"#"},
                                   {{"<#", "#>", false}},
                                   false,
                                   {{"@\"", "\"@", 0, ML}, {"@'", "'@", 0, ML}, {"\"", "\"", '`', MLB}, {"'", "'", 0, MLB | DBL}},
                                   {}};
// Two single quotes open and close the indented string. One single quote has no form, because Nix
// names may contain it, as foldl' does. Both strings can hold code in ${...}.
const CSyntax NIX_SYNTAX = {{"#"},
                            {{"/*", "*/", false}},
                            false,
                            {{"''", "''", 0, ML | FORM_HOLE_DOLLAR}, {"\"", "\"", '\\', MLB | FORM_HOLE_DOLLAR}},
                            {}};
// Descriptions are written between triple quotes over several lines, and a # inside them is text,
// not a comment.
const CSyntax GRAPHQL_SYNTAX = {{"#"}, {}, false, {{"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', 0}}, {}};
// Quotes mean nothing to make itself, and recipes or messages may hold unpaired ones, so there are
// no string forms. The backslash hook is for an escaped \#, which is a literal character.
const CSyntax MAKE_SYNTAX = {{"#"}, {}, false, {}, {HOOK_BACKSLASH}};

// ---- Other line comments ----
const CSyntax SQL_SYNTAX = {{"--"}, {{"/*", "*/", false}}, false, {{"'", "'", 0, MLB | DBL}, {"\"", "\"", 0, DBL}}, {}};
// A long bracket closes only with as many = as it opened with, so each level is a pair of its own:
// in [=[ a ]] b ]=] the ]] closes nothing. The block openers all begin with the line comment's two
// dashes and therefore have to win over it. Long strings take no escapes.
const CSyntax LUA_SYNTAX = {{"--"},
                            {{"--[==[", "]==]", false}, {"--[=[", "]=]", false}, {"--[[", "]]", false}},
                            false,
                            {{"[==[", "]==]", 0, ML}, {"[=[", "]=]", 0, ML}, {"[[", "]]", 0, ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}},
                            {}};
// Block comments nest. Names may end in a quote, as x' does, so the single quote is a character
// form and not a string.
const CSyntax HASKELL_SYNTAX = {{"--"}, {{"{-", "-}", true}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {}};
// A backslash is plain text and a quote is doubled. The tick also introduces attributes, as in
// Integer'First, where no closing quote follows.
const CSyntax ADA_SYNTAX = {{"--"}, {}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, CHR}}, {}};
// Ada's rules for quotes and ticks, as in clk'event, with block comments added.
const CSyntax VHDL_SYNTAX = {{"--"}, {{"/*", "*/", false}}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, CHR}}, {}};
// The name speaks of the dashes, but double-quoted strings are here as well, so that "a -- b"
// holds no comment. The single quote is left out.
const CSyntax DASH_ONLY_SYNTAX = {{"--"}, {}, false, {{"\"", "\"", '\\', 0}}, {}};
// A single quote is the quoting operator, as in '(a b), and has no partner, so it gets no form.
// Strings may span lines, and #| comments nest.
const CSyntax LISP_SYNTAX = {{";"}, {{"#|", "|#", true}}, false, {{"\"", "\"", '\\', ML}}, {}};
// Clojure has no #| block comment, which is the one difference from LISP_SYNTAX.
const CSyntax CLOJURE_SYNTAX = {{";"}, {}, false, {{"\"", "\"", '\\', ML}}, {}};
// For languages with ; comments whose strings stay on one line; CLOJURE_SYNTAX is the same with
// strings that may run on.
const CSyntax SEMICOLON_SYNTAX = {{";"}, {}, false, {{"\"", "\"", '\\', 0}}, {}};
// Either mark starts a comment. Values in such files are free text and may hold a lone quote, so
// no string form is given.
const CSyntax INI_SYNTAX = {{";", "#"}, {}, false, {}, {}};
// The C-style marks are for assembly that goes through a C preprocessor. The single quote is left
// out because some assemblers write a character as 'a with no closing quote.
const CSyntax ASM_SYNTAX = {{";", "//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}}, {}};
const CSyntax PERCENT_SYNTAX = {{"%"}, {}, false, {}, {}};
// Single quotes enclose atoms, such as 'hello world', which are given a string form so that a %
// inside them starts no comment.
const CSyntax ERLANG_SYNTAX = {{"%"}, {}, false, {{"\"", "\"", '\\', ML}, {"'", "'", '\\', 0}}, {}};
// The single quote counts only at the start of a word, because 0'a is a character code whose quote
// has no partner.
const CSyntax PROLOG_SYNTAX = {{"%"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', FORM_WORD_START}}, {}};
// After a name or a bracket the single quote is the transpose operator, as in A', so it opens a
// string only at the start of a word. Both quotes are escaped by doubling. Block comments nest.
const CSyntax MATLAB_SYNTAX = {{"%"},
                               {{"%{", "%}", true}},
                               false,
                               {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL | FORM_WORD_START}},
                               {}};
// Free-form source: a comment may start anywhere on the line with !, and both quotes are escaped
// by doubling.
const CSyntax FORTRAN_SYNTAX = {{"!"}, {}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL}}, {}};
// In fixed-form source a letter C or a star in the first column makes the line a comment. That
// depends on the column and not on a mark, so the hook is needed; the rest equals the free form.
const CSyntax FORTRAN_FIXED_SYNTAX = {{"!"}, {}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL}}, {HOOK_FIXED_FORM}};
// OCaml has no line comment, and its block comments nest. A single quote also begins type
// variables such as 'a, so it is a character form.
const CSyntax ML_SYNTAX = {{}, {{"(*", "*)", true}}, false, {{"\"", "\"", '\\', ML}, {"'", "'", '\\', CHR}}, {}};
// The same nesting block comment as ML_SYNTAX, with a line comment and a raw triple-quoted string
// added.
const CSyntax FSHARP_SYNTAX = {{"//"},
                               {{"(*", "*)", true}},
                               false,
                               {{"\"\"\"", "\"\"\"", 0, ML}, {"\"", "\"", '\\', ML}, {"'", "'", '\\', CHR}},
                               {}};
// The two block comments are separate pairs: a brace inside the parenthesis kind does not close
// it. Neither nests. Strings know no backslash, and 'it''s' is one string.
const CSyntax PASCAL_SYNTAX = {{"//"}, {{"(*", "*)", false}, {"{", "}", false}}, false, {{"'", "'", 0, DBL}}, {}};
// The single quote is a comment here, so it cannot open a string. The blank after REM keeps a name
// such as Remark from counting as a comment, and the word flag does the same for a name that
// merely contains the letters. The three spellings are listed one by one.
const CSyntax BASIC_SYNTAX = {{"'", "REM ", "rem ", "Rem "}, {}, true, {{"\"", "\"", 0, DBL}}, {}};
// Unlike BASIC_SYNTAX, the marks have no trailing blank, so a line holding nothing but REM matches
// too. Quotes get no form.
const CSyntax BATCH_SYNTAX = {{"::", "rem", "REM", "Rem"}, {}, true, {}, {}};
// No string forms, because text between tags may hold any number of lone apostrophes. Markdown and
// HTML share this row with the XML formats.
const CSyntax XML_SYNTAX = {{}, {{"<!--", "-->", false}}, false, {}, {}};
// Double quotes enclose comments in Smalltalk, so they must not appear among the strings. Strings
// use single quotes, doubled inside, and may span lines.
const CSyntax SMALLTALK_SYNTAX = {{}, {{"\"", "\"", false}}, false, {{"'", "'", 0, ML | DBL}}, {}};
// Both comment openers are words of the language and need the blank after them: "( " opens a
// comment, while "(x" is just another word. The flag adds that they must start a word.
const CSyntax FORTH_SYNTAX = {{"\\ "}, {{"( ", ")", false}}, true, {}, {}};
// The double quote is taken as the comment mark and is therefore no string form. The single quote
// needs the start of a word, so that an apostrophe within one opens nothing.
const CSyntax VIM_SYNTAX = {{"\""}, {}, true, {{"'", "'", 0, DBL | FORM_WORD_START}}, {}};
// TeX sets its quotation marks from plain quote characters, which come unpaired in running text,
// so none of them opens a string.
const CSyntax TEX_SYNTAX = {{"%"}, {}, false, {}, {}};
// The mark dnl is made of letters, so it must stand at the start of a word, or a longer name that
// contains it would begin a comment.
const CSyntax M4_SYNTAX = {{"dnl", "#"}, {}, true, {}, {}};
// The comment mark can follow code on the same line. Literals accept either quote, doubled to
// stand for itself.
const CSyntax COBOL_SYNTAX = {{"*>"}, {}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL}}, {}};
// This mark lies outside ASCII, so it is several bytes long in UTF-8. Keep the encoding of this
// source in mind when editing it: a file being counted matches only if it writes the mark with the
// same bytes.
const CSyntax APL_SYNTAX = {{"⍝"}, {}, false, {{"'", "'", 0, DBL}}, {}};
// Block comments nest in Rexx. Both quotes are escaped by doubling, so a backslash is plain text.
const CSyntax REXX_SYNTAX = {{"--"}, {{"/*", "*/", true}}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL}}, {}};
// One kind of string, with the quote doubled inside: "say ""hi""; bye" is a single string, and its
// semicolon starts no comment.
const CSyntax MUMPS_SYNTAX = {{";"}, {}, false, {{"\"", "\"", 0, DBL}}, {}};
// Everything is empty because plain text has neither comments nor strings to tell apart.
const CSyntax TEXT_SYNTAX = {{}, {}, false, {}, {}};
// JSON has no comments, so no mark is given; JSON5, which has them, uses SLASH_SYNTAX instead.
const CSyntax JSON_SYNTAX = {{}, {}, false, {{"\"", "\"", '\\', 0}}, {}};
// The opener with dashes stands before the shorter one that it begins with. In {{!-- {{x}} --}}
// the comment must run to the closer with dashes; read as the short form, it would end at the
// first }}.
const CSyntax HANDLEBARS_SYNTAX = {{}, {{"{{!--", "--}}", false}, {"{{!", "}}", false}, {"<!--", "-->", false}}, false, {}, {}};
// Template comments come on top of the HTML ones, since these files are commonly HTML with
// insertions. The later template rows follow the same plan with their own markers, and none has
// string forms, for the same reason as XML_SYNTAX.
const CSyntax TEMPLATE_HASH_SYNTAX = {{}, {{"{#", "#}", false}, {"<!--", "-->", false}}, false, {}, {}};
const CSyntax ERB_SYNTAX = {{}, {{"<%#", "%>", false}, {"<!--", "-->", false}}, false, {}, {}};
const CSyntax ASP_SYNTAX = {{}, {{"<%--", "--%>", false}, {"<!--", "-->", false}}, false, {}, {}};
const CSyntax SMARTY_SYNTAX = {{}, {{"{*", "*}", false}, {"<!--", "-->", false}}, false, {}, {}};
// Both comments close with the same mark, so they are told apart by their openers alone.
const CSyntax FREEMARKER_SYNTAX = {{}, {{"<#--", "-->", false}, {"<!--", "-->", false}}, false, {}, {}};
// Besides the two block pairs, a doubled # starts a line comment; a single # begins a directive,
// as in #set, and must stay code.
const CSyntax VELOCITY_SYNTAX = {{"##"}, {{"#*", "*#", false}, {"<!--", "-->", false}}, false, {}, {}};
// Three notations meet in one file: Razor's own, that of HTML and that of C#, so each brings its
// comment marks.
const CSyntax RAZOR_SYNTAX = {{"//"}, {{"@*", "*@", false}, {"<!--", "-->", false}, {"/*", "*/", false}}, false, {}, {}};
const CSyntax PUG_SYNTAX = {{"//"}, {}, false, {}, {}};
// Differs from CSS_SYNTAX by the line comment that these dialects add, and by giving no string
// forms.
const CSyntax SASS_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {}, {}};
// Names may contain a single quote, as h' does, so only the double quote is listed.
const CSyntax LEAN_SYNTAX = {{"--"}, {{"/-", "-/", true}}, false, {{"\"", "\"", '\\', 0}}, {}};
// Haskell's comments without its character form, so a name such as x' needs no special care.
const CSyntax AGDA_SYNTAX = {{"--"}, {{"{-", "-}", true}}, false, {{"\"", "\"", '\\', 0}}, {}};
// As ML_SYNTAX, but with no form for the single quote, which begins type variables such as 'a; a
// character literal is written #"a" and so falls under the string form.
const CSyntax SML_SYNTAX = {{}, {{"(*", "*)", true}}, false, {{"\"", "\"", '\\', ML}}, {}};
const CSyntax MODULA_SYNTAX = {{}, {{"(*", "*)", true}}, false, {{"\"", "\"", 0, 0}, {"'", "'", 0, 0}}, {}};
// The single quote marks a derivative, as in f'[x], and is therefore no string form.
const CSyntax MATHEMATICA_SYNTAX = {{}, {{"(*", "*)", true}}, false, {{"\"", "\"", '\\', ML}}, {}};
// A patch is counted as it stands: the lines it adds or removes may be comments in their own
// language, but none is treated as one here.
const CSyntax DIFF_SYNTAX = {{}, {}, false, {}, {}};
// Reference and flag lines also begin with #, so they count as comments along with the
// translators' notes.
const CSyntax PO_SYNTAX = {{"#"}, {}, false, {{"\"", "\"", '\\', 0}}, {}};
const CSyntax SAS_SYNTAX = {{}, {{"/*", "*/", false}}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL}}, {}};
// A single quote closes a macro reference that a backquote opened, so it never comes as a pair and
// has no form.
const CSyntax STATA_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}}, {}};
// A quote inside a string is written as the hexadecimal \22, so a backslash does not protect a
// real quote, hence escape 0.
const CSyntax LLVM_SYNTAX = {{";"}, {}, false, {{"\"", "\"", 0, 0}}, {}};
// Two semicolons start a line comment; the block pair uses one semicolon with a parenthesis, and
// it nests.
const CSyntax WAT_SYNTAX = {{";;"}, {{"(;", ";)", true}}, false, {{"\"", "\"", '\\', 0}}, {}};
// The double quote starts a comment, so strings use the single quote and the backquote, both
// escaped by doubling.
const CSyntax ABAP_SYNTAX = {{"\""}, {}, false, {{"'", "'", 0, DBL}, {"`", "`", 0, DBL}}, {}};
// SQL_SYNTAX without a form for double quotes, which enclose names here and not text.
const CSyntax PLSQL_SYNTAX = {{"--"}, {{"/*", "*/", false}}, false, {{"'", "'", 0, MLB | DBL}}, {}};
const CSyntax APPLESCRIPT_SYNTAX = {{"--", "#"}, {{"(*", "*)", true}}, false, {{"\"", "\"", '\\', 0}}, {}};
// Equal to LISP_SYNTAX today but a row of its own, used by Racket and Scheme, so that a change for
// these does not alter the Lisp rows.
const CSyntax RACKET_SYNTAX = {{";"}, {{"#|", "|#", true}}, false, {{"\"", "\"", '\\', ML}}, {}};
// Haskell's comments and character form, with a triple-quoted string that spans lines added in
// front.
const CSyntax ELM_SYNTAX = {{"--"}, {{"{-", "-}", true}}, false, {{"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {}};
const CSyntax GDSCRIPT_SYNTAX = {{"#"}, {}, false, {{"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}}, {}};
// The string list is empty as in PYTHON_SYNTAX, since the same hook is relied on for the strings.
const CSyntax MOJO_SYNTAX = {{"#"}, {}, false, {}, {HOOK_PYTHON}};
// Shares the POD hook with Perl but takes none of Perl's other hooks.
const CSyntax RAKU_SYNTAX = {{"#"}, {}, true, {{"\"", "\"", '\\', MLB}, {"'", "'", '\\', MLB}}, {HOOK_POD}};
// Typst is mostly running text, where quotes are punctuation, so no string form is given. Block
// comments nest.
const CSyntax TYPST_SYNTAX = {{"//"}, {{"/*", "*/", true}}, false, {}, {}};
// The Thrift row shares it, since Thrift accepts both line comment marks as well.
const CSyntax SQUIRREL_SYNTAX = {{"//", "#"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {}};
const CSyntax IDL_SYNTAX = {{";"}, {}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL}}, {}};
const CSyntax PLI_SYNTAX = {{}, {{"/*", "*/", false}}, false, {{"'", "'", 0, DBL}, {"\"", "\"", 0, DBL}}, {}};
// The # has to start a word, so one inside an argument, as in a#b, stays code. Quotes get no form.
const CSyntax DOCKER_SYNTAX = {{"#"}, {}, true, {}, {}};
// Either mark starts a comment, but inside a key or value, as in a!b, it is plain text, hence the
// word flag.
const CSyntax PROPERTIES_SYNTAX = {{"#", "!"}, {}, true, {}, {}};
// Follows BASIC_SYNTAX, with two spellings of REM instead of three.
const CSyntax BRIGHTSCRIPT_SYNTAX = {{"'", "REM ", "rem "}, {}, true, {{"\"", "\"", 0, DBL}}, {}};
const CSyntax XBASE_SYNTAX = {{"&&", "//", "*"}, {{"/*", "*/", false}}, true, {{"\"", "\"", 0, 0}, {"'", "'", 0, 0}}, {}};
const CSyntax HOON_SYNTAX = {{"::"}, {}, false, {{"'", "'", '\\', 0}, {"\"", "\"", '\\', 0}}, {}};
const CSyntax JANET_SYNTAX = {{"#"}, {}, false, {{"\"", "\"", '\\', ML}}, {}};
const CSyntax FENNEL_SYNTAX = {{";"}, {}, false, {{"\"", "\"", '\\', ML}}, {}};
// Differs from SLASH_DOUBLE_SYNTAX in that its block comments nest.
const CSyntax TABLEGEN_SYNTAX = {{"//"}, {{"/*", "*/", true}}, false, {{"\"", "\"", '\\', 0}}, {}};
const CSyntax UNREAL_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}}, {}};

}  // namespace

// Order decides who gets a shared extension. The five rows on top are there for that: Objective-C
// comes before MATLAB for m, Perl before Prolog for pl, TypeScript before Qt Linguist for ts,
// Verilog before Coq for v, and PHP before Assembly and Pascal for inc. The rest is roughly
// alphabetical, so before adding an extension search the table for it, and move the row up if it
// should win.
const CLanguage LANGUAGE_TABLE[] = {
    // The languages first that share an extension and are its common reading.
    {"Objective-C", "m", "", "", &OBJC_SYNTAX},
    {"Perl", "pl pm perl plx pmc psgi cgi t", "", "perl", &PERL_SYNTAX},
    {"TypeScript", "d.mts d.cts d.ts mts cts ts", "", "ts-node tsx deno bun", &JS_SYNTAX},
    {"Verilog", "v vh", "", "", &C_SYNTAX},
    {"PHP", "php php3 php4 php5 php7 php8 phtml phps inc", "", "php", &PHP_SYNTAX},

    {"ABAP", "abap", "", "", &ABAP_SYNTAX},
    {"ActionScript", "as", "", "", &SLASH_SYNTAX},
    {"Ada", "ada adb ads pad", "", "", &ADA_SYNTAX},
    {"Agda", "agda lagda", "", "", &AGDA_SYNTAX},
    {"AMPLE", "ample dofile startup", "", "", &SLASH_SYNTAX},
    {"ANTLR Grammar", "g4 g", "", "", &SLASH_SYNTAX},
    {"Ant", "build.xml", "build.xml", "", &XML_SYNTAX},
    {"Apex Trigger", "trigger", "", "", &SLASH_SYNTAX},
    {"APL", "apl apla aplc aplf apli apln aplo dyalog dyapp mipage", "", "apl dyalog", &APL_SYNTAX},
    {"AppleScript", "applescript", "", "osascript", &APPLESCRIPT_SYNTAX},
    {"Arduino Sketch", "ino", "", "", &CPP_SYNTAX},
    {"ArkTs", "ets", "", "", &JS_SYNTAX},
    {"Arturo", "art", "", "arturo", &SEMICOLON_SYNTAX},
    {"AsciiDoc", "adoc asciidoc", "", "", &TEXT_SYNTAX},
    {"ASP", "asa ashx asp axd", "", "", &ASP_SYNTAX},
    {"ASP.NET", "asax ascx asmx aspx master sitemap webinfo", "", "", &ASP_SYNTAX},
    {"AspectJ", "aj", "", "", &JAVA_SYNTAX},
    {"Assembly", "asm s inc", "", "", &ASM_SYNTAX},
    {"Assembly (preprocessed)", "sx", "", "", &C_SYNTAX},
    {"Astro", "astro", "", "", &JS_SYNTAX},
    {"Asymptote", "asy", "", "asy", &SLASH_SYNTAX},
    {"AutoHotkey", "ahk ahkl", "", "", &INI_SYNTAX},
    {"awk", "awk auk gawk mawk nawk", "", "awk gawk mawk nawk", &AWK_SYNTAX},
    {"Bazel", "bzl bazel", "build.bazel workspace workspace.bazel module.bazel", "", &PYTHON_SYNTAX},
    {"BizTalk Orchestration", "odx", "", "", &XML_SYNTAX},
    {"BizTalk Pipeline", "btp", "", "", &XML_SYNTAX},
    {"Blade", "blade.php", "", "", &HANDLEBARS_SYNTAX},
    {"Bourne Again Shell", "bash", ".bashrc .bash_profile .bash_logout .bash_aliases", "bash", &SHELL_SYNTAX},
    {"Bourne Shell", "sh", ".profile", "sh dash ash", &SHELL_SYNTAX},
    {"BrightScript", "brs", "", "", &BRIGHTSCRIPT_SYNTAX},
    {"builder", "xml.builder", "", "", &RUBY_SYNTAX},
    {"C", "c cats ec idc pgc", "", "tcc", &C_SYNTAX},
    {"C Shell", "csh tcsh", ".cshrc .tcshrc .login", "csh tcsh", &SHELL_SYNTAX},
    {"C#", "cs csx", "", "dotnet-script", &CS_SYNTAX},
    {"C++", "cpp c++ cc cp cxx cppm ixx pcc inl ipp tcc tpp txx", "", "", &CPP_SYNTAX},
    {"C/C++ Header", "h hh hpp hxx h++", "", "", &CPP_SYNTAX},
    {"Carbon", "carbon", "", "", &C_SYNTAX},
    {"CCS", "ccs", "", "", &C_SYNTAX},
    {"Chapel", "chpl", "", "", &SLASH_SYNTAX},
    {"Circom", "circom", "", "", &SLASH_DOUBLE_SYNTAX},
    {"Clean", "dcl icl", "", "", &C_SYNTAX},
    {"Clojure", "clj cljc edn boot riemann", "", "clojure", &CLOJURE_SYNTAX},
    {"ClojureScript", "cljs", "", "", &CLOJURE_SYNTAX},
    {"CMake", "cmake cmake.in", "cmakelists.txt", "cmake", &CMAKE_SYNTAX},
    {"COBOL", "cbl cob ccp cobol cpy", "", "", &COBOL_SYNTAX},
    {"CoCoA 5", "c5 cocoa5 cocoa5server cpkg5", "", "", &SLASH_SYNTAX},
    {"CoffeeScript", "coffee _coffee cjsx iced", "cakefile", "coffee", &COFFEE_SYNTAX},
    {"ColdFusion", "cfm cfml", "", "", &FREEMARKER_SYNTAX},
    {"ColdFusion CFScript", "cfc", "", "", &SLASH_SYNTAX},
    {"Coq", "coq v", "", "", &ML_SYNTAX},
    {"Crystal", "cr", "", "crystal", &CRYSTAL_SYNTAX},
    {"CSON", "cson", "", "", &HASH_SYNTAX},
    {"CSS", "css", "", "", &CSS_SYNTAX},
    {"CSV", "csv", "", "", &TEXT_SYNTAX},
    {"Cucumber", "feature", "", "", &HASH_ONLY_SYNTAX},
    {"CUDA", "cu cuh", "", "", &CPP_SYNTAX},
    {"Cython", "pyx pxd pxi", "", "cython", &PYTHON_SYNTAX},
    {"D", "d di", "", "rdmd", &D_SYNTAX},
    {"DAL", "da", "", "", &C_SYNTAX},
    {"Dart", "dart", "", "dart", &DART_SYNTAX},
    {"Delphi Form", "dfm", "", "", &PASCAL_SYNTAX},
    {"DenizenScript", "dsc", "", "", &HASH_ONLY_SYNTAX},
    {"dhall", "dhall", "", "", &AGDA_SYNTAX},
    {"DIET", "dt", "", "", &PUG_SYNTAX},
    {"diff", "diff patch", "", "", &DIFF_SYNTAX},
    {"DITA", "dita", "", "", &XML_SYNTAX},
    {"Dockerfile", "dockerfile containerfile", "dockerfile containerfile", "", &DOCKER_SYNTAX},
    {"DOORS Extension Language", "dxl", "", "", &C_SYNTAX},
    {"DOS Batch", "bat cmd btm", "", "", &BATCH_SYNTAX},
    {"Drools", "drl", "", "", &SLASH_SYNTAX},
    {"DTD", "dtd", "", "", &XML_SYNTAX},
    {"dtrace", "dtrace", "", "dtrace", &C_SYNTAX},
    {"ECPP", "ecpp", "", "", &XML_SYNTAX},
    {"EEx", "eex", "", "", &ERB_SYNTAX},
    {"EJS", "ejs", "", "", &ERB_SYNTAX},
    {"Elixir", "ex exs", "", "elixir", &ELIXIR_SYNTAX},
    {"Elm", "elm", "", "", &ELM_SYNTAX},
    {"Embedded Crystal", "ecr", "", "", &ERB_SYNTAX},
    {"ERB", "erb", "", "", &ERB_SYNTAX},
    {"Erlang", "erl hrl app.src xrl yrl es escript", "rebar.config", "escript", &ERLANG_SYNTAX},
    {"Expect", "exp", "", "expect", &TCL_SYNTAX},
    {"F#", "fs fsi", "", "", &FSHARP_SYNTAX},
    {"F# Script", "fsx", "", "", &FSHARP_SYNTAX},
    {"Fennel", "fnl", "", "fennel", &FENNEL_SYNTAX},
    {"Finite State Language", "fsl jssm", "", "", &SLASH_SYNTAX},
    {"Fish Shell", "fish", "", "fish", &FISH_SYNTAX},
    {"Flatbuffers", "fbs", "", "", &SLASH_DOUBLE_SYNTAX},
    {"Focus", "focexec", "", "", &TEXT_SYNTAX},
    {"Forth", "4th e4 f83 fb forth fpm fr frt ft fth rx", "", "gforth", &FORTH_SYNTAX},
    {"Fortran 77", "f f77 for ftn pfo", "", "", &FORTRAN_FIXED_SYNTAX},
    {"Fortran 90", "f90", "", "", &FORTRAN_SYNTAX},
    {"Fortran 95", "f95 f03 f08", "", "", &FORTRAN_SYNTAX},
    {"Freemarker Template", "ftl", "", "", &FREEMARKER_SYNTAX},
    {"Futhark", "fut", "", "", &DASH_ONLY_SYNTAX},
    {"FXML", "fxml", "", "", &XML_SYNTAX},
    {"GDScript", "gd", "", "", &GDSCRIPT_SYNTAX},
    {"Gencat NLS", "msg", "", "", &TEXT_SYNTAX},
    {"Glade", "glade ui", "", "", &XML_SYNTAX},
    {"Gleam", "gleam", "", "", &SLASH_DOUBLE_SYNTAX},
    {"GLSL", "comp fp frag frg fsh fshader geo geom glsl glslv gshader tesc tese vert vrx vsh vshader", "", "", &C_SYNTAX},
    {"Go", "go", "", "", &GO_SYNTAX},
    {"Godot Resource", "tres", "", "", &INI_SYNTAX},
    {"Godot Scene", "tscn", "", "", &INI_SYNTAX},
    {"Godot Shaders", "gdshader", "", "", &C_SYNTAX},
    {"Gradle", "gradle", "", "", &GROOVY_SYNTAX},
    {"Grails", "gsp", "", "", &ASP_SYNTAX},
    {"GraphQL", "gql graphql graphqls", "", "", &GRAPHQL_SYNTAX},
    {"Groovy", "groovy gant grt gtpl gvy", "jenkinsfile", "groovy", &GROOVY_SYNTAX},
    {"Haml", "haml haml.deface", "", "", &HASH_ONLY_SYNTAX},
    {"Handlebars", "handlebars hbs", "", "", &HANDLEBARS_SYNTAX},
    {"Harbour", "hb", "", "", &XBASE_SYNTAX},
    {"Hare", "ha", "", "", &SLASH_DOUBLE_SYNTAX},
    {"Haskell", "hs hsc lhs", "", "runhaskell runghc stack", &HASKELL_SYNTAX},
    {"Haxe", "hx hxsl", "", "", &SLASH_SYNTAX},
    {"HCL", "hcl nomad tf tfvars", "", "", &HCL_SYNTAX},
    {"HLSL", "cg cginc fxh hlsl hlsli shader", "", "", &C_SYNTAX},
    {"HolyC", "hc", "", "", &C_SYNTAX},
    {"Hoon", "hoon", "", "", &HOON_SYNTAX},
    {"HTML", "htm html html.hl xht", "", "", &XML_SYNTAX},
    {"HTML EEx", "heex leex", "", "", &ERB_SYNTAX},
    {"IDL", "dlm", "", "", &IDL_SYNTAX},
    {"Idris", "idr lidr", "", "", &HASKELL_SYNTAX},
    {"Igor Pro", "ipf", "", "", &SLASH_DOUBLE_SYNTAX},
    {"Imba", "imba", "", "", &HASH_SYNTAX},
    {"INI", "buildozer.spec ini lektorproject prefs", ".editorconfig .gitconfig", "", &INI_SYNTAX},
    {"InstallShield", "ism", "", "", &XML_SYNTAX},
    {"IPL", "ipl", "", "", &C_SYNTAX},
    {"Jai", "jai", "", "", &ODIN_SYNTAX},
    {"Janet", "janet", "", "janet", &JANET_SYNTAX},
    {"Java", "java", "", "java", &JAVA_SYNTAX},
    {"JavaScript", "js _js bones cjs es6 jake jsb jscad jsfl jslib jsm jspre jss mjs njs pac sjs ssjs xsjs xsjslib",
     "jakefile", "node nodejs gjs rhino qjs", &JS_SYNTAX},
    {"JavaServer Faces", "jsf", "", "", &ASP_SYNTAX},
    {"Jinja Template", "j2 jinja jinja2", "", "", &TEMPLATE_HASH_SYNTAX},
    {"JSON", "avsc composer.lock geojson gltf har json json-tmlanguage jsonl mcmeta mcmod.info "
     "tfstate tfstate.backup topojson webapp webmanifest yy yyp",
     ".arcconfig .htmlhintrc .tern-config .tern-project .watchmanconfig", "", &JSON_SYNTAX},
    {"JSON5", "json5", "", "", &SLASH_SYNTAX},
    {"JSP", "jsp jspf", "", "", &ASP_SYNTAX},
    {"JSX", "jsx", "", "", &JS_SYNTAX},
    {"Julia", "jl", "", "julia", &JULIA_SYNTAX},
    {"Juniper Junos", "junos", "", "", &HASH_ONLY_SYNTAX},
    {"Jupyter Notebook", "ipynb", "", "", &JSON_SYNTAX},
    {"Kermit", "ksc", "", "kermit", &HASH_ONLY_SYNTAX},
    {"Korn Shell", "ksh mksh", ".kshrc", "ksh mksh pdksh", &SHELL_SYNTAX},
    {"Kotlin", "kt ktm kts", "", "kotlin", &KOTLIN_SYNTAX},
    {"Lean", "lean hlean", "", "", &LEAN_SYNTAX},
    {"LESS", "less", "", "", &SASS_SYNTAX},
    {"lex", "l lex", "", "", &C_SYNTAX},
    {"LFE", "lfe", "", "", &LISP_SYNTAX},
    {"liquid", "liquid", "", "", &TEMPLATE_HASH_SYNTAX},
    {"Lisp", "asd cl el lisp lsp nl podsl sexp", "", "sbcl clisp ecl", &LISP_SYNTAX},
    {"LiveLink OScript", "oscript", "", "", &SLASH_SYNTAX},
    {"LLVM IR", "ll", "", "", &LLVM_SYNTAX},
    {"Logos", "x xm", "", "", &OBJC_SYNTAX},
    {"Logtalk", "lgt logtalk", "", "", &PROLOG_SYNTAX},
    {"Lua", "lua nse p8 pd_lua rbxs wlua", "", "lua luajit texlua", &LUA_SYNTAX},
    {"Luau", "luau", "", "luau", &LUA_SYNTAX},
    {"m4", "ac m4", "", "m4", &M4_SYNTAX},
    {"make", "am mak make mk", "makefile gnumakefile bsdmakefile kbuild makefile.in", "make gmake", &MAKE_SYNTAX},
    {"Mako", "mako mao", "", "", &HASH_ONLY_SYNTAX},
    {"Markdown", "contents.lr markdown md mdown mdwn mdx mkd mkdn mkdown ronn", "", "", &XML_SYNTAX},
    {"Mathematica", "cdf ma mathematica mt nbp wl wlt", "", "", &MATHEMATICA_SYNTAX},
    {"MATLAB", "m", "", "octave", &MATLAB_SYNTAX},
    {"Maven", "pom pom.xml", "pom.xml", "", &XML_SYNTAX},
    {"Meson", "meson.build", "meson.build meson_options.txt meson.options", "", &HASH_SYNTAX},
    {"Metal", "metal", "", "", &CPP_SYNTAX},
    {"Modelica", "mo", "", "", &C_SYNTAX},
    {"Modula3", "i3 ig m3 mg", "", "", &MODULA_SYNTAX},
    {"Mojo", "mojo", "", "mojo", &MOJO_SYNTAX},
    {"MSBuild script", "csproj vbproj vcproj wdproj wixproj btproj msbuild targets props vcxproj fsproj", "", "", &XML_SYNTAX},
    {"MUMPS", "mps", "", "", &MUMPS_SYNTAX},
    {"Mustache", "mustache", "", "", &HANDLEBARS_SYNTAX},
    {"MXML", "mxml", "", "", &XML_SYNTAX},
    {"NAnt script", "build", "", "", &XML_SYNTAX},
    {"NASTRAN DMAP", "dmap", "", "", &TEXT_SYNTAX},
    {"Nemerle", "n", "", "", &SLASH_SYNTAX},
    {"Nim", "nim nim.cfg nimble nimrod nims", "", "nim", &NIM_SYNTAX},
    {"Nix", "nix", "", "nix-shell", &NIX_SYNTAX},
    {"Nunjucks", "njk", "", "", &TEMPLATE_HASH_SYNTAX},
    {"Objective-C++", "mm", "", "", &OBJC_SYNTAX},
    {"OCaml", "eliom eliomi ml ml4 mli mll mly", "", "ocaml ocamlrun ocamlscript", &ML_SYNTAX},
    {"Odin", "odin", "", "", &ODIN_SYNTAX},
    {"OpenCL", "opencl", "", "", &C_SYNTAX},
    {"OpenSCAD", "scad", "", "", &SLASH_SYNTAX},
    {"Oracle Forms", "fmt", "", "", &C_SYNTAX},
    {"Oracle PL/SQL", "bod fnc prc spc trg", "", "", &PLSQL_SYNTAX},
    {"Oracle Reports", "rex", "", "", &C_SYNTAX},
    {"Pascal", "dpr lpr pas pascal pp inc", "", "instantfpc", &PASCAL_SYNTAX},
    {"Patran Command Language", "pcl ses", "", "", &C_SYNTAX},
    {"PEG", "peg", "", "", &HASH_SYNTAX},
    {"Pest", "pest", "", "", &SLASH_DOUBLE_SYNTAX},
    {"Pig Latin", "pig", "", "", &SQL_SYNTAX},
    {"PL/I", "pl1", "", "", &PLI_SYNTAX},
    {"PL/M", "lit plm", "", "", &PLI_SYNTAX},
    {"PlantUML", "iuml plantuml pu puml wsd", "", "", &TEXT_SYNTAX},
    {"PO File", "po pot", "", "", &PO_SYNTAX},
    {"Pony", "pony", "", "", &SLASH_DOUBLE_SYNTAX},
    {"PowerBuilder", "pbt sra srf srm srs sru srw", "", "", &SLASH_DOUBLE_SYNTAX},
    {"PowerShell", "ps1 psd1 psm1", "", "pwsh powershell", &POWERSHELL_SYNTAX},
    {"Prisma Schema", "prisma", "", "", &SLASH_DOUBLE_SYNTAX},
    {"Processing", "pde", "", "", &JAVA_SYNTAX},
    {"ProGuard", "", "proguard.pro proguard-rules.pro", "", &HASH_ONLY_SYNTAX},
    {"Prolog", "p prolog yap pl", "", "swipl gprolog yap", &PROLOG_SYNTAX},
    {"Properties", "properties", "", "", &PROPERTIES_SYNTAX},
    {"Protocol Buffers", "proto", "", "", &SLASH_SYNTAX},
    {"PRQL", "prql", "", "", &HASH_DOUBLE_SYNTAX},
    {"Pug", "jade pug", "", "", &PUG_SYNTAX},
    {"PureScript", "purs", "", "", &HASKELL_SYNTAX},
    {"Python", "py gyp gypi lmi py3 pyde pyi pyp pyt pyw rpy sage tac wsgi xpy",
     "sconstruct sconscript wscript .pythonrc", "python python2 python3 pypy pypy3", &PYTHON_SYNTAX},
    {"QML", "qbs qml", "", "", &JS_SYNTAX},
    {"Qt", "qrc", "", "", &XML_SYNTAX},
    {"Qt Linguist", "ts", "", "", &XML_SYNTAX},
    {"Qt Project", "pro pri", "", "qmake", &HASH_ONLY_SYNTAX},
    {"R", "r rd rsx", ".rprofile", "rscript r", &R_SYNTAX},
    {"Racket", "rkt rktd rktl scrbl", "", "racket", &RACKET_SYNTAX},
    {"Raku", "p6 pl6 pm6 raku rakumod rakutest", "", "raku perl6 rakudo", &RAKU_SYNTAX},
    {"RAML", "raml", "", "", &HASH_SYNTAX},
    {"RapydScript", "pyj", "", "", &PYTHON_SYNTAX},
    {"Razor", "cshtml razor", "", "", &RAZOR_SYNTAX},
    {"ReasonML", "re rei", "", "", &SLASH_DOUBLE_SYNTAX},
    {"ReScript", "res resi", "", "", &SLASH_DOUBLE_SYNTAX},
    {"reStructuredText", "rest rest.txt rst rst.txt", "", "", &TEXT_SYNTAX},
    {"Rexx", "pprx rexx", "", "rexx regina", &REXX_SYNTAX},
    {"RobotFramework", "robot", "", "", &HASH_ONLY_SYNTAX},
    {"Ruby", "rb builder eye gemspec god jbuilder mspec pluginspec podspec rabl rake rbuild rbw rbx ru ruby thor watchr",
     "rakefile gemfile guardfile podfile vagrantfile berksfile capfile brewfile .irbrc .pryrc", "ruby jruby rbx macruby",
     &RUBY_SYNTAX},
    {"Ruby HTML", "rhtml", "", "", &ERB_SYNTAX},
    {"Rust", "rs rs.in", "", "", &RUST_SYNTAX},
    {"SaltStack", "sls", "", "", &HASH_ONLY_SYNTAX},
    {"SAS", "sas", "", "", &SAS_SYNTAX},
    {"Sass", "sass", "", "", &SASS_SYNTAX},
    {"Scala", "kojo sbt sc scala", "", "scala", &SCALA_SYNTAX},
    {"Scheme", "sch scm sld sps ss", "", "guile chicken csi gsi", &RACKET_SYNTAX},
    {"SCSS", "scss", "", "", &SASS_SYNTAX},
    {"sed", "sed", "", "sed gsed", &HASH_ONLY_SYNTAX},
    {"SKILL", "il ils", "", "", &SEMICOLON_SYNTAX},
    {"Slice", "ice", "", "", &SLASH_DOUBLE_SYNTAX},
    {"Slim", "slim", "", "", &PUG_SYNTAX},
    {"Smalltalk", "st", "", "gst", &SMALLTALK_SYNTAX},
    {"Smarty", "smarty tpl", "", "", &SMARTY_SYNTAX},
    {"Snakemake", "smk", "snakefile", "", &PYTHON_SYNTAX},
    {"Softbridge Basic", "sbl", "", "", &BASIC_SYNTAX},
    {"SparForte", "sp", "", "spar", &ADA_SYNTAX},
    {"Specman e", "e", "", "", &SLASH_DOUBLE_SYNTAX},
    {"SQL", "cql mysql psql sql tab udf viw", "", "", &SQL_SYNTAX},
    {"SQL Data", "data.sql", "", "", &SQL_SYNTAX},
    {"SQL Stored Procedure", "spc.sql spoc.sql sproc.sql udf.sql", "", "", &SQL_SYNTAX},
    {"Squirrel", "nut", "", "sq squirrel", &SQUIRREL_SYNTAX},
    {"Standard ML", "fun sig sml", "", "sml", &SML_SYNTAX},
    {"Stata", "ado doh ihlp mata matah sthlp", "", "", &STATA_SYNTAX},
    {"Stylus", "styl", "", "", &SASS_SYNTAX},
    {"SugarSS", "sss", "", "", &SASS_SYNTAX},
    {"Svelte", "svelte", "", "", &XML_SYNTAX},
    {"SVG", "svg", "", "", &XML_SYNTAX},
    {"Swift", "swift", "", "swift", &SWIFT_SYNTAX},
    {"SWIG", "i swg", "", "", &C_SYNTAX},
    {"TableGen", "td", "", "", &TABLEGEN_SYNTAX},
    {"Tcl/Tk", "itk tcl tk tm", "", "tclsh wish jimsh", &TCL_SYNTAX},
    {"TEAL", "teal", "", "", &HASH_DOUBLE_SYNTAX},
    {"Teamcenter met", "met", "", "", &C_SYNTAX},
    {"Teamcenter mth", "mth", "", "", &HASH_ONLY_SYNTAX},
    {"Templ", "templ", "", "", &GO_SYNTAX},
    {"TeX", "aux bbx bib bst cbx dtx ins lbx ltx mkii mkiv mkvi sty tex cls", "", "", &TEX_SYNTAX},
    {"Text", "text txt", "", "", &TEXT_SYNTAX},
    {"Thrift", "thrift", "", "", &SQUIRREL_SYNTAX},
    {"Titanium Style Sheet", "tss", "", "", &CSS_SYNTAX},
    {"TNSDL", "cii cin", "", "", &C_SYNTAX},
    {"TOML", "toml", "cargo.lock pipfile poetry.lock", "", &TOML_SYNTAX},
    {"tspeg", "jspeg tspeg", "", "", &HASH_SYNTAX},
    {"TTCN", "ttcn ttcn2 ttcn3 ttcnpp", "", "", &C_SYNTAX},
    {"Twig", "twig", "", "", &TEMPLATE_HASH_SYNTAX},
    {"Typst", "typ", "", "", &TYPST_SYNTAX},
    {"Umka", "um", "", "umka", &C_SYNTAX},
    {"Unity-Prefab", "prefab", "", "", &HASH_ONLY_SYNTAX},
    {"Vala", "vala", "", "", &SLASH_SYNTAX},
    {"Vala Header", "vapi", "", "", &SLASH_SYNTAX},
    {"VB for Applications", "vba", "", "", &BASIC_SYNTAX},
    {"Velocity Template Language", "vm vtl", "", "", &VELOCITY_SYNTAX},
    {"VHDL", "vhd vhdl vhf vhi vho vhs vht vhw", "", "", &VHDL_SYNTAX},
    {"vim script", "vim", ".vimrc _vimrc .gvimrc", "", &VIM_SYNTAX},
    {"Visual Basic", "bas ctl dsr frm", "", "", &BASIC_SYNTAX},
    {"Visual Basic .NET", "vb vbhtml", "", "", &BASIC_SYNTAX},
    {"Visual Basic Script", "vbs", "", "", &BASIC_SYNTAX},
    {"Visual Fox Pro", "sca scx", "", "", &XBASE_SYNTAX},
    {"Visualforce Component", "component", "", "", &XML_SYNTAX},
    {"Visualforce Page", "page", "", "", &XML_SYNTAX},
    {"Vuejs Component", "vue", "", "", &XML_SYNTAX},
    {"Vyper", "vy", "", "", &PYTHON_SYNTAX},
    {"WebAssembly", "wast wat", "", "", &WAT_SYNTAX},
    {"WGSL", "wgsl", "", "", &SLASH_DOUBLE_SYNTAX},
    {"Windows Message File", "mc", "", "", &INI_SYNTAX},
    {"Windows Module Definition", "def", "", "", &INI_SYNTAX},
    {"Windows Resource File", "rc rc2", "", "", &C_SYNTAX},
    {"WiX include", "wxi", "", "", &XML_SYNTAX},
    {"WiX source", "wxs", "", "", &XML_SYNTAX},
    {"WiX string localization", "wxl", "", "", &XML_SYNTAX},
    {"WXML", "wxml", "", "", &XML_SYNTAX},
    {"WXSS", "wxss", "", "", &CSS_SYNTAX},
    {"X++", "xpo", "", "", &SLASH_SYNTAX},
    {"xBase", "prg prw", "", "", &XBASE_SYNTAX},
    {"xBase Header", "ch", "", "", &XBASE_SYNTAX},
    {"XAML", "xaml", "", "", &XML_SYNTAX},
    {"XHTML", "xhtml", "", "", &XML_SYNTAX},
    {"XMI", "xmi", "", "", &XML_SYNTAX},
    {"XML", "adml admx ant app.config axml builds ccproj ccxml classpath cproject dll.config dotsettings filters "
     "grxml iml ivy jelly jsproj kml launch mdpolicy mjml natvis ndproj nproj nuspec odd osm plist "
     "proj psc1 pt rdf resx rss scxml sfproj srdf storyboard sttheme sublime-snippet tmcommand tml tmlanguage "
     "tmpreferences tmsnippet tmtheme urdf ux vstemplate vxml web.config web.debug.config web.release.config wsf x3d "
     "xacro xib xlf xliff xml xml.dist xproj xsd.xml xspec xul zcml",
     ".classpath .cproject .project", "", &XML_SYNTAX},
    {"XQuery", "xq xql xqm xquery xqy", "", "", &ML_SYNTAX},
    {"XSD", "xsd", "", "", &XML_SYNTAX},
    {"XSLT", "xsl xslt", "", "", &XML_SYNTAX},
    {"Xtend", "xtend", "", "", &JAVA_SYNTAX},
    {"yacc", "y yacc", "", "", &C_SYNTAX},
    {"YAML", "glide.lock reek rviz sublime-syntax yaml yaml-tmlanguage yml",
     ".clang-format .clang-tidy .gemrc", "", &YAML_SYNTAX},
    {"Zig", "zig zon", "", "", &ZIG_SYNTAX},
    {"zsh", "zsh", ".zshrc .zshenv .zprofile .zlogin .zlogout", "zsh", &SHELL_SYNTAX},

};

// Taken from the array itself, so adding or removing a row needs no second edit. It must stay
// below the array in this file, where the number of rows is known.
const int LANGUAGE_TABLE_SIZE = static_cast<int>(sizeof(LANGUAGE_TABLE) / sizeof(LANGUAGE_TABLE[0]));
