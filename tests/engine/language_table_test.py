#!/usr/bin/env python3
"""The maker of the language table on small data files: a good one becomes C++ that names its rows,
and each kind of mistake stops it with a message that names the row at fault, writing nothing."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LINES = os.path.join(HERE, "..", "..", "engine", "lines")
MAKER = os.path.join(LINES, "make_language_table.py")
HEADERS = [os.path.join(LINES, "Syntax.h"), os.path.join(LINES, "LanguageTable.h")]

GOOD = """
[syntax.c]
line_comments = ["//"]
block_comments = [{ open = "/*", close = "*/" }]
strings = [{ open = '"', close = '"', escape = '\\', multiline = true, bounded = true }]
hooks = ["cpp_raw"]
not_hash_bang = "#!["
operand_words = ["return", "typeof"]

[syntax.hash]
line_comments = ["#"]
end_markers = ["__END__"]

[[language]]
name = "C"
extensions = ["c", "h"]
syntax = "c"

[[language]]
name = "Shell"
extensions = ["sh", "h"]
interpreters = ["sh"]
syntax = "hash"

[[shared_extension]]
extension = "h"
default = "C"
rules = [{ language = "Shell", data_starts = ["#!"] }]
"""

# (what is wrong, the data, what the message must say)
MISTAKES = [
    ("a field misspelt", GOOD.replace('extensions = ["c", "h"]', 'extention = ["c", "h"]'),
     'language "C": unknown field "extention"'),
    ("a hook unknown", GOOD.replace('"cpp_raw"', '"cpp_rare"'), 'syntax "c": unknown hook "cpp_rare"'),
    ("a syntax unknown", GOOD.replace('syntax = "hash"', 'syntax = "hashes"'),
     'language "Shell": unknown syntax "hashes"'),
    ("a syntax no row uses", GOOD + '[syntax.lisp]\nline_comments = [";"]\n', 'syntax "lisp": no language uses it'),
    ("an extension claimed twice, unsettled", GOOD.replace('extension = "h"', 'extension = "c"'),
     'shared_extension "c": only one language claims it'),
    ("a claim with nothing to settle it", GOOD[:GOOD.index("[[shared_extension]]")],
     'language "Shell": extension "h" is claimed by C and Shell, and no shared_extension settles it'),
    ("an interpreter claimed twice", GOOD.replace('extensions = ["c", "h"]', 'extensions = ["c", "h"]\ninterpreters = ["sh"]'),
     'interpreters "sh" is claimed by C and Shell'),
    ("a claimer no rule gives", GOOD.replace('language = "Shell", data_starts', 'language = "C", data_starts'),
     'shared_extension "h": Shell claims it, but no rule gives it'),
    ("a rule with two tests", GOOD.replace('data_starts = ["#!"]', 'data_starts = ["#!"], line_starts = ["x"]'),
     'shared_extension "h", rule 1: needs exactly one of'),
    ("a check unknown", GOOD.replace('data_starts = ["#!"]', 'check = "lisp_form"'),
     'shared_extension "h", rule 1: unknown check "lisp_form"'),
    ("a name twice", GOOD.replace('name = "Shell"', 'name = "c"'), 'language "c": named as "C" is'),
    ("bounded without multiline", GOOD.replace("multiline = true, ", ""),
     'syntax "c", string 1: "bounded" needs "multiline"'),
    ("holes of no known shape", GOOD.replace("bounded = true", 'holes = "%()"'), 'syntax "c", string 1: "holes" must be'),
    ("too many hooks", GOOD.replace('hooks = ["cpp_raw"]', "hooks = [" + ", ".join(['"heredoc"'] * 7) + "]"),
     'syntax "c": at most 6 "hooks"'),
    ("an embedded block in a syntax defined later",
     GOOD.replace('hooks = ["cpp_raw"]', 'hooks = ["embedded"]\nembedded = [{ tag = "script", syntax = "hash" }]'),
     'syntax "c", embedded block "script": names syntax "hash", which must be defined before this one'),
    ("an embedded block without its hook",
     GOOD + '[syntax.page]\nembedded = [{ tag = "script", syntax = "c" }]\n',
     'syntax "page": "embedded" blocks need the hook "embedded"'),
    ("an extension with its dot", GOOD.replace('"sh", "h"', '".sh", "h"'), 'language "Shell": ".sh" in "extensions"'),
    ("an extension listed twice in a row", GOOD.replace('"sh", "h"', '"sh", "h", "sh"'),
     'language "Shell": "extensions" lists a word twice'),
    ("a syntax named as no identifier is", GOOD.replace("[syntax.hash]", '[syntax."hash-like"]').replace(
        'syntax = "hash"', 'syntax = "hash-like"'), 'syntax "hash-like": a syntax is named in lower case'),
    ("a top-level table misspelt", GOOD + "[[languages]]\nname = 'D'\n", 'the file: unknown field "languages"'),
    ("not TOML", GOOD + "name = \n", "not TOML"),
]


class LanguageTableMaker(unittest.TestCase):
    def make(self, data, headers=HEADERS):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "languages.toml")
            output = os.path.join(folder, "LanguageTable.cpp")
            with open(source, "w", encoding="utf-8") as f:
                f.write(data)
            run = subprocess.run([sys.executable, MAKER, source, output] + headers, capture_output=True, text=True)
            if not os.path.exists(output):
                return run, None
            with open(output, encoding="utf-8") as f:
                return run, f.read()

    def test_good_data_becomes_the_table(self):
        run, text = self.make(GOOD)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr, "")
        self.assertIn('const char* const SYNTAX_C_OPERAND_WORDS[] = {"return", "typeof", nullptr};', text)
        self.assertIn('const CSyntax SYNTAX_C = {{"//"}, {{"/*", "*/", false, false}}, false, '
                      '{{"\\"", "\\"", \'\\\\\', FORM_MULTILINE | FORM_BOUNDED}}, {HOOK_CPP_RAW}, "#![", '
                      'SYNTAX_C_OPERAND_WORDS, NO_WORDS, NO_WORDS, NO_WORDS, NO_WORDS, NO_WORDS, NO_WORDS, NO_WORDS, NO_WORDS, NO_WORDS, {}};',
                      text)
        self.assertIn('const CSyntax SYNTAX_HASH = {{"#"}, {}, false, {}, {}, nullptr, '
                      'NO_WORDS, SYNTAX_HASH_END_MARKERS, NO_WORDS, NO_WORDS, NO_WORDS, NO_WORDS, NO_WORDS, NO_WORDS, NO_WORDS, NO_WORDS, {}};',
                      text)
        self.assertIn('{_T("Shell"), "sh h", "", "sh", &SYNTAX_HASH},', text)
        self.assertIn('{"h", RULES_0, 1, 0},', text)
        self.assertIn("{TEST_DATA_STARTS, WORDS_0_0, CHECK_NONE, 1}", text)

    def test_each_mistake_names_its_row_and_writes_nothing(self):
        for what, data, message in MISTAKES:
            with self.subTest(what):
                run, text = self.make(data)
                self.assertEqual(run.returncode, 1)
                self.assertIn(message, run.stderr)
                self.assertIsNone(text)

    def test_a_brace_in_a_comment_of_the_enum_hides_no_hook(self):
        with open(HEADERS[0], encoding="utf-8") as f:
            syntax = f.read()
        hook = "  HOOK_CPP_RAW,"
        self.assertIn(hook, syntax)
        with tempfile.TemporaryDirectory() as folder:
            header = os.path.join(folder, "Syntax.h")
            with open(header, "w", encoding="utf-8") as f:
                f.write(syntax.replace(hook, "  // a quoted string: {|...|}\n" + hook, 1))
            run, text = self.make(GOOD, [header] + HEADERS[1:])
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("{HOOK_CPP_RAW}", text)

    def test_a_character_beyond_ascii_is_written_as_its_bytes(self):
        run, text = self.make(GOOD.replace('line_comments = ["#"]', 'line_comments = ["\u235d"]'))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn('{{"\\342\\215\\235"}', text)


if __name__ == "__main__":
    unittest.main()
