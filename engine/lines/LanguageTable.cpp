// The table of languages. Each row: its name; its extensions (lower case, no dot, the longer ones
// first where one ends another: "d.ts ts"); its file names; the interpreters a #! line names; its
// syntax. Syntaxes come first, shared by the languages that write comments and strings alike.
// Where two rows claim an extension, the first keeps it unless Languages.cpp settles it by content.
#include "lines/LanguageTable.h"

namespace {

// Short names for the flags in the fourth field of a string form. They are joined with |, so a
// form can carry several at once. A 0 there means a plain string that ends on its own line, with
// no doubling and no holes.
const unsigned ML = FORM_MULTILINE;
// Suits languages whose strings may span lines but whose text often holds a stray quote, as in a
// regex or in prose. Plain ML would let such a quote swallow code and comments up to the next
// quote, however far away.
const unsigned MLB = FORM_MULTILINE | FORM_BOUNDED;  // multi-line, but a comment line ends it
// Marks strings that hold their closing mark by writing it twice: 'it''s' is one string, not 'it'
// followed by 's'. It mostly goes with an escape of 0, since these languages treat a backslash as
// plain text.
const unsigned DBL = FORM_DOUBLING;
// Marks a quote that opens a character literal rather than a string. It matters where the same
// mark has other uses, such as a Rust lifetime 'a or a Haskell name x', which have no closing
// quote to look for.
const unsigned CHR = FORM_CHAR;

// ---- C and its family ----
const CSyntax C_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {}, nullptr};
// The fields run in this order: line comment marks, block pairs with a nesting flag, the flag for
// marks that need a word start, string forms (opener, closer, escape or 0, flags), hooks, and an
// exception to the line marks or nullptr. It adds to C_SYNTAX the hook for raw strings, whose
// closing mark depends on the opening one: in R"x(a)" b)x" the first )" closes nothing, which a
// fixed pair cannot express.
const CSyntax CPP_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {HOOK_CPP_RAW}, nullptr};
// The Objective-C++ row points here too, so the C++ raw string hook is kept. The @" opener takes
// the at sign along with the quote, and both string forms then close on a plain quote with
// backslash escapes.
const CSyntax OBJC_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false,
                             {{"@\"", "\"", '\\', 0}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {HOOK_CPP_RAW}, nullptr};
// The text block """ has to come before the single quote mark. Read the other way round, """ would
// be an empty string followed by an opening quote, and a // inside the block would pass for a
// comment.
const CSyntax JAVA_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false,
                             {{"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {}, nullptr};
// Prefixes decide how a string ends, so the prefixed openers come before the bare quote. In
// @"C:\dir\" the backslash is plain text and the last quote closes, hence escape 0 with doubling;
// in "a\"b" the backslash hides the quote, hence '\\'. Forms with a $ also carry FORM_HOLE_BRACE,
// because a quote inside {...} belongs to the code in the hole and does not close the string.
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
                           {}, nullptr};
// Here ' opens a full string, so it has no CHR. A template in backquotes may span lines and hold
// ${...} code with strings of its own. The regex hook is needed because / may divide or open a
// regex: in /["]/ the quote opens no string. TypeScript, JSX and QML share this syntax, so a
// change here reaches them too.
const CSyntax JS_SYNTAX = {{"//"},
                           {{"/*", "*/", false}},
                           false,
                           {{"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}, {"`", "`", '\\', ML | FORM_HOLE_DOLLAR}},
                           {HOOK_REGEX}, nullptr};
// Differs from C_SYNTAX in the flag of the ' form: it is a string of any length, as in 'abc', not
// a character literal.
const CSyntax SLASH_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}}, {}, nullptr};
// Has no ' form at all, so a lone apostrophe opens nothing. That suits languages such as ReScript,
// where 'a names a type variable and has no closing mark.
const CSyntax SLASH_DOUBLE_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}}, {}, nullptr};
// The backquote form has escape 0, as a Go raw string knows no escapes: `a\` ends at the second
// backquote. With a backslash escape it would run on into the code after it.
const CSyntax GO_SYNTAX = {{"//"},
                           {{"/*", "*/", false}},
                           false,
                           {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}, {"`", "`", 0, ML}},
                           {}, nullptr};
const CSyntax RUST_SYNTAX = {{"//"}, {{"/*", "*/", true}}, false, {{"\"", "\"", '\\', MLB}, {"'", "'", '\\', CHR}}, {HOOK_RUST_RAW}, nullptr};
// The order goes from the longest opener to the shortest, since #" begins #""" and " begins """.
// The # forms close on a quote with its #, so in #"a "b" c"# the inner quotes are text, and their
// escape of 0 leaves a backslash plain.
const CSyntax SWIFT_SYNTAX = {{"//"},
                              {{"/*", "*/", true}},
                              false,
                              {{"#\"\"\"", "\"\"\"#", 0, ML}, {"\"\"\"", "\"\"\"", '\\', ML}, {"#\"", "\"#", 0, 0}, {"\"", "\"", '\\', 0}},
                              {}, nullptr};
// The raw """ form takes no escapes but still has ${...} holes, so it combines escape 0 with
// FORM_HOLE_DOLLAR. In "${m["k"]}" the quotes around k belong to the hole; without the flag the
// string would end before k.
const CSyntax KOTLIN_SYNTAX = {{"//"},
                               {{"/*", "*/", true}},
                               false,
                               {{"\"\"\"", "\"\"\"", 0, ML | FORM_HOLE_DOLLAR}, {"\"", "\"", '\\', FORM_HOLE_DOLLAR}, {"'", "'", '\\', CHR}},
                               {}, nullptr};
// Like Kotlin, but without the hole flag on its strings. The """ form has escape 0, so a backslash
// before the closing quotes does not keep the string open.
const CSyntax SCALA_SYNTAX = {{"//"},
                              {{"/*", "*/", true}},
                              false,
                              {{"\"\"\"", "\"\"\"", 0, ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}},
                              {}, nullptr};
// Both triple forms come before the single marks that begin them, and unlike Kotlin's they honour
// a backslash. The Gradle row shares this syntax.
const CSyntax GROOVY_SYNTAX = {{"//"},
                               {{"/*", "*/", false}},
                               false,
                               {{"'''", "'''", '\\', ML}, {"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}},
                               {}, nullptr};
const CSyntax DART_SYNTAX = {{"//"},
                             {{"/*", "*/", true}},
                             false,
                             {{"'''", "'''", '\\', ML}, {"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}},
                             {}, nullptr};
const CSyntax D_SYNTAX = {{"//"},
                          {{"/+", "+/", true}, {"/*", "*/", false}},
                          false,
                          {{"`", "`", 0, ML}, {"\"", "\"", '\\', ML}, {"'", "'", '\\', CHR}},
                          {}, nullptr};
// The last field is an exception to the line marks: # starts a comment, but #[ opens an attribute,
// which is code. Strings may span lines and are bounded, since an apostrophe in the HTML around
// the code could otherwise run far. The hook reads heredocs, whose end word is chosen in the text.
const CSyntax PHP_SYNTAX = {{"//", "#"},
                            {{"/*", "*/", false}},
                            false,
                            {{"\"", "\"", '\\', MLB}, {"'", "'", '\\', MLB}, {"`", "`", '\\', MLB}},
                            {HOOK_HEREDOC},
                            "#["};
// The list of line marks is empty because // has no meaning in plain CSS and may stand in a
// url(...) value, where the rest of the line is still code.
const CSyntax CSS_SYNTAX = {{}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}}, {}, nullptr};
// A string may hold ${...} with quoted keys inside, as in "${m["k"]}", hence the hole flag. There
// is no ' form, so an apostrophe opens nothing.
const CSyntax HCL_SYNTAX = {{"#", "//"},
                            {{"/*", "*/", false}},
                            false,
                            {{"\"", "\"", '\\', FORM_HOLE_DOLLAR}},
                            {HOOK_HEREDOC}, nullptr};
const CSyntax ODIN_SYNTAX = {{"//"}, {{"/*", "*/", true}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}, {"`", "`", 0, ML}}, {}, nullptr};
const CSyntax ZIG_SYNTAX = {{"//"}, {}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {}, nullptr};

// ---- # and the scripting languages ----
const CSyntax PYTHON_SYNTAX = {{"#"}, {}, false, {}, {HOOK_PYTHON}, nullptr};
// The quotes differ in their escapes: in 'a\' the backslash is text and the second quote closes,
// while $'it\'s' goes on past \'. So $' needs its own form ahead of the plain one. The true flag
// keeps a # inside a word, as in $# or a#b, from starting a comment. The backslash hook covers
// characters quoted outside strings: \" opens nothing.
const CSyntax SHELL_SYNTAX = {{"#"},
                              {},
                              true,
                              {{"$'", "'", '\\', ML}, {"\"", "\"", '\\', ML}, {"'", "'", 0, ML}, {"`", "`", '\\', ML}},
                              {HOOK_BACKSLASH, HOOK_HEREDOC}, nullptr};
// In fish a backslash does escape a quote inside single quotes, so ' has '\\' here and not the 0
// of SHELL_SYNTAX. The language has neither heredocs nor backquotes, so those parts are absent.
const CSyntax FISH_SYNTAX = {{"#"}, {}, true, {{"\"", "\"", '\\', MLB}, {"'", "'", '\\', MLB}}, {HOOK_BACKSLASH}, nullptr};
// Fixed pairs cannot describe much of Perl, so the hooks do the work: POD blocks, quotes with a
// delimiter of the writer's choice such as q{...}, heredocs, regexes that span lines, and
// variables named by punctuation, such as $" or $', whose quote opens no string. The true flag
// keeps $#list, the last index of an array, from being cut at the #.
const CSyntax PERL_SYNTAX = {{"#"},
                             {},
                             true,
                             {{"\"", "\"", '\\', MLB}, {"'", "'", '\\', MLB}, {"`", "`", '\\', MLB}},
                             {HOOK_POD, HOOK_PERL_QUOTES, HOOK_HEREDOC, HOOK_SPANNING_REGEX, HOOK_PUNCT_VARIABLE}, nullptr};
// Double quotes and backquotes carry the #{...} hole flag and single quotes do not, as Ruby does
// no interpolation in those. The third field is false, unlike Perl's, because x = 1#note does hold
// a comment. Among the hooks, the one for ? deals with literals such as ?", whose quote would
// otherwise open a string.
const CSyntax RUBY_SYNTAX = {{"#"},
                             {},
                             false,
                             {{"\"", "\"", '\\', MLB | FORM_HOLE_HASH}, {"'", "'", '\\', MLB}, {"`", "`", '\\', MLB | FORM_HOLE_HASH}},
                             {HOOK_RUBY_DOC, HOOK_PERCENT, HOOK_CHAR_QUESTION, HOOK_HEREDOC, HOOK_SPANNING_REGEX, HOOK_PUNCT_VARIABLE}, nullptr};
// Takes Ruby's double-quoted strings with their holes, but ' marks a character literal, so it has
// CHR and does not span lines.
const CSyntax CRYSTAL_SYNTAX = {{"#"},
                                {},
                                false,
                                {{"\"", "\"", '\\', MLB | FORM_HOLE_HASH}, {"'", "'", '\\', CHR}},
                                {HOOK_PERCENT, HOOK_HEREDOC}, nullptr};
// The triple marks come first, as each begins with a single mark that has a form of its own. They
// are plain ML, without the bound, because documentation text in them may well have lines that
// start with #.
const CSyntax ELIXIR_SYNTAX = {{"#"},
                               {},
                               false,
                               {{"\"\"\"", "\"\"\"", '\\', ML | FORM_HOLE_HASH},
                                {"'''", "'''", '\\', ML},
                                {"\"", "\"", '\\', MLB | FORM_HOLE_HASH},
                                {"'", "'", '\\', MLB}},
                               {}, nullptr};
// The general case for languages with # comments and both kinds of quotes. The next two take away
// first the ' form and then strings altogether; choose between them by what a lone apostrophe
// means in the language.
const CSyntax HASH_SYNTAX = {{"#"}, {}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}}, {}, nullptr};
const CSyntax HASH_DOUBLE_SYNTAX = {{"#"}, {}, false, {{"\"", "\"", '\\', 0}}, {}, nullptr};
// With no string forms, quotes are ordinary text. In a Cucumber step such as "Given the user's
// name" the apostrophe then hides nothing, and a # after it still counts as the comment mark.
const CSyntax HASH_ONLY_SYNTAX = {{"#"}, {}, false, {}, {}, nullptr};
const CSyntax HASH_WORD_SYNTAX = {{"#"}, {}, true, {}, {}, nullptr};
// Differs from HASH_SYNTAX in that strings may run over several lines, up to a comment line if no
// closing quote turns up.
const CSyntax R_SYNTAX = {{"#"}, {}, false, {{"\"", "\"", '\\', MLB}, {"'", "'", '\\', MLB}}, {}, nullptr};
// Tcl gives the apostrophe no meaning, so there is no ' form. The backslash hook keeps a quote
// written as \" outside a string from opening one.
const CSyntax TCL_SYNTAX = {{"#"}, {}, true, {{"\"", "\"", '\\', MLB}}, {HOOK_BACKSLASH}, nullptr};
// The regex hook is what lets a pattern such as /#/ or /"/ stand in a rule: without it the first
// would start a comment and the second a string.
const CSyntax AWK_SYNTAX = {{"#"}, {}, false, {{"\"", "\"", '\\', 0}}, {HOOK_REGEX}, nullptr};
// The block opener #[[ begins with the line mark #, so the longer mark has to win, or a bracket
// comment would end with its first line. Bracket arguments [[...]] take no escapes, while quoted
// ones do, and both may span lines.
const CSyntax CMAKE_SYNTAX = {{"#"}, {{"#[[", "]]", false}}, false, {{"[[", "]]", 0, ML}, {"\"", "\"", '\\', ML}}, {}, nullptr};
// In YAML a # counts after white space, so a#b is a plain value; the true flag is for that. The '
// form needs a word start, so the apostrophe in don't opens nothing, and it doubles its mark:
// 'it''s' is one string.
const CSyntax YAML_SYNTAX = {{"#"}, {}, true, {{"\"", "\"", '\\', 0}, {"'", "'", 0, DBL | FORM_WORD_START}}, {}, nullptr};
// Double quotes take escapes and single quotes do not: 'C:\dir\' is complete, and its last
// backslash does not hide the quote. The triple forms follow the same split and come before the
// single marks.
const CSyntax TOML_SYNTAX = {{"#"},
                             {},
                             false,
                             {{"\"\"\"", "\"\"\"", '\\', ML}, {"'''", "'''", 0, ML}, {"\"", "\"", '\\', 0}, {"'", "'", 0, 0}},
                             {}, nullptr};
// The pair #= ... =# nests, and its opener begins with the line mark #, so the pair has to be
// tried before it. The ' is flagged CHR because A' also means the adjoint of A, where no literal
// starts.
const CSyntax JULIA_SYNTAX = {{"#"},
                              {{"#=", "=#", true}},
                              false,
                              {{"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', MLB}, {"'", "'", '\\', CHR}},
                              {}, nullptr};
// As in Julia, the block opener #[ begins with the line mark and its comments nest. The """ form
// has escape 0, since Nim reads a backslash there as text.
const CSyntax NIM_SYNTAX = {{"#"},
                            {{"#[", "]#", true}},
                            false,
                            {{"\"\"\"", "\"\"\"", 0, ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}},
                            {}, nullptr};
// The mark ### both opens and closes, so such comments cannot nest: a second ### can only mean the
// end. It also begins with the line mark #, which must not be matched first, or just one line
// would count as comment.
const CSyntax COFFEE_SYNTAX = {{"#"},
                               {{"###", "###", false}},
                               false,
                               {{"\"\"\"", "\"\"\"", '\\', ML}, {"'''", "'''", '\\', ML}, {"\"", "\"", '\\', MLB}, {"'", "'", '\\', MLB}},
                               {}, nullptr};
// PowerShell escapes with a backquote, so "C:\dir\" ends at its last quote, while a quote after a
// backquote does not close the string. The here-strings come first and close on "@ or '@, so
// single quotes of either kind inside them are text.
const CSyntax POWERSHELL_SYNTAX = {{"#"},
                                   {{"<#", "#>", false}},
                                   false,
                                   {{"@\"", "\"@", 0, ML}, {"@'", "'@", 0, ML}, {"\"", "\"", '`', MLB}, {"'", "'", 0, MLB | DBL}},
                                   {}, nullptr};
// Two apostrophes open and close the multi-line string, so one apostrophe in its text, as in
// don't, does not end it. Both forms may hold ${...} with strings inside.
const CSyntax NIX_SYNTAX = {{"#"},
                            {{"/*", "*/", false}},
                            false,
                            {{"''", "''", 0, ML | FORM_HOLE_DOLLAR}, {"\"", "\"", '\\', MLB | FORM_HOLE_DOLLAR}},
                            {}, nullptr};
// The """ descriptions come before the single quote and span lines, so a # inside one is text and
// not a comment.
const CSyntax GRAPHQL_SYNTAX = {{"#"}, {}, false, {{"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', 0}}, {}, nullptr};
// Quotes have no meaning to make itself, and recipe text may hold a lone one, so there are no
// string forms. The backslash hook is for \#, which stands for the character and starts no
// comment.
const CSyntax MAKE_SYNTAX = {{"#"}, {}, false, {}, {HOOK_BACKSLASH}, nullptr};

// ---- Other line comments ----
const CSyntax SQL_SYNTAX = {{"--"}, {{"/*", "*/", false}}, false, {{"'", "'", 0, MLB | DBL}, {"\"", "\"", 0, DBL}}, {}, nullptr};
// The closing mark has to hold as many = signs as the opening one, so each level is written out as
// a pair, here for two, one and none; a ]] inside [==[ ... ]==] closes nothing. Each block opener
// begins with --, so the blocks must be tried before the line mark. Long strings take no escapes.
const CSyntax LUA_SYNTAX = {{"--"},
                            {{"--[==[", "]==]", false}, {"--[=[", "]=]", false}, {"--[[", "]]", false}},
                            false,
                            {{"[==[", "]==]", 0, ML}, {"[=[", "]=]", 0, ML}, {"[[", "]]", 0, ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}},
                            {}, nullptr};
// Comments in {- ... -} nest. A Haskell name may end in an apostrophe, as in x', so ' is flagged
// CHR and not treated as an ordinary string. Idris and PureScript share this syntax.
const CSyntax HASKELL_SYNTAX = {{"--"}, {{"{-", "-}", true}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {}, nullptr};
// There are no backslash escapes: '\' is a whole character literal, and with '\\' as the escape
// its closing quote would be skipped. The CHR flag also matters for attributes such as X'First,
// where the apostrophe opens no literal. A quote inside a string is doubled.
const CSyntax ADA_SYNTAX = {{"--"}, {}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, CHR}}, {}, nullptr};
// The same as ADA_SYNTAX with block comments added. Attributes such as clk'event use the
// apostrophe in the same way, so CHR is needed here too.
const CSyntax VHDL_SYNTAX = {{"--"}, {{"/*", "*/", false}}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, CHR}}, {}, nullptr};
const CSyntax DASH_ONLY_SYNTAX = {{"--"}, {}, false, {{"\"", "\"", '\\', 0}}, {}, nullptr};
// An apostrophe quotes an expression, as in '(a b), and has no partner, so it must not get a
// string form. Strings may span lines, which documentation strings often do, and #| ... |# nests.
const CSyntax LISP_SYNTAX = {{";"}, {{"#|", "|#", true}}, false, {{"\"", "\"", '\\', ML}}, {}, nullptr};
// Like LISP_SYNTAX without a block pair, as Clojure has no #| ... |# comments.
const CSyntax CLOJURE_SYNTAX = {{";"}, {}, false, {{"\"", "\"", '\\', ML}}, {}, nullptr};
const CSyntax SEMICOLON_SYNTAX = {{";"}, {}, false, {{"\"", "\"", '\\', 0}}, {}, nullptr};
// Either mark starts a comment. Values are free text in which a quote need not have a partner, so
// no string forms are listed.
const CSyntax INI_SYNTAX = {{";", "#"}, {}, false, {}, {}, nullptr};
const CSyntax ASM_SYNTAX = {{";", "//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}}, {}, nullptr};
const CSyntax PERCENT_SYNTAX = {{"%"}, {}, false, {}, {}, nullptr};
// Single quotes hold an atom that needs quoting, such as 'a % b', so it is treated as a string:
// otherwise the % in it would start a comment. Unlike the double-quoted form it stays on one line.
const CSyntax ERLANG_SYNTAX = {{"%"}, {}, false, {{"\"", "\"", '\\', ML}, {"'", "'", '\\', 0}}, {}, nullptr};
// FORM_WORD_START is for character codes such as 0'a, where the apostrophe follows a digit and
// opens no quoted atom. At the start of a word, as in 'an atom', it does open one.
const CSyntax PROLOG_SYNTAX = {{"%"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', FORM_WORD_START}}, {}, nullptr};
// After a name, ' is the transpose operator, as in a', so it opens a string just at the start of a
// word. Both kinds of string double their mark and take no escapes: 'it''s' is one string. The
// block opener %{ begins with the line mark % and has to win over it.
const CSyntax MATLAB_SYNTAX = {{"%"},
                               {{"%{", "%}", true}},
                               false,
                               {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL | FORM_WORD_START}},
                               {}, nullptr};
// A doubled quote stands for itself and a backslash is text, so both forms have escape 0 with DBL.
const CSyntax FORTRAN_SYNTAX = {{"!"}, {}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL}}, {}, nullptr};
// Free-form Fortran plus a hook for the fixed layout, where the column matters: a C in column one
// makes the whole line a comment, but the same letter in column seven starts a statement. A line
// mark alone cannot tell these apart.
const CSyntax FORTRAN_FIXED_SYNTAX = {{"!"}, {}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL}}, {HOOK_FIXED_FORM}, nullptr};
// There are no line marks; comments are (* ... *) and nest, so (* a (* b *) c *) ends at the last
// mark. The ' is flagged CHR because 'a is also a type variable in OCaml, with no closing quote.
const CSyntax ML_SYNTAX = {{}, {{"(*", "*)", true}}, false, {{"\"", "\"", '\\', ML}, {"'", "'", '\\', CHR}}, {}, nullptr};
// Adds // and the raw """ form to the ML family. The raw form comes first and ignores backslashes,
// while the ordinary one, which may also span lines, honours them.
const CSyntax FSHARP_SYNTAX = {{"//"},
                               {{"(*", "*)", true}},
                               false,
                               {{"\"\"\"", "\"\"\"", 0, ML}, {"\"", "\"", '\\', ML}, {"'", "'", '\\', CHR}},
                               {}, nullptr};
// Two block pairs stand side by side, and neither nests. Single quotes are the only string form
// and double themselves, so 'it''s' is one string, and a { inside a string opens no comment.
const CSyntax PASCAL_SYNTAX = {{"//"}, {{"(*", "*)", false}, {"{", "}", false}}, false, {{"'", "'", 0, DBL}}, {}, nullptr};
// The space in "REM " is part of the mark, so a name such as REMOTE does not begin a comment. The
// apostrophe is a comment mark here, so it cannot be a string form as well. Strings double their
// quote: "say ""hi""" is one string.
const CSyntax BASIC_SYNTAX = {{"'", "REM ", "rem ", "Rem "}, {}, true, {{"\"", "\"", 0, DBL}}, {}, nullptr};
// There are no string forms, so the apostrophe in a line like "echo don't" opens nothing. The word
// flag is true because rem is a command and may also turn up inside a longer word.
const CSyntax BATCH_SYNTAX = {{"::", "rem", "REM", "Rem"}, {}, true, {}, {}, nullptr};
// Text between tags may hold a lone quote or apostrophe, so there are no string forms. A comment
// ends at the first --> whatever comes before it, hence no nesting. HTML, SVG and Markdown point
// here as well.
const CSyntax XML_SYNTAX = {{}, {{"<!--", "-->", false}}, false, {}, {}, nullptr};
// Double quotes enclose comments and not strings. As the opener and closer are the same mark,
// nesting is impossible. Strings use ', may span lines and double the mark inside.
const CSyntax SMALLTALK_SYNTAX = {{}, {{"\"", "\"", false}}, false, {{"'", "'", 0, ML | DBL}}, {}, nullptr};
const CSyntax FORTH_SYNTAX = {{"\\ "}, {{"( ", ")", false}}, true, {}, {}, nullptr};
// A double quote is the comment mark here, so it has no string form. The ' form needs a word
// start, so the apostrophe in don't opens nothing, and it doubles its mark.
const CSyntax VIM_SYNTAX = {{"\""}, {}, true, {{"'", "'", 0, DBL | FORM_WORD_START}}, {}, nullptr};
const CSyntax TEX_SYNTAX = {{"%"}, {}, false, {}, {}, nullptr};
// The mark dnl is made of letters, so the true flag matters: without it the same letters inside a
// longer name would start a comment.
const CSyntax M4_SYNTAX = {{"dnl", "#"}, {}, true, {}, {}, nullptr};
const CSyntax COBOL_SYNTAX = {{"*>"}, {}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL}}, {}, nullptr};
// The mark is not ASCII: in UTF-8 it takes three bytes. Keep this file in UTF-8 when you edit it,
// or the literal will no longer match the mark in source text.
const CSyntax APL_SYNTAX = {{"⍝"}, {}, false, {{"'", "'", 0, DBL}}, {}, nullptr};
// Block comments nest in Rexx, unlike those of C, so the pair has its flag set.
const CSyntax REXX_SYNTAX = {{"--"}, {{"/*", "*/", true}}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL}}, {}, nullptr};
const CSyntax MUMPS_SYNTAX = {{";"}, {}, false, {{"\"", "\"", 0, DBL}}, {}, nullptr};
// Nothing is a comment or a string. Plain text formats point at this syntax, so their rows still
// hold an address and not a null pointer.
const CSyntax TEXT_SYNTAX = {{}, {}, false, {}, {}, nullptr};
// There are no comment marks, so // or # in a file changes nothing. JSON5 does allow comments,
// which is why its row uses SLASH_SYNTAX.
const CSyntax JSON_SYNTAX = {{}, {}, false, {{"\"", "\"", '\\', 0}}, {}, nullptr};
// {{!-- has to come before {{!, which begins it. In "{{!-- {{x}} --}}" the shorter form would end
// at the }} after x and leave the rest as code. HTML comments are listed too, since templates hold
// both kinds.
const CSyntax HANDLEBARS_SYNTAX = {{}, {{"{{!--", "--}}", false}, {"{{!", "}}", false}, {"<!--", "-->", false}}, false, {}, {}, nullptr};
const CSyntax TEMPLATE_HASH_SYNTAX = {{}, {{"{#", "#}", false}, {"<!--", "-->", false}}, false, {}, {}, nullptr};
// Takes <%# as a comment of the template and <!-- as one of the HTML around it. Other <% tags hold
// code and are not listed.
const CSyntax ERB_SYNTAX = {{}, {{"<%#", "%>", false}, {"<!--", "-->", false}}, false, {}, {}, nullptr};
const CSyntax ASP_SYNTAX = {{}, {{"<%--", "--%>", false}, {"<!--", "-->", false}}, false, {}, {}, nullptr};
const CSyntax SMARTY_SYNTAX = {{}, {{"{*", "*}", false}, {"<!--", "-->", false}}, false, {}, {}, nullptr};
// Both pairs close on -->, and it is the opener that tells them apart.
const CSyntax FREEMARKER_SYNTAX = {{}, {{"<#--", "-->", false}, {"<!--", "-->", false}}, false, {}, {}, nullptr};
// The line mark has two # signs, because a single one begins a directive such as #if, which is
// code.
const CSyntax VELOCITY_SYNTAX = {{"##"}, {{"#*", "*#", false}, {"<!--", "-->", false}}, false, {}, {}, nullptr};
const CSyntax RAZOR_SYNTAX = {{"//"}, {{"@*", "*@", false}, {"<!--", "-->", false}, {"/*", "*/", false}}, false, {}, {}, nullptr};
const CSyntax PUG_SYNTAX = {{"//"}, {}, false, {}, {}, nullptr};
const CSyntax SASS_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {}, {}, nullptr};
const CSyntax LEAN_SYNTAX = {{"--"}, {{"/-", "-/", true}}, false, {{"\"", "\"", '\\', 0}}, {}, nullptr};
const CSyntax AGDA_SYNTAX = {{"--"}, {{"{-", "-}", true}}, false, {{"\"", "\"", '\\', 0}}, {}, nullptr};
const CSyntax SML_SYNTAX = {{}, {{"(*", "*)", true}}, false, {{"\"", "\"", '\\', ML}}, {}, nullptr};
// Neither string form has an escape or doubling, so each ends at the next mark of its kind on the
// line.
const CSyntax MODULA_SYNTAX = {{}, {{"(*", "*)", true}}, false, {{"\"", "\"", 0, 0}, {"'", "'", 0, 0}}, {}, nullptr};
const CSyntax MATHEMATICA_SYNTAX = {{}, {{"(*", "*)", true}}, false, {{"\"", "\"", '\\', ML}}, {}, nullptr};
const CSyntax DIFF_SYNTAX = {{}, {}, false, {}, {}, nullptr};
const CSyntax PO_SYNTAX = {{"#"}, {}, false, {{"\"", "\"", '\\', 0}}, {}, nullptr};
const CSyntax SAS_SYNTAX = {{}, {{"/*", "*/", false}}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL}}, {}, nullptr};
const CSyntax STATA_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}}, {}, nullptr};
const CSyntax LLVM_SYNTAX = {{";"}, {}, false, {{"\"", "\"", 0, 0}}, {}, nullptr};
// A line comment takes two semicolons. The block opener is (; and its comments nest.
const CSyntax WAT_SYNTAX = {{";;"}, {{"(;", ";)", true}}, false, {{"\"", "\"", '\\', 0}}, {}, nullptr};
// The double quote starts a comment to the end of the line, so strings use ' and the backquote,
// each doubling its own mark inside.
const CSyntax ABAP_SYNTAX = {{"\""}, {}, false, {{"'", "'", 0, DBL}, {"`", "`", 0, DBL}}, {}, nullptr};
// Like SQL_SYNTAX but without the double-quoted form, so a double quote opens nothing here.
const CSyntax PLSQL_SYNTAX = {{"--"}, {{"/*", "*/", false}}, false, {{"'", "'", 0, MLB | DBL}}, {}, nullptr};
const CSyntax APPLESCRIPT_SYNTAX = {{"--", "#"}, {{"(*", "*)", true}}, false, {{"\"", "\"", '\\', 0}}, {}, nullptr};
const CSyntax RACKET_SYNTAX = {{";"}, {{"#|", "|#", true}}, false, {{"\"", "\"", '\\', ML}}, {}, nullptr};
// Like HASKELL_SYNTAX with the multi-line """ form added ahead of the single quote.
const CSyntax ELM_SYNTAX = {{"--"}, {{"{-", "-}", true}}, false, {{"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {}, nullptr};
const CSyntax GDSCRIPT_SYNTAX = {{"#"}, {}, false, {{"\"\"\"", "\"\"\"", '\\', ML}, {"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}}, {}, nullptr};
const CSyntax MOJO_SYNTAX = {{"#"}, {}, false, {}, {HOOK_PYTHON}, nullptr};
const CSyntax RAKU_SYNTAX = {{"#"}, {}, true, {{"\"", "\"", '\\', MLB}, {"'", "'", '\\', MLB}}, {HOOK_POD}, nullptr};
const CSyntax TYPST_SYNTAX = {{"//"}, {{"/*", "*/", true}}, false, {}, {}, nullptr};
const CSyntax SQUIRREL_SYNTAX = {{"//", "#"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', CHR}}, {}, nullptr};
const CSyntax IDL_SYNTAX = {{";"}, {}, false, {{"\"", "\"", 0, DBL}, {"'", "'", 0, DBL}}, {}, nullptr};
const CSyntax PLI_SYNTAX = {{}, {{"/*", "*/", false}}, false, {{"'", "'", 0, DBL}, {"\"", "\"", 0, DBL}}, {}, nullptr};
const CSyntax DOCKER_SYNTAX = {{"#"}, {}, true, {}, {}, nullptr};
// Both marks count at the start of a line in this format, and a value may contain them, as in
// color=#fff; the true flag keeps such a # from being read as a comment.
const CSyntax PROPERTIES_SYNTAX = {{"#", "!"}, {}, true, {}, {}, nullptr};
const CSyntax BRIGHTSCRIPT_SYNTAX = {{"'", "REM ", "rem "}, {}, true, {{"\"", "\"", 0, DBL}}, {}, nullptr};
const CSyntax XBASE_SYNTAX = {{"&&", "//", "*"}, {{"/*", "*/", false}}, true, {{"\"", "\"", 0, 0}, {"'", "'", 0, 0}}, {}, nullptr};
const CSyntax HOON_SYNTAX = {{"::"}, {}, false, {{"'", "'", '\\', 0}, {"\"", "\"", '\\', 0}}, {}, nullptr};
const CSyntax JANET_SYNTAX = {{"#"}, {}, false, {{"\"", "\"", '\\', ML}}, {}, nullptr};
const CSyntax FENNEL_SYNTAX = {{";"}, {}, false, {{"\"", "\"", '\\', ML}}, {}, nullptr};
const CSyntax TABLEGEN_SYNTAX = {{"//"}, {{"/*", "*/", true}}, false, {{"\"", "\"", '\\', 0}}, {}, nullptr};
const CSyntax UNREAL_SYNTAX = {{"//"}, {{"/*", "*/", false}}, false, {{"\"", "\"", '\\', 0}, {"'", "'", '\\', 0}}, {}, nullptr};

}  // namespace

// Row order is behaviour: "m" stands in the Objective-C row and again under MATLAB, so moving a
// row can change what a file counts as. Within a row, "d.ts" precedes "ts" so that a.d.ts matches
// the longer one. Long lists are split into adjacent literals, which the compiler joins with
// nothing between, so each piece but the last must end in a space or two extensions run together.
// Rows hold addresses of the shared syntaxes above, so editing one changes every language that
// points to it.
const CLanguage LANGUAGE_TABLE[] = {
    // The languages first that share an extension and are its common reading.
    {_T("Objective-C"), "m", "", "", &OBJC_SYNTAX},
    {_T("Perl"), "pl pm perl plx pmc psgi cgi t", "", "perl", &PERL_SYNTAX},
    {_T("TypeScript"), "d.mts d.cts d.ts mts cts ts", "", "ts-node tsx deno bun", &JS_SYNTAX},
    {_T("Verilog"), "v vh", "", "", &C_SYNTAX},
    {_T("PHP"), "php php3 php4 php5 php7 php8 phtml phps inc", "", "php", &PHP_SYNTAX},

    {_T("ABAP"), "abap", "", "", &ABAP_SYNTAX},
    {_T("ActionScript"), "as", "", "", &SLASH_SYNTAX},
    {_T("Ada"), "ada adb ads pad", "", "", &ADA_SYNTAX},
    {_T("Agda"), "agda lagda", "", "", &AGDA_SYNTAX},
    {_T("AMPLE"), "ample dofile startup", "", "", &SLASH_SYNTAX},
    {_T("ANTLR Grammar"), "g4 g", "", "", &SLASH_SYNTAX},
    {_T("Ant"), "build.xml", "build.xml", "", &XML_SYNTAX},
    {_T("Apex Trigger"), "trigger", "", "", &SLASH_SYNTAX},
    {_T("APL"), "apl apla aplc aplf apli apln aplo dyalog dyapp mipage", "", "apl dyalog", &APL_SYNTAX},
    {_T("AppleScript"), "applescript", "", "osascript", &APPLESCRIPT_SYNTAX},
    {_T("Arduino Sketch"), "ino", "", "", &CPP_SYNTAX},
    {_T("ArkTs"), "ets", "", "", &JS_SYNTAX},
    {_T("Arturo"), "art", "", "arturo", &SEMICOLON_SYNTAX},
    {_T("AsciiDoc"), "adoc asciidoc", "", "", &TEXT_SYNTAX},
    {_T("ASP"), "asa ashx asp axd", "", "", &ASP_SYNTAX},
    {_T("ASP.NET"), "asax ascx asmx aspx master sitemap webinfo", "", "", &ASP_SYNTAX},
    {_T("AspectJ"), "aj", "", "", &JAVA_SYNTAX},
    {_T("Assembly"), "asm s inc", "", "", &ASM_SYNTAX},
    {_T("Assembly (preprocessed)"), "sx", "", "", &C_SYNTAX},
    {_T("Astro"), "astro", "", "", &JS_SYNTAX},
    {_T("Asymptote"), "asy", "", "asy", &SLASH_SYNTAX},
    {_T("AutoHotkey"), "ahk ahkl", "", "", &INI_SYNTAX},
    {_T("awk"), "awk auk gawk mawk nawk", "", "awk gawk mawk nawk", &AWK_SYNTAX},
    {_T("Bazel"), "bzl bazel", "build.bazel workspace workspace.bazel module.bazel", "", &PYTHON_SYNTAX},
    {_T("BizTalk Orchestration"), "odx", "", "", &XML_SYNTAX},
    {_T("BizTalk Pipeline"), "btp", "", "", &XML_SYNTAX},
    {_T("Blade"), "blade.php", "", "", &HANDLEBARS_SYNTAX},
    {_T("Bourne Again Shell"), "bash", ".bashrc .bash_profile .bash_logout .bash_aliases", "bash", &SHELL_SYNTAX},
    {_T("Bourne Shell"), "sh", ".profile", "sh dash ash", &SHELL_SYNTAX},
    {_T("BrightScript"), "brs", "", "", &BRIGHTSCRIPT_SYNTAX},
    {_T("builder"), "xml.builder", "", "", &RUBY_SYNTAX},
    {_T("C"), "c cats ec idc pgc", "", "tcc", &C_SYNTAX},
    {_T("C Shell"), "csh tcsh", ".cshrc .tcshrc .login", "csh tcsh", &SHELL_SYNTAX},
    {_T("C#"), "cs csx", "", "dotnet-script", &CS_SYNTAX},
    {_T("C++"), "cpp c++ cc cp cxx cppm ixx pcc inl ipp tcc tpp txx", "", "", &CPP_SYNTAX},
    {_T("C/C++ Header"), "h hh hpp hxx h++", "", "", &CPP_SYNTAX},
    {_T("Carbon"), "carbon", "", "", &C_SYNTAX},
    {_T("CCS"), "ccs", "", "", &C_SYNTAX},
    {_T("Chapel"), "chpl", "", "", &SLASH_SYNTAX},
    {_T("Circom"), "circom", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("Clean"), "dcl icl", "", "", &C_SYNTAX},
    {_T("Clojure"), "clj cljc edn boot riemann", "", "clojure", &CLOJURE_SYNTAX},
    {_T("ClojureScript"), "cljs", "", "", &CLOJURE_SYNTAX},
    {_T("CMake"), "cmake cmake.in", "cmakelists.txt", "cmake", &CMAKE_SYNTAX},
    {_T("COBOL"), "cbl cob ccp cobol cpy", "", "", &COBOL_SYNTAX},
    {_T("CoCoA 5"), "c5 cocoa5 cocoa5server cpkg5", "", "", &SLASH_SYNTAX},
    {_T("CoffeeScript"), "coffee _coffee cjsx iced", "cakefile", "coffee", &COFFEE_SYNTAX},
    {_T("ColdFusion"), "cfm cfml", "", "", &FREEMARKER_SYNTAX},
    {_T("ColdFusion CFScript"), "cfc", "", "", &SLASH_SYNTAX},
    {_T("Coq"), "coq v", "", "", &ML_SYNTAX},
    {_T("Crystal"), "cr", "", "crystal", &CRYSTAL_SYNTAX},
    {_T("CSON"), "cson", "", "", &HASH_SYNTAX},
    {_T("CSS"), "css", "", "", &CSS_SYNTAX},
    {_T("CSV"), "csv", "", "", &TEXT_SYNTAX},
    {_T("Cucumber"), "feature", "", "", &HASH_ONLY_SYNTAX},
    {_T("CUDA"), "cu cuh", "", "", &CPP_SYNTAX},
    {_T("Cython"), "pyx pxd pxi", "", "cython", &PYTHON_SYNTAX},
    {_T("D"), "d di", "", "rdmd", &D_SYNTAX},
    {_T("DAL"), "da", "", "", &C_SYNTAX},
    {_T("Dart"), "dart", "", "dart", &DART_SYNTAX},
    {_T("Delphi Form"), "dfm", "", "", &PASCAL_SYNTAX},
    {_T("DenizenScript"), "dsc", "", "", &HASH_ONLY_SYNTAX},
    {_T("dhall"), "dhall", "", "", &AGDA_SYNTAX},
    {_T("DIET"), "dt", "", "", &PUG_SYNTAX},
    {_T("diff"), "diff patch", "", "", &DIFF_SYNTAX},
    {_T("DITA"), "dita", "", "", &XML_SYNTAX},
    {_T("Dockerfile"), "dockerfile containerfile", "dockerfile containerfile", "", &DOCKER_SYNTAX},
    {_T("DOORS Extension Language"), "dxl", "", "", &C_SYNTAX},
    {_T("DOS Batch"), "bat cmd btm", "", "", &BATCH_SYNTAX},
    {_T("Drools"), "drl", "", "", &SLASH_SYNTAX},
    {_T("DTD"), "dtd", "", "", &XML_SYNTAX},
    {_T("dtrace"), "dtrace", "", "dtrace", &C_SYNTAX},
    {_T("ECPP"), "ecpp", "", "", &XML_SYNTAX},
    {_T("EEx"), "eex", "", "", &ERB_SYNTAX},
    {_T("EJS"), "ejs", "", "", &ERB_SYNTAX},
    {_T("Elixir"), "ex exs", "", "elixir", &ELIXIR_SYNTAX},
    {_T("Elm"), "elm", "", "", &ELM_SYNTAX},
    {_T("Embedded Crystal"), "ecr", "", "", &ERB_SYNTAX},
    {_T("ERB"), "erb", "", "", &ERB_SYNTAX},
    {_T("Erlang"), "erl hrl app.src xrl yrl es escript", "rebar.config", "escript", &ERLANG_SYNTAX},
    {_T("Expect"), "exp", "", "expect", &TCL_SYNTAX},
    {_T("F#"), "fs fsi", "", "", &FSHARP_SYNTAX},
    {_T("F# Script"), "fsx", "", "", &FSHARP_SYNTAX},
    {_T("Fennel"), "fnl", "", "fennel", &FENNEL_SYNTAX},
    {_T("Finite State Language"), "fsl jssm", "", "", &SLASH_SYNTAX},
    {_T("Fish Shell"), "fish", "", "fish", &FISH_SYNTAX},
    {_T("Flatbuffers"), "fbs", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("Focus"), "focexec", "", "", &TEXT_SYNTAX},
    {_T("Forth"), "4th e4 f83 fb forth fpm fr frt ft fth rx", "", "gforth", &FORTH_SYNTAX},
    {_T("Fortran 77"), "f f77 for ftn pfo", "", "", &FORTRAN_FIXED_SYNTAX},
    {_T("Fortran 90"), "f90", "", "", &FORTRAN_SYNTAX},
    {_T("Fortran 95"), "f95 f03 f08", "", "", &FORTRAN_SYNTAX},
    {_T("Freemarker Template"), "ftl", "", "", &FREEMARKER_SYNTAX},
    {_T("Futhark"), "fut", "", "", &DASH_ONLY_SYNTAX},
    {_T("FXML"), "fxml", "", "", &XML_SYNTAX},
    {_T("GDScript"), "gd", "", "", &GDSCRIPT_SYNTAX},
    {_T("Gencat NLS"), "msg", "", "", &TEXT_SYNTAX},
    {_T("Glade"), "glade ui", "", "", &XML_SYNTAX},
    {_T("Gleam"), "gleam", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("GLSL"), "comp fp frag frg fsh fshader geo geom glsl glslv gshader tesc tese vert vrx vsh vshader", "", "", &C_SYNTAX},
    {_T("Go"), "go", "", "", &GO_SYNTAX},
    {_T("Godot Resource"), "tres", "", "", &INI_SYNTAX},
    {_T("Godot Scene"), "tscn", "", "", &INI_SYNTAX},
    {_T("Godot Shaders"), "gdshader", "", "", &C_SYNTAX},
    {_T("Gradle"), "gradle", "", "", &GROOVY_SYNTAX},
    {_T("Grails"), "gsp", "", "", &ASP_SYNTAX},
    {_T("GraphQL"), "gql graphql graphqls", "", "", &GRAPHQL_SYNTAX},
    {_T("Groovy"), "groovy gant grt gtpl gvy", "jenkinsfile", "groovy", &GROOVY_SYNTAX},
    {_T("Haml"), "haml haml.deface", "", "", &HASH_ONLY_SYNTAX},
    {_T("Handlebars"), "handlebars hbs", "", "", &HANDLEBARS_SYNTAX},
    {_T("Harbour"), "hb", "", "", &XBASE_SYNTAX},
    {_T("Hare"), "ha", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("Haskell"), "hs hsc lhs", "", "runhaskell runghc stack", &HASKELL_SYNTAX},
    {_T("Haxe"), "hx hxsl", "", "", &SLASH_SYNTAX},
    {_T("HCL"), "hcl nomad tf tfvars", "", "", &HCL_SYNTAX},
    {_T("HLSL"), "cg cginc fxh hlsl hlsli shader", "", "", &C_SYNTAX},
    {_T("HolyC"), "hc", "", "", &C_SYNTAX},
    {_T("Hoon"), "hoon", "", "", &HOON_SYNTAX},
    {_T("HTML"), "htm html html.hl xht", "", "", &XML_SYNTAX},
    {_T("HTML EEx"), "heex leex", "", "", &ERB_SYNTAX},
    {_T("IDL"), "dlm", "", "", &IDL_SYNTAX},
    {_T("Idris"), "idr lidr", "", "", &HASKELL_SYNTAX},
    {_T("Igor Pro"), "ipf", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("Imba"), "imba", "", "", &HASH_SYNTAX},
    {_T("INI"), "buildozer.spec ini lektorproject prefs", ".editorconfig .gitconfig", "", &INI_SYNTAX},
    {_T("InstallShield"), "ism", "", "", &XML_SYNTAX},
    {_T("IPL"), "ipl", "", "", &C_SYNTAX},
    {_T("Jai"), "jai", "", "", &ODIN_SYNTAX},
    {_T("Janet"), "janet", "", "janet", &JANET_SYNTAX},
    {_T("Java"), "java", "", "java", &JAVA_SYNTAX},
    {_T("JavaScript"), "js _js bones cjs es6 jake jsb jscad jsfl jslib jsm jspre jss mjs njs pac sjs ssjs xsjs xsjslib",
     "jakefile", "node nodejs gjs rhino qjs", &JS_SYNTAX},
    {_T("JavaServer Faces"), "jsf", "", "", &ASP_SYNTAX},
    {_T("Jinja Template"), "j2 jinja jinja2", "", "", &TEMPLATE_HASH_SYNTAX},
    {_T("JSON"), "avsc composer.lock geojson gltf har json json-tmlanguage jsonl mcmeta mcmod.info "
     "tfstate tfstate.backup topojson webapp webmanifest yy yyp",
     ".arcconfig .htmlhintrc .tern-config .tern-project .watchmanconfig", "", &JSON_SYNTAX},
    {_T("JSON5"), "json5", "", "", &SLASH_SYNTAX},
    {_T("JSP"), "jsp jspf", "", "", &ASP_SYNTAX},
    {_T("JSX"), "jsx", "", "", &JS_SYNTAX},
    {_T("Julia"), "jl", "", "julia", &JULIA_SYNTAX},
    {_T("Juniper Junos"), "junos", "", "", &HASH_ONLY_SYNTAX},
    {_T("Jupyter Notebook"), "ipynb", "", "", &JSON_SYNTAX},
    {_T("Kermit"), "ksc", "", "kermit", &HASH_ONLY_SYNTAX},
    {_T("Korn Shell"), "ksh mksh", ".kshrc", "ksh mksh pdksh", &SHELL_SYNTAX},
    {_T("Kotlin"), "kt ktm kts", "", "kotlin", &KOTLIN_SYNTAX},
    {_T("Lean"), "lean hlean", "", "", &LEAN_SYNTAX},
    {_T("LESS"), "less", "", "", &SASS_SYNTAX},
    {_T("lex"), "l lex", "", "", &C_SYNTAX},
    {_T("LFE"), "lfe", "", "", &LISP_SYNTAX},
    {_T("liquid"), "liquid", "", "", &TEMPLATE_HASH_SYNTAX},
    {_T("Lisp"), "asd cl el lisp lsp nl podsl sexp", "", "sbcl clisp ecl", &LISP_SYNTAX},
    {_T("LiveLink OScript"), "oscript", "", "", &SLASH_SYNTAX},
    {_T("LLVM IR"), "ll", "", "", &LLVM_SYNTAX},
    {_T("Logos"), "x xm", "", "", &OBJC_SYNTAX},
    {_T("Logtalk"), "lgt logtalk", "", "", &PROLOG_SYNTAX},
    {_T("Lua"), "lua nse p8 pd_lua rbxs wlua", "", "lua luajit texlua", &LUA_SYNTAX},
    {_T("Luau"), "luau", "", "luau", &LUA_SYNTAX},
    {_T("m4"), "ac m4", "", "m4", &M4_SYNTAX},
    {_T("make"), "am mak make mk", "makefile gnumakefile bsdmakefile kbuild makefile.in", "make gmake", &MAKE_SYNTAX},
    {_T("Mako"), "mako mao", "", "", &HASH_ONLY_SYNTAX},
    {_T("Markdown"), "contents.lr markdown md mdown mdwn mdx mkd mkdn mkdown ronn", "", "", &XML_SYNTAX},
    {_T("Mathematica"), "cdf ma mathematica mt nbp wl wlt", "", "", &MATHEMATICA_SYNTAX},
    {_T("MATLAB"), "m", "", "octave", &MATLAB_SYNTAX},
    {_T("Maven"), "pom pom.xml", "pom.xml", "", &XML_SYNTAX},
    {_T("Meson"), "meson.build", "meson.build meson_options.txt meson.options", "", &HASH_SYNTAX},
    {_T("Metal"), "metal", "", "", &CPP_SYNTAX},
    {_T("Modelica"), "mo", "", "", &C_SYNTAX},
    {_T("Modula3"), "i3 ig m3 mg", "", "", &MODULA_SYNTAX},
    {_T("Mojo"), "mojo", "", "mojo", &MOJO_SYNTAX},
    {_T("MSBuild script"), "csproj vbproj vcproj wdproj wixproj btproj msbuild targets props vcxproj fsproj", "", "", &XML_SYNTAX},
    {_T("MUMPS"), "mps", "", "", &MUMPS_SYNTAX},
    {_T("Mustache"), "mustache", "", "", &HANDLEBARS_SYNTAX},
    {_T("MXML"), "mxml", "", "", &XML_SYNTAX},
    {_T("NAnt script"), "build", "", "", &XML_SYNTAX},
    {_T("NASTRAN DMAP"), "dmap", "", "", &TEXT_SYNTAX},
    {_T("Nemerle"), "n", "", "", &SLASH_SYNTAX},
    {_T("Nim"), "nim nim.cfg nimble nimrod nims", "", "nim", &NIM_SYNTAX},
    {_T("Nix"), "nix", "", "nix-shell", &NIX_SYNTAX},
    {_T("Nunjucks"), "njk", "", "", &TEMPLATE_HASH_SYNTAX},
    {_T("Objective-C++"), "mm", "", "", &OBJC_SYNTAX},
    {_T("OCaml"), "eliom eliomi ml ml4 mli mll mly", "", "ocaml ocamlrun ocamlscript", &ML_SYNTAX},
    {_T("Odin"), "odin", "", "", &ODIN_SYNTAX},
    {_T("OpenCL"), "opencl", "", "", &C_SYNTAX},
    {_T("OpenSCAD"), "scad", "", "", &SLASH_SYNTAX},
    {_T("Oracle Forms"), "fmt", "", "", &C_SYNTAX},
    {_T("Oracle PL/SQL"), "bod fnc prc spc trg", "", "", &PLSQL_SYNTAX},
    {_T("Oracle Reports"), "rex", "", "", &C_SYNTAX},
    {_T("Pascal"), "dpr lpr pas pascal pp inc", "", "instantfpc", &PASCAL_SYNTAX},
    {_T("Patran Command Language"), "pcl ses", "", "", &C_SYNTAX},
    {_T("PEG"), "peg", "", "", &HASH_SYNTAX},
    {_T("Pest"), "pest", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("Pig Latin"), "pig", "", "", &SQL_SYNTAX},
    {_T("PL/I"), "pl1", "", "", &PLI_SYNTAX},
    {_T("PL/M"), "lit plm", "", "", &PLI_SYNTAX},
    {_T("PlantUML"), "iuml plantuml pu puml wsd", "", "", &TEXT_SYNTAX},
    {_T("PO File"), "po pot", "", "", &PO_SYNTAX},
    {_T("Pony"), "pony", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("PowerBuilder"), "pbt sra srf srm srs sru srw", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("PowerShell"), "ps1 psd1 psm1", "", "pwsh powershell", &POWERSHELL_SYNTAX},
    {_T("Prisma Schema"), "prisma", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("Processing"), "pde", "", "", &JAVA_SYNTAX},
    {_T("ProGuard"), "", "proguard.pro proguard-rules.pro", "", &HASH_ONLY_SYNTAX},
    {_T("Prolog"), "p prolog yap pl", "", "swipl gprolog yap", &PROLOG_SYNTAX},
    {_T("Properties"), "properties", "", "", &PROPERTIES_SYNTAX},
    {_T("Protocol Buffers"), "proto", "", "", &SLASH_SYNTAX},
    {_T("PRQL"), "prql", "", "", &HASH_DOUBLE_SYNTAX},
    {_T("Pug"), "jade pug", "", "", &PUG_SYNTAX},
    {_T("PureScript"), "purs", "", "", &HASKELL_SYNTAX},
    {_T("Python"), "py gyp gypi lmi py3 pyde pyi pyp pyt pyw rpy sage tac wsgi xpy",
     "sconstruct sconscript wscript .pythonrc", "python python2 python3 pypy pypy3", &PYTHON_SYNTAX},
    {_T("QML"), "qbs qml", "", "", &JS_SYNTAX},
    {_T("Qt"), "qrc", "", "", &XML_SYNTAX},
    {_T("Qt Linguist"), "ts", "", "", &XML_SYNTAX},
    {_T("Qt Project"), "pro pri", "", "qmake", &HASH_ONLY_SYNTAX},
    {_T("R"), "r rd rsx", ".rprofile", "rscript r", &R_SYNTAX},
    {_T("Racket"), "rkt rktd rktl scrbl", "", "racket", &RACKET_SYNTAX},
    {_T("Raku"), "p6 pl6 pm6 raku rakumod rakutest", "", "raku perl6 rakudo", &RAKU_SYNTAX},
    {_T("RAML"), "raml", "", "", &HASH_SYNTAX},
    {_T("RapydScript"), "pyj", "", "", &PYTHON_SYNTAX},
    {_T("Razor"), "cshtml razor", "", "", &RAZOR_SYNTAX},
    {_T("ReasonML"), "re rei", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("ReScript"), "res resi", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("reStructuredText"), "rest rest.txt rst rst.txt", "", "", &TEXT_SYNTAX},
    {_T("Rexx"), "pprx rexx", "", "rexx regina", &REXX_SYNTAX},
    {_T("RobotFramework"), "robot", "", "", &HASH_ONLY_SYNTAX},
    {_T("Ruby"), "rb builder eye gemspec god jbuilder mspec pluginspec podspec rabl rake rbuild rbw rbx ru ruby thor watchr",
     "rakefile gemfile guardfile podfile vagrantfile berksfile capfile brewfile .irbrc .pryrc", "ruby jruby rbx macruby",
     &RUBY_SYNTAX},
    {_T("Ruby HTML"), "rhtml", "", "", &ERB_SYNTAX},
    {_T("Rust"), "rs rs.in", "", "", &RUST_SYNTAX},
    {_T("SaltStack"), "sls", "", "", &HASH_ONLY_SYNTAX},
    {_T("SAS"), "sas", "", "", &SAS_SYNTAX},
    {_T("Sass"), "sass", "", "", &SASS_SYNTAX},
    {_T("Scala"), "kojo sbt sc scala", "", "scala", &SCALA_SYNTAX},
    {_T("Scheme"), "sch scm sld sps ss", "", "guile chicken csi gsi", &RACKET_SYNTAX},
    {_T("SCSS"), "scss", "", "", &SASS_SYNTAX},
    {_T("sed"), "sed", "", "sed gsed", &HASH_ONLY_SYNTAX},
    {_T("SKILL"), "il ils", "", "", &SEMICOLON_SYNTAX},
    {_T("Slice"), "ice", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("Slim"), "slim", "", "", &PUG_SYNTAX},
    {_T("Smalltalk"), "st", "", "gst", &SMALLTALK_SYNTAX},
    {_T("Smarty"), "smarty tpl", "", "", &SMARTY_SYNTAX},
    {_T("Snakemake"), "smk", "snakefile", "", &PYTHON_SYNTAX},
    {_T("Softbridge Basic"), "sbl", "", "", &BASIC_SYNTAX},
    {_T("SparForte"), "sp", "", "spar", &ADA_SYNTAX},
    {_T("Specman e"), "e", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("SQL"), "cql mysql psql sql tab udf viw", "", "", &SQL_SYNTAX},
    {_T("SQL Data"), "data.sql", "", "", &SQL_SYNTAX},
    {_T("SQL Stored Procedure"), "spc.sql spoc.sql sproc.sql udf.sql", "", "", &SQL_SYNTAX},
    {_T("Squirrel"), "nut", "", "sq squirrel", &SQUIRREL_SYNTAX},
    {_T("Standard ML"), "fun sig sml", "", "sml", &SML_SYNTAX},
    {_T("Stata"), "ado doh ihlp mata matah sthlp", "", "", &STATA_SYNTAX},
    {_T("Stylus"), "styl", "", "", &SASS_SYNTAX},
    {_T("SugarSS"), "sss", "", "", &SASS_SYNTAX},
    {_T("Svelte"), "svelte", "", "", &XML_SYNTAX},
    {_T("SVG"), "svg", "", "", &XML_SYNTAX},
    {_T("Swift"), "swift", "", "swift", &SWIFT_SYNTAX},
    {_T("SWIG"), "i swg", "", "", &C_SYNTAX},
    {_T("TableGen"), "td", "", "", &TABLEGEN_SYNTAX},
    {_T("Tcl/Tk"), "itk tcl tk tm", "", "tclsh wish jimsh", &TCL_SYNTAX},
    {_T("TEAL"), "teal", "", "", &HASH_DOUBLE_SYNTAX},
    {_T("Teamcenter met"), "met", "", "", &C_SYNTAX},
    {_T("Teamcenter mth"), "mth", "", "", &HASH_ONLY_SYNTAX},
    {_T("Templ"), "templ", "", "", &GO_SYNTAX},
    {_T("TeX"), "aux bbx bib bst cbx dtx ins lbx ltx mkii mkiv mkvi sty tex cls", "", "", &TEX_SYNTAX},
    {_T("Thrift"), "thrift", "", "", &SQUIRREL_SYNTAX},
    {_T("Titanium Style Sheet"), "tss", "", "", &CSS_SYNTAX},
    {_T("TNSDL"), "cii cin", "", "", &C_SYNTAX},
    {_T("TOML"), "toml", "cargo.lock pipfile poetry.lock", "", &TOML_SYNTAX},
    {_T("tspeg"), "jspeg tspeg", "", "", &HASH_SYNTAX},
    {_T("TTCN"), "ttcn ttcn2 ttcn3 ttcnpp", "", "", &C_SYNTAX},
    {_T("Twig"), "twig", "", "", &TEMPLATE_HASH_SYNTAX},
    {_T("Typst"), "typ", "", "", &TYPST_SYNTAX},
    {_T("Umka"), "um", "", "umka", &C_SYNTAX},
    {_T("Unity-Prefab"), "prefab", "", "", &HASH_ONLY_SYNTAX},
    {_T("Vala"), "vala", "", "", &SLASH_SYNTAX},
    {_T("Vala Header"), "vapi", "", "", &SLASH_SYNTAX},
    {_T("VB for Applications"), "vba", "", "", &BASIC_SYNTAX},
    {_T("Velocity Template Language"), "vm vtl", "", "", &VELOCITY_SYNTAX},
    {_T("VHDL"), "vhd vhdl vhf vhi vho vhs vht vhw", "", "", &VHDL_SYNTAX},
    {_T("vim script"), "vim", ".vimrc _vimrc .gvimrc", "", &VIM_SYNTAX},
    {_T("Visual Basic"), "bas ctl dsr frm", "", "", &BASIC_SYNTAX},
    {_T("Visual Basic .NET"), "vb vbhtml", "", "", &BASIC_SYNTAX},
    {_T("Visual Basic Script"), "vbs", "", "", &BASIC_SYNTAX},
    {_T("Visual Fox Pro"), "sca scx", "", "", &XBASE_SYNTAX},
    {_T("Visualforce Component"), "component", "", "", &XML_SYNTAX},
    {_T("Visualforce Page"), "page", "", "", &XML_SYNTAX},
    {_T("Vuejs Component"), "vue", "", "", &XML_SYNTAX},
    {_T("Vyper"), "vy", "", "", &PYTHON_SYNTAX},
    {_T("WebAssembly"), "wast wat", "", "", &WAT_SYNTAX},
    {_T("WGSL"), "wgsl", "", "", &SLASH_DOUBLE_SYNTAX},
    {_T("Windows Message File"), "mc", "", "", &INI_SYNTAX},
    {_T("Windows Module Definition"), "def", "", "", &INI_SYNTAX},
    {_T("Windows Resource File"), "rc rc2", "", "", &C_SYNTAX},
    {_T("WiX include"), "wxi", "", "", &XML_SYNTAX},
    {_T("WiX source"), "wxs", "", "", &XML_SYNTAX},
    {_T("WiX string localization"), "wxl", "", "", &XML_SYNTAX},
    {_T("WXML"), "wxml", "", "", &XML_SYNTAX},
    {_T("WXSS"), "wxss", "", "", &CSS_SYNTAX},
    {_T("X++"), "xpo", "", "", &SLASH_SYNTAX},
    {_T("xBase"), "prg prw", "", "", &XBASE_SYNTAX},
    {_T("xBase Header"), "ch", "", "", &XBASE_SYNTAX},
    {_T("XAML"), "xaml", "", "", &XML_SYNTAX},
    {_T("XHTML"), "xhtml", "", "", &XML_SYNTAX},
    {_T("XMI"), "xmi", "", "", &XML_SYNTAX},
    {_T("XML"), "adml admx ant app.config axml builds ccproj ccxml classpath cproject dll.config dotsettings filters "
     "grxml iml ivy jelly jsproj kml launch mdpolicy mjml natvis ndproj nproj nuspec odd osm plist "
     "proj psc1 pt rdf resx rss scxml sfproj srdf storyboard sttheme sublime-snippet tmcommand tml tmlanguage "
     "tmpreferences tmsnippet tmtheme urdf ux vstemplate vxml web.config web.debug.config web.release.config wsf x3d "
     "xacro xib xlf xliff xml xml.dist xproj xsd.xml xspec xul zcml",
     ".classpath .cproject .project", "", &XML_SYNTAX},
    {_T("XQuery"), "xq xql xqm xquery xqy", "", "", &ML_SYNTAX},
    {_T("XSD"), "xsd", "", "", &XML_SYNTAX},
    {_T("XSLT"), "xsl xslt", "", "", &XML_SYNTAX},
    {_T("Xtend"), "xtend", "", "", &JAVA_SYNTAX},
    {_T("yacc"), "y yacc", "", "", &C_SYNTAX},
    {_T("YAML"), "glide.lock reek rviz sublime-syntax yaml yaml-tmlanguage yml",
     ".clang-format .clang-tidy .gemrc", "", &YAML_SYNTAX},
    {_T("Zig"), "zig zon", "", "", &ZIG_SYNTAX},
    {_T("zsh"), "zsh", ".zshrc .zshenv .zprofile .zlogin .zlogout", "zsh", &SHELL_SYNTAX},

};

// Counted by the compiler, so a row added or removed needs no edit here; the comma after the last
// row adds none. It must stay in the file that defines the array, because sizeof needs the full
// array type and does not work on a pointer to its first row.
const int LANGUAGE_TABLE_SIZE = static_cast<int>(sizeof(LANGUAGE_TABLE) / sizeof(LANGUAGE_TABLE[0]));
