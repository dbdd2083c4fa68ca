#!/usr/bin/env python3
"""quarvel-loc on real trees, with links, hard links, hidden entries, ignore files at several levels
and files of no known language: the native program, or the Windows program under Wine. Each output
format is read back by its own parser and checked against the text table; quarvel-count is the
oracle of the line counts."""

import contextlib
import csv
import fcntl
import html
import html.parser
import io
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

import yaml

from browser import dom_after_load
from harness import Counter, TreeTest, main, total_line

TRY_HELP = b"Try 'quarvel-loc --help' for more information.\n"
ROW = re.compile(r"^(.*?) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+)$")
# What standard error holds after a count that went well: that it found nothing, when it did not,
# and the line of what it passed over unasked, when it did.
COUNT_NOTES = re.compile(rb"(quarvel-loc: found no file of a known language\n)?"
                         rb"(quarvel-loc: \d+ [a-z ]+(, \d+ [a-z ]+)* passed over \(--verbose names them\)\n)?")
JOBS_CHOICES = [["-j", "1"], ["-j", "2"], ["-j", "3"], ["-j", "8"], []]

# Files of known languages and what they hold: (code, comments, blanks).
MAIN_C = (b"#include <stdio.h>\n/* a comment */\n\nint main(void) { return 0; }\n", (2, 1, 1))
UTIL_PY = (b"# one\n# two\nx = 1\n\n\ny = 2\n", (2, 2, 2))
DEEP_H = (b"// a header\nint f(void);\n", (1, 1, 0))
OTHER_C = (b"int g;\n", (1, 0, 0))


CSV_FIELD = re.compile(r'"((?:[^"]|"")*)"|([^",\r\n]*)')


def csv_rows(text):
    """The rows of CSV as RFC 4180 has it: a field that holds a quote, a comma or a line end is
    quoted, and nothing else is; anything else fails."""
    rows, at = [], 0
    while at < len(text):
        row = []
        while True:
            field = CSV_FIELD.match(text, at)
            row.append(field.group(2) if field.group(1) is None else field.group(1).replace('""', '"'))
            at = field.end()
            if not text.startswith(",", at):
                break
            at += 1
        line_end = re.compile(r"\r?\n").match(text, at)
        assert line_end, "no field ends at %r" % text[at:at + 40]
        at = line_end.end()
        rows.append(row)
    return rows


class LocTree(TreeTest):
    """A tree and the two programs; paths in the tree are relative to self.root."""

    loc = None
    count = None

    def run_loc(self, *args, cwd=None, stdin=None):
        return self.loc.run(*args, cwd=cwd or self.root, stdin=stdin)

    def loc_ok(self, *args, **kwargs):
        """Standard output of a count that succeeds; standard error holds nothing but COUNT_NOTES."""
        code, out, err = self.run_loc(*args, **kwargs)
        self.assertEqual((code, COUNT_NOTES.sub(b"", err, count=1)), (0, b""), out[-500:])
        return out.decode()

    def shown(self, relative):
        """A path below the current folder as the program prints it: the engine's separator."""
        return relative.replace("/", "\\") if self.loc.wine else relative

    def identity(self, relative):
        st = os.stat(os.path.join(self.root, relative))
        return st.st_dev, st.st_ino

    def counted_files(self, *args, cwd=None, raw=False):
        """The files counted, as printed with --files -o csv: {path: (language, lines, code, comments,
        blanks)}; the same for every number of jobs. Unless raw, with '/' between a path's parts."""
        outputs = {self.loc_ok(*jobs, "--files", "-o", "csv", *args, cwd=cwd) for jobs in JOBS_CHOICES}
        self.assertEqual(len(outputs), 1, outputs)
        rows = csv_rows(outputs.pop())
        self.assertEqual(rows[0], ["path", "language", "lines", "code", "comments", "blanks"])
        unify = (lambda path: path) if raw else (lambda path: path.replace("\\", "/"))
        return {unify(row[0]): (row[1],) + tuple(int(n) for n in row[2:]) for row in rows[1:]}


def text_table(out):
    """The text table's rows: {language: (files, lines, code, comments, blanks)}, the total apart;
    checks the frame around them."""
    lines = out.splitlines()
    header = lines[0].split()
    assert header == ["Language", "Files", "Lines", "Code", "Comments", "Blanks"], header
    assert set(lines[1]) == {"-"} and lines[-2] == lines[1], out
    assert lines[-1].startswith("Total "), out
    rows = {}
    for line in lines[2:-2] + [lines[-1]]:
        match = ROW.match(line)
        assert match, line
        rows[match.group(1)] = tuple(int(n) for n in match.groups()[1:])
    total = rows.pop("Total")
    return rows, total


class DefaultsTest(LocTree):
    """Each default and its opposite flag, on one tree."""

    def setUp(self):
        super().setUp()
        self.make("tree/src/main.c", MAIN_C[0])
        self.hard_link("tree/src/same.c", "tree/src/main.c")
        self.link("tree/src/linked.c", "main.c")
        self.make("tree/src/util.py", UTIL_PY[0])
        self.make("tree/deep/er/x.h", DEEP_H[0])
        self.make("tree/.hidden/h.py", UTIL_PY[0])
        self.make("tree/src/.dot.c", OTHER_C[0])
        # Ignore files at three levels: the top, a subfolder, and .git/info/exclude.
        self.make("tree/.gitignore", b"build/\n")
        self.make("tree/build/gen.c", OTHER_C[0])
        self.make("tree/src/.gitignore", b"gen_*.c\n!gen_kept.c\n")
        self.make("tree/src/gen_x.c", OTHER_C[0])
        self.make("tree/src/gen_kept.c", OTHER_C[0])
        self.make("tree/.git/info/exclude", b"*.tmp.py\n")
        self.make("tree/scratch.tmp.py", OTHER_C[0])
        self.make("tree/.git/config.py", OTHER_C[0])
        # Of no known language; and known by a file name and by a #! line alone.
        self.make("tree/notes.xyz", b"words\n")
        self.make("tree/Makefile", b"all:\n")
        self.make("tree/bin/tool", b"#!/usr/bin/env python3\n# a comment\nx = 1\n")
        # Links that lead out of the tree, to a file and to a folder.
        self.make("outside/far.c", OTHER_C[0])
        self.make("outside/lib/near.py", UTIL_PY[0])
        self.link("tree/far.c", os.path.join(self.root, "outside/far.c"))
        self.link("tree/lib", os.path.join(self.root, "outside/lib"))
        self.base = ["tree/src/main.c", "tree/src/util.py", "tree/deep/er/x.h", "tree/src/gen_kept.c", "tree/Makefile",
                     "tree/bin/tool"]
        if self.loc.wine:
            # Under Wine a link to a file is no reparse point: it is a file, and counts (see README).
            self.base.append("tree/outside-file")

    def identities(self, files):
        return {self.identity(os.path.join("tree", path)) for path in files}

    def expected(self, relatives):
        return {self.identity("outside/far.c" if r == "tree/outside-file" else r) for r in relatives}

    def test_each_default_and_its_opposite(self):
        cases = [
            ([], self.base),
            (["-L"], self.base + ["outside/far.c", "outside/lib/near.py"]),
            (["--follow"], self.base + ["outside/far.c", "outside/lib/near.py"]),
            (["--hidden"], self.base + ["tree/.hidden/h.py", "tree/src/.dot.c"]),
            (["--no-ignore"], self.base + ["tree/build/gen.c", "tree/src/gen_x.c", "tree/scratch.tmp.py"]),
            (["-t", "python"], ["tree/src/util.py", "tree/bin/tool"]),
            (["--type=C,python"], [p for p in self.base if not p.endswith((".h", "Makefile"))]),
            (["-T", "Python"], [p for p in self.base if not p.endswith((".py", "tool"))]),
            (["--ext", "h"], ["tree/deep/er/x.h"]),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                tree = os.path.join(self.root, "tree")
                files = self.counted_files(*args, cwd=tree)
                self.assertEqual(self.identities(files), self.expected(expected), files)
                self.assertEqual(len(files), len(self.identities(files)), files)
                # Without --files the walk tells only the files that may be met twice: the table
                # is the same.
                tables = {self.loc_ok(*jobs, *args, cwd=tree) for jobs in JOBS_CHOICES}
                self.assertEqual(len(tables), 1, tables)
                _, total = text_table(tables.pop())
                self.assertEqual(total, (len(files),) + tuple(sum(f[i] for f in files.values()) for i in range(1, 5)))

    def test_overlapping_paths_and_names_of_two_kinds_count_a_file_once(self):
        self.hard_link("tree/src/util.txt", "tree/src/util.py")
        _, alone = text_table(self.loc_ok("tree/src"))
        for args in [["tree/src", "tree/src"], ["tree/src", "tree"], ["--unknown", "tree/src"], ["tree/src/util.py", "tree/src"]]:
            with self.subTest(args=args):
                code, out, _ = self.run_loc(*args)
                self.assertEqual(code, 0)
                _, total = text_table(out.decode())
                self.assertEqual(total, alone if "tree" not in args else text_table(self.loc_ok("tree"))[1])

    def test_a_file_reached_twice_counts_once_under_its_first_name(self):
        files = self.counted_files("-L", "tree")
        main = [path for path in files if self.identity(path) == self.identity("tree/src/main.c")]
        self.assertEqual(len(main), 1, files)
        self.assertEqual(files[main[0]], ("C", 4) + MAIN_C[1])

    def test_verbose_and_unknown_name_what_was_passed_over(self):
        code, out, err = self.run_loc("--unknown", "tree")
        self.assertEqual(code, 0)
        # Hidden: .hidden, src/.dot.c and the two .gitignore files; links: linked.c, far.c and lib
        # (under Wine a link to a file is the file: lib alone).
        links = "1 link" if self.loc.wine else "3 links"
        self.assertEqual(sorted(err.decode().splitlines()), sorted([
            "quarvel-loc: passed over %s: no known language" % self.shown(p) for p in ["tree/notes.xyz"]
        ] + ["quarvel-loc: 1 file of no known language, 3 ignored, 4 hidden, %s passed over (--verbose names them)" % links]))
        self.assertEqual(out, self.run_loc("tree")[1])
        code, out, err = self.run_loc("--verbose", "-L", "tree")
        told = err.decode().splitlines()
        self.assertEqual(code, 0)
        self.assertIn("quarvel-loc: passed over %s: no known language" % self.shown("tree/notes.xyz"), told)
        twice = [line for line in told if ": counted already as " in line]
        # same.c, linked.c and main.c are one file: two of them are passed over.
        self.assertEqual(len(twice), 2, told)

    def test_verbose_names_the_files_of_languages_left_out(self):
        tree = os.path.join(self.root, "tree")
        # Under Wine a link to a file is the file (see README): far.c is a C file too, and
        # src/linked.c one more name of src/main.c, which the first of its names stands for.
        main_names = sorted(["src/main.c", "src/same.c"] + (["src/linked.c"] if self.loc.wine else []))
        far = {"far.c": "C"} if self.loc.wine else {}
        for args, left_out in [(["-t", "C"], {"src/util.py": "Python", "deep/er/x.h": "C/C++ Header", "Makefile": "make",
                                              "bin/tool": "Python"}),
                               (["-T", "Python"], {"src/util.py": "Python", "bin/tool": "Python"}),
                               (["-t", "python,make"], dict({main_names[0]: "C", "src/gen_kept.c": "C",
                                                             "deep/er/x.h": "C/C++ Header"}, **far))]:
            with self.subTest(args=args):
                code, out, err = self.run_loc("--verbose", *args, cwd=tree)
                told = {line for line in err.decode().splitlines() if line.endswith(" is not chosen")}
                self.assertEqual((code, told), (0, {"quarvel-loc: passed over %s: %s is not chosen" % (self.shown(path), language)
                                                    for path, language in left_out.items()}))
                # The other names of src/main.c are one file with it, named once for what it holds.
                if main_names[0] in left_out:
                    for other in main_names[1:]:
                        self.assertIn("quarvel-loc: passed over %s: passed over already as %s" % (self.shown(other),
                                      self.shown(main_names[0])), err.decode().splitlines())
                self.assertEqual(out, self.run_loc(*args, cwd=tree)[1])

    def test_paths_are_printed_as_given(self):
        for given, cwd, header in [("tree", self.root, "tree" + self.shown("/deep/er/x.h")),
                                   ("./tree/", self.root, "./tree/" + self.shown("deep/er/x.h")),
                                   (None, os.path.join(self.root, "tree"), self.shown("deep/er/x.h")),
                                   ("../tree", os.path.join(self.root, "outside"), "../tree" + self.shown("/deep/er/x.h"))]:
            with self.subTest(given=given):
                files = self.counted_files(*([given] if given else []), cwd=cwd, raw=True)
                self.assertIn(header, files)
                for path in files:
                    self.assertTrue(path.startswith(given or ""), path)
                    self.assertFalse(os.path.isabs(path), path)

    def test_a_path_may_be_a_file(self):
        files = self.counted_files("tree/src/util.py", "tree/deep", "tree/notes.xyz")
        self.assertEqual(files, {"tree/src/util.py": ("Python", 6) + UTIL_PY[1],
                                 "tree/deep/er/x.h": ("C/C++ Header", 2) + DEEP_H[1]})


class OutsideAWorkTreeTest(LocTree):
    """Git reads no .gitignore outside a work tree, and neither does quarvel-loc (a source tarball
    whose .gitignore holds "/*" still counts); .ignore files hold everywhere."""

    def test_a_gitignore_holds_only_in_a_work_tree(self):
        self.make("plain/.gitignore", b"*.c\n")
        self.make("plain/a.c", OTHER_C[0])
        self.make("plain/sub/.gitignore", b"*\n")
        self.make("plain/sub/c.h", DEEP_H[0])
        self.make("plain/.ignore", b"b.py\n")
        self.make("plain/b.py", UTIL_PY[0])
        self.assertEqual(set(self.counted_files("plain")), {"plain/a.c", "plain/sub/c.h"})
        subprocess.run(["git", "init", "-q", os.path.join(self.root, "plain")], check=True)
        self.assertEqual(set(self.counted_files("plain")), set())


    def test_each_ignore_file_is_read_on_its_own(self):
        # (.gitignore, .ignore, what counts of a.c, b.py and c.rb): a file's last line, with or
        # without its line end, ends there.
        cases = [
            (b"*.py", b"*.c", {"c.rb"}),
            (b"*.py\n", b"*.c", {"c.rb"}),
            (b"*.py\r", b"*.c\r", {"c.rb"}),
            (b"*.py", b"!b.py", {"a.c", "b.py", "c.rb"}),
            (b"", b"*.c", {"b.py", "c.rb"}),
            (b"*.c", b"", {"b.py", "c.rb"}),
        ]
        for i, (gitignore, ignore, counted) in enumerate(cases):
            with self.subTest(gitignore=gitignore, ignore=ignore):
                top = "t%d" % i
                for name in ["a.c", "b.py", "c.rb"]:
                    self.make(os.path.join(top, name), OTHER_C[0])
                self.make(os.path.join(top, ".gitignore"), gitignore)
                self.make(os.path.join(top, ".ignore"), ignore)
                subprocess.run(["git", "init", "-q", os.path.join(self.root, top)], check=True)
                self.assertEqual(set(self.counted_files(cwd=os.path.join(self.root, top))), counted)


    def test_any_ignore_file_ranks_above_any_gitignore(self):
        # ({file: its lines}, what counts of keep.c, sub/keep.c and sub/other.c, counted from the
        # top and from sub): a match in a .ignore decides whatever a .gitignore says, deeper or not.
        cases = [
            ({".ignore": b"*.c", "sub/.gitignore": b"!keep.c"}, set()),
            ({".ignore": b"!keep.c", "sub/.gitignore": b"*.c"}, {"keep.c", "sub/keep.c"}),
            ({".gitignore": b"*.c", "sub/.ignore": b"!keep.c"}, {"sub/keep.c"}),
            ({".gitignore": b"*.c", ".ignore": b"!keep.c"}, {"keep.c", "sub/keep.c"}),
            ({".ignore": b"*.c", "sub/.ignore": b"!keep.c", "sub/.gitignore": b"keep.c"}, {"sub/keep.c"}),
        ]
        for i, (ignore_files, counted) in enumerate(cases):
            with self.subTest(ignore_files=ignore_files):
                top = os.path.join(self.root, "t%d" % i)
                for name in ["keep.c", "sub/keep.c", "sub/other.c"]:
                    self.make(os.path.join(top, name), OTHER_C[0])
                for name, lines in ignore_files.items():
                    self.make(os.path.join(top, name), lines + b"\n")
                subprocess.run(["git", "init", "-q", top], check=True)
                self.assertEqual(set(self.counted_files(cwd=top)), counted)
                self.assertEqual({"sub/" + path for path in self.counted_files(cwd=os.path.join(top, "sub"))},
                                 {path for path in counted if path.startswith("sub/")})


class NothingInSilenceTest(LocTree):
    """Every entry a count passes over is named by --verbose with why, an ignored one with the
    file, line and pattern that `git check-ignore -v` names; a line on standard error sums up what
    was passed over unasked; the folders of version control are never entered."""

    def setUp(self):
        super().setUp()
        subprocess.run(["git", "init", "-q", self.root], check=True)
        self.make(".gitignore", b"# built\n*.o\nbuild/\n")
        self.make("build/gen.c", OTHER_C[0])
        self.make("src/.gitignore", b"\ngen_*.c\n")
        self.make("src/gen_x.c", OTHER_C[0])
        self.make("src/x.o", b"o\n")
        self.make("src/main.c", MAIN_C[0])
        self.make(".git/info/exclude", b"*.tmp\n")
        self.make("scratch.tmp", b"t\n")
        self.make(".hidden/h.c", OTHER_C[0])
        self.make("notes.xyz", b"words\n")
        self.link("linked", "src")  # to a folder: under Wine a link to a file is the file

    def test_verbose_names_each_entry_passed_over_as_git_names_the_ignored(self):
        ignored = ["build", "src/gen_x.c", "src/x.o", "scratch.tmp"]
        check = subprocess.run(["git", "check-ignore", "-v"] + ignored, cwd=self.root, capture_output=True,
                               check=True).stdout.decode()
        rules = dict(reversed(line.split("\t")) for line in check.splitlines())
        expected = {"quarvel-loc: passed over %s: ignored by %s" % (self.shown(path), self.shown_rule(rules[path]))
                    for path in ignored}
        expected |= {"quarvel-loc: passed over %s: hidden" % self.shown(path)
                     for path in [".gitignore", "src/.gitignore", ".hidden"]}
        expected |= {"quarvel-loc: passed over %s: a version-control folder" % self.shown(".git"),
                     "quarvel-loc: passed over %s: a link, not followed" % self.shown("linked"),
                     "quarvel-loc: passed over %s: no known language" % self.shown("notes.xyz"),
                     "quarvel-loc: 1 file of no known language, 4 ignored, 3 hidden, 1 link passed over"
                     " (--verbose names them)"}
        for jobs in JOBS_CHOICES:
            with self.subTest(jobs=jobs):
                code, out, err = self.run_loc(*jobs, "--verbose")
                told = err.decode().splitlines()
                self.assertEqual((code, set(told)), (0, expected))
                self.assertEqual(len(told), len(expected), told)
                self.assertEqual(text_table(out.decode())[1][0], 1)

    def shown_rule(self, rule):
        source, line, pattern = rule.split(":", 2)
        return "%s:%s:%s" % (self.shown(source), line, pattern)

    def test_the_summary_names_only_what_was_passed_over(self):
        for args, summary in [([], b"1 file of no known language, 4 ignored, 3 hidden, 1 link"),
                              (["--hidden", "--no-ignore"], b"5 files of no known language, 1 link"),
                              (["--hidden", "--no-ignore", "src/main.c"], None)]:
            with self.subTest(args=args):
                code, _, err = self.run_loc(*args)
                self.assertEqual((code, err), (0, b"quarvel-loc: %s passed over (--verbose names them)\n" % summary
                                               if summary else b""))

    def test_version_control_folders_are_never_entered(self):
        for folder in [".git", ".hg", ".svn", ".bzr"]:
            self.make(folder + "/hooks/sample.py", UTIL_PY[0])
        files = self.counted_files("--hidden", "--no-ignore")
        self.assertFalse([path for path in files if path.split("/")[0] in (".git", ".hg", ".svn", ".bzr")], files)
        self.assertIn(".hidden/h.c", files)
        code, _, err = self.run_loc("--hidden", "--no-ignore", "--verbose")
        told = {line for line in err.decode().splitlines() if line.endswith(": a version-control folder")}
        self.assertEqual((code, told), (0, {"quarvel-loc: passed over %s: a version-control folder" % folder
                                            for folder in [".git", ".hg", ".svn", ".bzr"]}))

    def test_a_count_that_finds_nothing_says_so(self):
        empty = self.folder("empty")
        self.make("unknown/notes.xyz", b"words\n")
        for folder, err in [(empty, b"quarvel-loc: found no file of a known language\n"),
                            (os.path.join(self.root, "unknown"),
                             b"quarvel-loc: found no file of a known language\n"
                             b"quarvel-loc: 1 file of no known language passed over (--verbose names them)\n")]:
            with self.subTest(folder=folder):
                code, out, told = self.run_loc(folder)
                self.assertEqual((code, told), (0, err))
                self.assertEqual(text_table(out.decode()), ({}, (0, 0, 0, 0, 0)))


class PassedOverTree(LocTree):
    """A file the listing showed but that could not be read is passed over, named by --verbose with
    the reason, and the rest is counted."""

    def setUp(self):
        super().setUp()
        self.make("src/free.c", OTHER_C[0])

    def assert_passed_over(self, loc, why, named="src/held.c"):
        told = b"quarvel-loc: passed over %s: %s\n" % (self.shown(named).encode(), why)
        for jobs in JOBS_CHOICES:
            with self.subTest(jobs=jobs):
                code, out, err = loc(*jobs, "--verbose", "src")
                self.assertEqual((code, err), (0, told))
                self.assertEqual(text_table(out.decode())[1], (1, 1) + OTHER_C[1])


class PosixReaderTest(PassedOverTree):
    """A file under a POSIX lock, a writer's too, is read: an advisory lock says nothing of whether
    a file can be read, and no Linux reader is kept out by one. Permissions do keep it out, and a
    FIFO is no file to read (Wine's listings do not show one)."""

    def test_a_fifo_is_named(self):
        os.mkfifo(os.path.join(self.root, "src/held.c"))
        self.assert_passed_over(self.run_loc, b"not a regular file")

    def test_a_locked_file_is_counted(self):
        held = self.make("src/held.c", MAIN_C[0])
        both = (2, 5) + tuple(a + b for a, b in zip(MAIN_C[1], OTHER_C[1]))
        for lock in [fcntl.LOCK_EX, fcntl.LOCK_SH]:
            with open(held, "rb") as f:
                fcntl.flock(f, lock)
                for jobs in JOBS_CHOICES:
                    with self.subTest(lock=lock, jobs=jobs):
                        code, out, err = self.run_loc(*jobs, "--verbose", "src")
                        self.assertEqual((code, err), (0, b""))
                        self.assertEqual(text_table(out.decode())[1], both)

    def test_a_file_without_read_permission_is_named(self):
        self.make("src/held.c", MAIN_C[0])
        os.chmod(os.path.join(self.root, "src/held.c"), 0)
        os.chmod(self.root, 0o755)
        exe = os.path.join(self.root, "quarvel-loc")  # a copy that nobody may run, wherever the build lies
        shutil.copy(self.loc.command[-1], exe)
        nobody = Counter(exe, None)
        self.assert_passed_over(lambda *args: nobody.run(*args, cwd=self.root, unprivileged=True),
                                b"unreadable: Permission denied")

    def test_a_failure_is_one_message_with_its_reason(self):
        # A folder that does not open once listed (as one removed in between would not), and a
        # read that fails inside a regular file: reading a process's own memory at offset 0.
        locked = self.folder("src/locked")
        os.chmod(locked, 0)
        os.chmod(self.root, 0o755)
        self.link("src/mem.c", "/proc/self/mem")
        exe = os.path.join(self.root, "quarvel-loc")
        shutil.copy(self.loc.command[-1], exe)
        nobody = Counter(exe, None)
        mem = os.path.join(self.root, "src/mem.c")
        for args, failed, where in [([], b"cannot list %s: Permission denied", locked),
                                    (["--follow", "--exclude", "locked"], b"cannot read %s: Input/output error", mem)]:
            for jobs in JOBS_CHOICES:
                with self.subTest(args=args, jobs=jobs):
                    told = (failed + b"\nquarvel-loc: the count stopped at %s\n") % (where.encode(), where.encode())
                    self.assertEqual(nobody.run(*jobs, *args, "src", cwd=self.root, unprivileged=True),
                                     (1, b"", b"quarvel-loc: " + told))


# A file held as another program may hold one on Linux: under a write lease, which turns away every
# open that may not wait (EWOULDBLOCK) until the holder lets go. The kernel takes the lease back
# on its own some time after the first open it turned away (/proc/sys/fs/lease-break-time), so a
# hold is taken for one run. SIGIO, which tells the holder of each open turned away, would end it.
LEASE_HOLDER = """
import fcntl, os, signal, sys
signal.signal(signal.SIGIO, signal.SIG_IGN)
fd = os.open(sys.argv[1], os.O_RDONLY)
fcntl.fcntl(fd, fcntl.F_SETLEASE, fcntl.F_WRLCK)
print("held", flush=True)
sys.stdin.read()
"""


class HeldFileTest(PassedOverTree):
    """A file held by another program: natively under a write lease; under Wine as Windows
    programs hold one, open without sharing, by a helper in the same Wine server."""

    holder = None

    @contextlib.contextmanager
    def held(self, path):
        if self.loc.wine:
            command = self.loc.command[:1] + [self.holder, self.loc.path(path)]
        else:
            command = [sys.executable, "-c", LEASE_HOLDER, path]
        holder = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            self.assertEqual(holder.stdout.readline(), b"held\n")
            yield
        finally:
            holder.stdin.close()
            self.assertEqual(holder.wait(timeout=60), 0)

    def run_held(self, path):
        """quarvel-loc as run_loc runs it, while path is held."""

        def run(*args, **kwargs):
            with self.held(path):
                return self.run_loc(*args, **kwargs)

        return run

    def test_a_held_file_is_named(self):
        held = self.make("src/held.c", MAIN_C[0])
        self.assert_passed_over(self.run_held(held), b"held by another program")

    def test_a_held_ignore_file_fails_the_count_and_keep_going_counts_the_rest(self):
        subprocess.run(["git", "init", "-q", self.root], check=True)
        ignore = self.make("src/sub/.gitignore", b"*.py\n")
        self.make("src/sub/x.c", MAIN_C[0])
        sub = self.loc.path(os.path.join(self.root, "src", "sub")).encode()
        for args, last_told in [(["-k"], b"quarvel-loc: passed over %s\n" % sub),
                                ([], b"quarvel-loc: the count stopped at %s\n" % sub)]:
            for jobs in JOBS_CHOICES:
                with self.subTest(args=args, jobs=jobs):
                    code, out, err = self.run_held(ignore)(*jobs, *args, "src")
                    self.assertEqual(code, 1)
                    self.assertIn(self.loc.path(ignore).encode(), err)
                    self.assertTrue(err.endswith(last_told), err)
                    if args:
                        self.assertEqual(text_table(out.decode())[1], (1, 1) + OTHER_C[1])
                    else:
                        self.assertEqual(out, b"")


class FileListTest(LocTree):
    """--files-from counts exactly the files listed: hidden, ignored or not; of no known language
    never. A folder listed is walked as a PATH is; a list read a line a name holds no NUL."""

    def setUp(self):
        super().setUp()
        self.make(".gitignore", b"*.py\n")
        self.make("a b.c", MAIN_C[0])
        self.make(".hidden.py", UTIL_PY[0])
        self.make("sub/x.h", DEEP_H[0])
        self.make("sub/y.c", OTHER_C[0])
        self.make("notes.xyz", b"words\n")
        self.names = ["a b.c", ".hidden.py", "sub/x.h", "notes.xyz"]
        self.expected = {"a b.c": ("C", 4) + MAIN_C[1], ".hidden.py": ("Python", 6) + UTIL_PY[1],
                         "sub/x.h": ("C/C++ Header", 2) + DEEP_H[1]}

    def files_of(self, out):
        rows = csv_rows(out)
        return {row[0]: (row[1],) + tuple(int(n) for n in row[2:]) for row in rows[1:]}

    def test_lines_from_a_file(self):
        self.make("list.txt", "".join(n + "\n" for n in self.names).encode())
        self.assertEqual(self.files_of(self.loc_ok("--files-from", "list.txt", "--files", "-o", "csv")), self.expected)

    def test_lines_with_crlf_from_standard_input(self):
        listing = "".join(n + "\r\n" for n in self.names).encode()
        self.assertEqual(self.files_of(self.loc_ok("--files-from=-", "--files", "-o", "csv", stdin=listing)),
                         self.expected)

    def test_nul_separated_from_standard_input_and_from_a_file(self):
        if not self.loc.wine:
            # A name with a line break in it: only NUL can end it.
            self.make("odd\nname.c", OTHER_C[0])
            self.names.append("odd\nname.c")
            self.expected["odd\nname.c"] = ("C", 1) + OTHER_C[1]
        listing = b"".join(n.encode() + b"\0" for n in self.names)
        self.make("list0", listing)
        for args, stdin in [(["--files-from", "-", "-0"], listing), (["-0", "--files-from", "list0"], None)]:
            with self.subTest(args=args):
                self.assertEqual(self.files_of(self.loc_ok(*args, "--files", "-o", "csv", stdin=stdin)), self.expected)

    def test_git_ls_files_z(self):
        subprocess.run(["git", "init", "-q"], cwd=self.root, check=True)
        subprocess.run(["git", "add", "-f", "a b.c", "sub/y.c"], cwd=self.root, check=True)
        listing = subprocess.run(["git", "ls-files", "-z"], cwd=self.root, capture_output=True, check=True).stdout
        files = self.files_of(self.loc_ok("--files-from", "-", "-0", "--files", "-o", "csv", stdin=listing))
        self.assertEqual(files, {"a b.c": ("C", 4) + MAIN_C[1], "sub/y.c": ("C", 1) + OTHER_C[1]})

    def test_an_empty_line_is_no_name(self):
        expected = {name: self.expected[name] for name in ["a b.c", "sub/x.h"]}
        for args, listing in [([], b"a b.c\n\nsub/x.h\n"), ([], b"\na b.c\r\n\r\nsub/x.h\n\n"),
                              (["-0"], b"\0a b.c\0\0sub/x.h\0\0")]:
            with self.subTest(listing=listing):
                self.assertEqual(self.files_of(self.loc_ok("--files-from", "-", *args, "--files", "-o", "csv", stdin=listing)),
                                 expected)
        # A line of a space is a name all the same, of no file here.
        self.assertEqual(self.run_loc("--files-from", "-", stdin=b"a b.c\n \n"),
                         (2, b"", b"quarvel-loc:  : no such file or folder\n"))

    def test_a_missing_name_is_exit_2_before_anything_is_counted(self):
        code, out, err = self.run_loc("--files-from", "-", stdin=b"a b.c\nmissing.c\n")
        self.assertEqual((code, out, err), (2, b"", b"quarvel-loc: missing.c: no such file or folder\n"))

    def test_a_list_of_nul_ended_names_without_0_is_refused_naming_the_list(self):
        listing = b"a b.c\0sub/x.h\0"
        self.make("list0", listing)
        for args, stdin, shown in [(["--files-from", "-"], listing, b"standard input"),
                                   (["--files-from", "list0"], None, b"list0")]:
            with self.subTest(args=args):
                self.assertEqual(self.run_loc(*args, stdin=stdin),
                                 (2, b"", b"quarvel-loc: the list of --files-from (%s) holds NUL bytes: give -0 when"
                                          b" its names end in NUL\n" % shown))

    def test_a_folder_listed_is_counted_as_a_path_is(self):
        for args, listing in [([], b"a b.c\nsub\n"), (["-0"], b"a b.c\0sub\0")]:
            with self.subTest(args=args):
                listed = self.files_of(self.loc_ok("--files-from", "-", *args, "--files", "-o", "csv", stdin=listing))
                self.assertEqual(listed, self.files_of(self.loc_ok("a b.c", "sub", "--files", "-o", "csv")))
                self.assertEqual(set(listed), {self.shown(path) for path in ["a b.c", "sub/x.h", "sub/y.c"]})

    def test_files_from_given_twice_is_a_mistake(self):
        self.make("list.txt", b"a b.c\n")
        self.assertEqual(self.run_loc("--files-from", "list.txt", "--files-from=-", stdin=b"sub/x.h\n"),
                         (2, b"", b"quarvel-loc: --files-from is given twice: it reads one list\n" + TRY_HELP))


class FormatsTest(LocTree):
    """Every format, read back by its own parser, says what the text table says."""

    def setUp(self):
        super().setUp()
        for i in range(3):
            self.make("c/f%d.c" % i, MAIN_C[0] * (i + 1))
        self.make("py/a.py", UTIL_PY[0])
        # A name that CSV must quote and Markdown escape; Windows names hold no '"' or '|'.
        self.make("py/b, odd name.py" if self.loc.wine else "py/b,\"odd\" |name.py", UTIL_PY[0] * 2)
        if not self.loc.wine:
            # A quote without a comma, which CSV quotes all the same; a backslash, which Markdown escapes.
            self.make("py/back\\slash \"q\".py", UTIL_PY[0])
        self.make("h/x.h", DEEP_H[0] * 5)
        self.make("sh/run.sh", b"#!/bin/sh\necho hi\n")

    def test_each_format_against_the_text_table(self):
        for sort in ["code", "files", "lines", "comments", "blanks", "name"]:
            with self.subTest(sort=sort):
                rows, total = text_table(self.loc_ok("--sort", sort))
                order = list(rows)
                key = {"files": 0, "lines": 1, "code": 2, "comments": 3, "blanks": 4}.get(sort)
                expected = sorted(rows, key=lambda name: name) if key is None else \
                    sorted(rows, key=lambda name: (-rows[name][key], name))
                self.assertEqual(order, expected)
                self.assertEqual(total, tuple(map(sum, zip(*rows.values()))))
                for row in rows.values():
                    self.assertEqual(row[1], row[2] + row[3] + row[4])

                data = json.loads(self.loc_ok("--sort", sort, "-o", "json"))
                self.assertEqual([l["language"] for l in data["languages"]], order)
                for l in data["languages"]:
                    self.assertEqual(tuple(l[k] for k in ("files", "lines", "code", "comments", "blanks")),
                                     rows[l["language"]])
                self.assertEqual(tuple(data["total"][k] for k in ("files", "lines", "code", "comments", "blanks")),
                                 total)

                table = csv_rows(self.loc_ok("--sort", sort, "--output=csv"))
                self.assertEqual(table[0], ["language", "files", "lines", "code", "comments", "blanks"])
                self.assertEqual([r[0] for r in table[1:-1]], order)
                self.assertEqual({r[0]: tuple(map(int, r[1:])) for r in table[1:-1]}, rows)
                self.assertEqual(table[-1], ["Total"] + [str(n) for n in total])

                md = self.loc_ok("--sort", sort, "-o", "markdown").splitlines()
                self.assertEqual(md[0], "| Language | Files | Lines | Code | Comments | Blanks |")
                self.assertEqual(md[1], "|:---|---:|---:|---:|---:|---:|")
                cells = [[c.strip() for c in line.strip("|").split("|")] for line in md[2:]]
                self.assertEqual([c[0] for c in cells[:-1]], order)
                self.assertEqual({c[0]: tuple(map(int, c[1:])) for c in cells[:-1]}, rows)
                self.assertEqual(cells[-1], ["**%s**" % c for c in ["Total"] + [str(n) for n in total]])

    def test_files_in_each_format(self):
        expected = self.counted_files(raw=True)
        self.assertEqual(len(expected), 7 if self.loc.wine else 8)
        data = json.loads(self.loc_ok("--files", "-o", "json"))
        from_json = {f["path"]: (l["language"], f["lines"], f["code"], f["comments"], f["blanks"])
                     for l in data["languages"] for f in l["counted"]}
        self.assertEqual(from_json, expected)
        for l in data["languages"]:
            self.assertEqual(l["files"], len(l["counted"]))
            self.assertEqual(l["code"], sum(f["code"] for f in l["counted"]))
        md = self.loc_ok("--files", "-o", "markdown").split("\n\n")[0].splitlines()
        from_md = {}
        for line in md[2:]:
            cells = [re.sub(r"\\(.)", r"\1", c.strip()) for c in re.split(r"(?<!\\)\|", line.strip("|"))]
            from_md[cells[0]] = (cells[1],) + tuple(map(int, cells[2:]))
        self.assertEqual(from_md, expected)
        text = self.loc_ok("--files").split("\n\n")[0].splitlines()
        from_text = {}
        for line in text[1:]:
            numbers = line.split()[:4]
            rest = line.split(None, 4)[4]
            language, path = re.match(r"(\S+(?: \S+)*?) {2,}(.*)$", rest).groups()
            if not self.loc.wine:  # names are shown as ls -b shows them; Windows' backslashes stay
                path = unescaped(path.encode("utf-8", "surrogateescape")).decode("utf-8", "surrogateescape")
            from_text[path] = (language,) + tuple(map(int, numbers))
        self.assertEqual(from_text, expected)

    def test_yaml_in_clocs_layout_says_what_the_text_table_says(self):
        rows, total = text_table(self.loc_ok())
        data = yaml.safe_load(self.loc_ok("-o", "yaml"))
        self.assertEqual(data.pop("header"), {"n_files": total[0], "n_lines": total[1]})
        self.assertEqual(data.pop("SUM"), {"blank": total[4], "comment": total[3], "code": total[2], "nFiles": total[0]})
        self.assertEqual({name: (l["nFiles"], l["blank"] + l["comment"] + l["code"], l["code"], l["comment"], l["blank"])
                          for name, l in data.items()}, rows)

    def test_yaml_by_file(self):
        expected = self.counted_files(raw=True)
        data = yaml.safe_load(self.loc_ok("--by-file", "-o", "yaml"))
        self.assertEqual(data.pop("header")["n_files"], len(expected))
        self.assertEqual(data.pop("SUM")["nFiles"], len(expected))
        self.assertEqual({path: (f["language"], f["blank"] + f["comment"] + f["code"], f["code"], f["comment"], f["blank"])
                          for path, f in data.items()}, expected)


def real_lines(content):
    return content.count(b"\n") + (0 if content.endswith(b"\n") or not content else 1)


class FileLanguageTest(LocTree):
    """What one file counts as: its language, by its name or by its data, and its lines split into
    code, comments and blanks, which add up to its real lines."""

    # (name, content, language, (code, comments, blanks))
    CASES = [
        # Perl's POD opens at '=' and a letter, any case; only "=cut" closes it; after __END__ it
        # returns to the data.
        ("a.pl", b"=Head1 NAME\ntext\n=cut\nprint 1;\n", "Perl", (1, 3, 0)),
        ("a.pl", b"=head1 NAME\ntext\n=cut\nprint 1;\n", "Perl", (1, 3, 0)),
        ("a.pl", b"=cutting\nstill pod\n=cut\nprint 1;\n", "Perl", (1, 3, 0)),
        ("a.pl", b"print 1;\n__END__\n=pod\n=cut\n# data\n", "Perl", (3, 2, 0)),
        ("a.pl", b"print 1;\n__END__\n=pod\n=cutting\n# data\n=cut\n# data\n", "Perl", (3, 4, 0)),
        ("a.pl", b"print 1;\n__END__\n# data\n", "Perl", (3, 0, 0)),
        # Ruby's =begin and __END__ are whole words on a line of their own.
        ("a.rb", b"=begin\nx = 1\n=end\nputs 1\n", "Ruby", (1, 3, 0)),
        ("a.rb", b"=beginning\nx = 1\n=end\n", "Ruby", (3, 0, 0)),
        ("a.rb", b"puts 1\n__END__\n# note\n", "Ruby", (3, 0, 0)),
        ("a.rb", b"puts 1\n__END__ x\n# note\n", "Ruby", (2, 1, 0)),
        ("a.rb", b"puts 1\n __END__\n# note\n", "Ruby", (2, 1, 0)),
        # A heredoc's terminator: indented after <<~, <<- and PHP's <<<, at the line's start after
        # <<; two on one line end in their order.
        ("a.rb", b"x = <<~EOS\n  # text\n  EOS\n# note\n", "Ruby", (3, 1, 0)),
        ("a.rb", b"x = <<-EOS\n  # text\n  EOS\n# note\n", "Ruby", (3, 1, 0)),
        ("a.rb", b"x = <<EOS\n  text\n  EOS\n# note\nEOS\n", "Ruby", (5, 0, 0)),
        ("a.php", b"<?php\n$x = <<<EOT\n  // text\n  EOT;\n// note\n", "PHP", (4, 1, 0)),
        ("a.php", b"<?php\n$x = <<<EOT\n  text\n  EOTX;\n// note\nEOT;\n", "PHP", (6, 0, 0)),
        ("a.sh", b"cat <<A <<B\na\nA 'x\nb\nB\n# note\n", "Bourne Shell", (5, 1, 0)),
        ("a.sh", b"cat <<A <<B\na\nB\nA\n# x\nb\nB\n# note\n", "Bourne Shell", (7, 1, 0)),
        ("a.sh", b"cat <<A\na\nA 'x\n# note\n", "Bourne Shell", (4, 0, 0)),
        # Ruby's %q() holds no #{} hole; %Q() and "" do, and a comment may stand in one.
        ("a.rb", b"x = %q(#{\n# note\n})\n", "Ruby", (3, 0, 0)),
        ("a.rb", b"x = %Q(#{\n# note\n})\n", "Ruby", (2, 1, 0)),
        # A regular expression ends at a '/' that is neither escaped nor in a [...] class.
        ("a.js", b"r = /[/`]/;\n// note\n", "JavaScript", (1, 1, 0)),
        ("a.js", b"r = /[\\]/`]/;\n// note\n", "JavaScript", (1, 1, 0)),
        ("a.js", b"r = /\\/`/;\n// note\n", "JavaScript", (1, 1, 0)),
        ("a.js", b"r = /a/ + `\n// note\n`;\n", "JavaScript", (3, 0, 0)),
        # Rust's #![...] is an attribute; a #! line of its own is a comment.
        ("lib.rs", b"#![allow(dead_code)]\nfn main() {}\n", "Rust", (2, 0, 0)),
        ("a.rs", b"#!/usr/bin/env rust-script\nfn main() {}\n", "Rust", (1, 1, 0)),
        # Two languages share .m: the one whose lines, indented or not, it holds.
        ("a.m", b"  % a note\n  x = 1;\n", "MATLAB", (1, 1, 0)),
        ("a.m", b"% a note\nx = 1;\n", "MATLAB", (1, 1, 0)),
        ("a.m", b"#import <Foundation/Foundation.h>\n  x = 1;\n", "Objective-C", (2, 0, 0)),
        # A #! line names its interpreter whatever its line end.
        ("run", b"#!/bin/sh\r\necho 1\r\n# c\r\n", "Bourne Shell", (1, 2, 0)),
        ("run", b"#!/bin/bash\r\necho 1\r\n# c\r\n", "Bourne Again Shell", (1, 2, 0)),
        ("run", b"#!/bin/sh\necho 1\n# c\n", "Bourne Shell", (1, 2, 0)),
    ]

    def test_each_file_counts_as_its_language_with_its_lines(self):
        for i, (name, content, language, split) in enumerate(self.CASES):
            with self.subTest(name=name, content=content):
                self.make("%d/%s" % (i, name), content)
                files = self.counted_files(name, cwd=os.path.join(self.root, str(i)))
                self.assertEqual(files, {name: (language, real_lines(content)) + split})

    def test_a_leading_dot_starts_no_extension(self):
        # (name, content, language, or None where no language is known)
        cases = [
            (".c", b"int x;\n", None),
            (".py", b"x = 1\n", None),
            (".py", b"#!/bin/sh\necho 1\n", "Bourne Shell"),
            (".bashrc", b"a=1\nb=2\n", "Bourne Again Shell"),
            ("..c", b"int x;\n", "C"),
            (".x.py", b"x = 1\n", "Python"),
        ]
        for i, (name, content, language) in enumerate(cases):
            with self.subTest(name=name, content=content):
                self.make("%d/%s" % (i, name), content)
                folder = os.path.join(self.root, str(i))
                files = self.counted_files("--hidden", cwd=folder)
                if language is None:
                    self.assertEqual(files, {})
                    code, out, err = self.run_loc("--hidden", "--unknown", cwd=folder)
                    self.assertEqual((code, err), (0, b"quarvel-loc: passed over %s: no known language\n"
                                                      b"quarvel-loc: found no file of a known language\n"
                                                      b"quarvel-loc: 1 file of no known language passed over"
                                                      b" (--verbose names them)\n" % name.encode()))
                else:
                    lines = real_lines(content)
                    self.assertEqual(files[name][:2], (language, lines))
                    self.assertEqual(sum(files[name][2:]), lines)
def unescaped(shown):
    """The bytes a name shown in the manner of ls -b stands for: C escapes, three octal digits a
    byte, a backslash before any other character keeping that character."""
    letters = {b"a": b"\a", b"b": b"\b", b"t": b"\t", b"n": b"\n", b"v": b"\v", b"f": b"\f", b"r": b"\r"}
    return re.sub(rb"\\([0-7]{3}|.)",
                  lambda m: bytes([int(m.group(1), 8)]) if len(m.group(1)) == 3 else letters.get(m.group(1), m.group(1)),
                  shown)


def strict_strings(value):
    """Every string of a parsed JSON value, each checked to be text that UTF-8 can hold, as a
    strict parser demands (a lone surrogate raises)."""
    if isinstance(value, dict):
        return [s for k, v in value.items() for s in strict_strings(k) + strict_strings(v)]
    if isinstance(value, list):
        return [s for v in value for s in strict_strings(v)]
    if isinstance(value, str):
        value.encode("utf-8")
        return [value]
    return []


class NamesTest(LocTree):
    """A file name is data: in no format can one colour the terminal, break a row, stop a strict
    parser or run in a spreadsheet, and each format gives the name back whole."""

    # (name, as the text report shows it); Windows names hold no control character, '"', '|' or
    # '\\', and no byte that is not UTF-8.
    PORTABLE = [
        (b"=SUM(A1).c", b"=SUM(A1).c"), (b"+1.c", b"+1.c"), (b"-rf.c", b"-rf.c"), (b"@cmd.c", b"@cmd.c"),
        (b"comma, here.c", b"comma, here.c"), ("\u00fcber \U0001F600.c".encode(), "\u00fcber \U0001F600.c".encode()),
    ]
    POSIX_ONLY = [
        (b"esc\x1b[31mred.c", b"esc\\033[31mred.c"), (b"bell\x07 tab\t.c", b"bell\\a tab\\t.c"),
        (b"two\nlines.py", b"two\\nlines.py"), (b"cr\r.py", b"cr\\r.py"), (b"del\x7f.c", b"del\\177.c"),
        (b"csi \xc2\x9b.c", b"csi \\302\\233.c"), (b"bad \xff\xfe.c", b"bad \\377\\376.c"),
        (b"back\\slash.c", b"back\\\\slash.c"), (b'quote " pipe |.c', b'quote " pipe |.c'),
        (b"=cmd|\x1b.c", b"=cmd|\\033.c"),
    ]

    def setUp(self):
        super().setUp()
        self.names = self.PORTABLE + ([] if self.loc.wine else self.POSIX_ONLY)
        for name, _ in self.names:
            with open(os.path.join(os.fsencode(self.root), name), "wb") as f:
                f.write(b"int x;\n" if name.endswith(b".c") else b"x = 1\n")

    def test_text_shows_control_characters_escaped(self):
        code, out, err = self.run_loc("--files")
        self.assertEqual((code, err), (0, b""))
        out.decode("utf-8")
        self.assertEqual([b for b in out if b < 0x20 and b != 0x0A], [])
        listing = out.split(b"\n\n")[0].splitlines()[1:]
        shown = {re.match(rb"(?: +\d+){4}  \S+ +(.*)$", line).group(1) for line in listing}
        self.assertEqual(shown, {text for _, text in self.names})
        self.assertEqual({unescaped(text) for text in shown}, {name for name, _ in self.names})

    def test_messages_show_control_characters_escaped(self):
        if not self.loc.wine:
            with open(os.path.join(os.fsencode(self.root), b"notes\x1b[2J\xff.xyz"), "wb") as f:
                f.write(b"words\n")
            code, _, err = self.run_loc("--unknown")
            self.assertEqual((code, err), (0, b"quarvel-loc: passed over notes\\033[2J\\377.xyz: no known language\n"
                                              b"quarvel-loc: 1 file of no known language passed over (--verbose names them)\n"))
        missing = "gone\tx.c" if self.loc.wine else "gone\x1b]0;title\x07.c"
        shown = b"gone\\tx.c" if self.loc.wine else b"gone\\033]0;title\\a.c"
        self.assertEqual(self.run_loc(missing), (2, b"", b"quarvel-loc: " + shown + b": no such file or folder\n"))

    def test_markdown_rows_stay_rows_and_give_the_name_back(self):
        md = self.loc_ok("--files", "-o", "markdown").encode().split(b"\n\n")[0].splitlines()
        self.assertEqual(len(md), 2 + len(self.names))
        paths = [re.split(rb"(?<!\\) \| ", line[2:-2])[0] for line in md[2:]]
        self.assertEqual({unescaped(p) for p in paths}, {name for name, _ in self.names})

    def test_json_is_strict_and_gives_the_name_back(self):
        code, out, err = self.run_loc("--files", "-o", "json")
        self.assertEqual((code, err), (0, b""))
        data = json.loads(out.decode("utf-8"))
        strict_strings(data)
        counted = [f for l in data["languages"] for f in l["counted"]]
        # A name that is not UTF-8 keeps U+FFFD in "path" and every byte in "path_bytes".
        for f in counted:
            with self.subTest(path=f["path"]):
                if "path_bytes" in f:
                    self.assertEqual(f["path"], bytes(f["path_bytes"]).decode("utf-8", "replace"))
                    self.assertRaises(UnicodeDecodeError, bytes(f["path_bytes"]).decode, "utf-8")
        got = {bytes(f["path_bytes"]) if "path_bytes" in f else f["path"].encode() for f in counted}
        self.assertEqual(got, {name for name, _ in self.names})
        jq = subprocess.run(["jq", "-r", ".languages[].counted[] | select(.path_bytes) | .path_bytes | length"],
                            input=out, capture_output=True, timeout=60)
        self.assertEqual((jq.returncode, jq.stderr), (0, b""))
        self.assertEqual(sorted(int(n) for n in jq.stdout.split()),
                         sorted(len(name) for name, _ in self.names if not self.is_utf8(name)))

    def test_quarvel_count_shows_names_as_quarvel_loc_does(self):
        # Its --files: a line a file, each name as the text report shows it; its JSON strict, with
        # path_bytes for a name that is not UTF-8.
        top = self.count.path(self.root)
        prefix = (top + ("\\" if self.count.wine else "/")).encode()
        code, out, err = self.count.run("--all", "--files", top)
        self.assertEqual((code, err), (0, b""))
        self.assertEqual([b for b in out if b < 0x20 and b not in b"\t\n"], [])
        lines = out.splitlines()
        self.assertEqual(lines[-1], total_line(2 * len(self.names)).rstrip(b"\n"))
        shown = [line.split(b"\t", 1) for line in lines[:-1]]
        self.assertEqual({amount for amount, _ in shown}, {b"2"})
        self.assertTrue(all(path.startswith(prefix) for _, path in shown), shown)
        self.assertEqual(sorted(path[len(prefix):] for _, path in shown), sorted(text for _, text in self.names))
        code, out, err = self.count.run("--all", "--files", "--json", top)
        self.assertEqual((code, err), (0, b""))
        data = json.loads(out.decode("utf-8"))
        strict_strings(data)
        for f in data["counted"]:
            if "path_bytes" in f:
                self.assertEqual(f["path"], bytes(f["path_bytes"]).decode("utf-8", "replace"))
        got = {bytes(f["path_bytes"]) if "path_bytes" in f else f["path"].encode() for f in data["counted"]}
        self.assertEqual(got, {prefix + name for name, _ in self.names})

    @staticmethod
    def is_utf8(name):
        try:
            name.decode("utf-8")
            return True
        except UnicodeDecodeError:
            return False

    def test_csv_is_quoted_and_runs_nothing_in_a_spreadsheet(self):
        code, out, err = self.run_loc("--files", "-o", "csv")
        self.assertEqual((code, err), (0, b""))
        text = out.decode("utf-8", "surrogateescape")
        rows = list(csv.reader(io.StringIO(text, newline="")))
        self.assertEqual(csv_rows(text), rows)
        self.assertEqual(len(rows), 1 + len(self.names))
        paths = [row[0] for row in rows[1:]]
        for path in paths:
            self.assertNotIn(path[0], "=+-@", path)
        given_back = {os.fsencode(p[1:] if p[0] == "'" and p[1] in "=+-@" else p) for p in paths}
        self.assertEqual(given_back, {name for name, _ in self.names})


class CounterpartOptionsTest(LocTree):
    """The options as cloc and tokei spell them do what quarvel-loc's own do; long names may be cut
    short, and a mistyped one is answered with the names it comes close to."""

    def setUp(self):
        super().setUp()
        self.make("src/main.c", MAIN_C[0])
        self.make("src/x.h", DEEP_H[0])
        self.make("src/build/gen.c", OTHER_C[0])
        self.make("build/out.py", UTIL_PY[0])
        self.make("tools/build", b"#!/bin/sh\necho built\n")  # a file named like the folders
        self.make("vendor/lib.c", OTHER_C[0] * 3)
        self.make(".hidden.py", UTIL_PY[0])
        self.link("linked", "vendor")

    # (as other counters spell it, as quarvel-loc spells it); each changes the plain count.
    SPELLINGS = [
        (["--by-file"], ["--files"]),
        (["--by-f", "--json"], ["--files", "-o", "json"]),
        (["--csv"], ["-o", "csv"]),
        (["--md"], ["-o", "markdown"]),
        (["--include-ext=c,h"], ["--ext", "c,h"]),
        (["--exclude-ext", "h,py"], ["--exclude", "*.h", "--exclude", "*.py"]),
        (["--exclude-dir=build,vendor"], ["--exclude", "build/", "--exclude", "vendor/"]),
        (["-s", "name"], ["--sort", "name"]),
        (["-sfiles", "--files"], ["--sort=files", "--files"]),
        (["--hid"], ["--hidden"]),
        (["--fol", "--files"], ["-L", "--files"]),
        (["-P", "-L", "--files"], ["--follow", "--files"]),
    ]

    def test_other_counters_spellings_do_what_quarvel_locs_do(self):
        plain = self.run_loc()
        for spelled, own in self.SPELLINGS:
            with self.subTest(spelled=spelled):
                result = self.run_loc(*spelled)
                self.assertEqual(result[0], 0, result)
                self.assertEqual(result, self.run_loc(*own))
                self.assertNotEqual(result, plain)
        self.assertEqual(self.run_loc("-L", "--no-follow", "--files"), self.run_loc("--files"))

    def test_exclude_dir_passes_over_folders_at_any_depth_and_no_file(self):
        files = self.counted_files("--exclude-dir", "build")
        self.assertEqual(set(files), {"src/main.c", "src/x.h", "tools/build", "vendor/lib.c"})
        self.assertEqual(set(self.counted_files("--exclude-ext=c")), {"src/x.h", "build/out.py", "tools/build"})

    def test_mistyped_and_cut_short_names_are_answered(self):
        cases = [
            (["--hiden"], "unknown option: --hiden; did you mean --hidden?"),
            (["--by-fiel"], "unknown option: --by-fiel; did you mean --by-file?"),
            (["--exclude-dirs=x"], "unknown option: --exclude-dirs; did you mean --exclude-dir?"),
            (["--unkown"], "unknown option: --unkown; did you mean --unknown?"),
            (["--xyzzy"], "unknown option: --xyzzy"),
            (["--ex=c"], "--ex is ambiguous: --ext, --exclude-ext, --exclude, --exclude-dir"),
            (["--fil", "x"], "--fil is ambiguous: --files-from, --files"),
            (["--sor"], "a value must follow --sort"),
            (["--hid=yes"], "--hidden takes no value"),
            (["--exclude-dir=src/build"], "--exclude-dir takes folder names, not paths (see --exclude): \"src/build\""),
            (["--exclude-dir", "a,"], "--exclude-dir has an empty entry"),
            (["--exclude-ext=.c"], "--exclude-ext takes extensions without their dot, not \".c\""),
            (["--include-ext=*.c"], "--ext takes extensions, not wildcards: \"*.c\""),
            (["-s", "size"], "--sort takes files|lines|code|comments|blanks|name, not \"size\""),
        ]
        for args, mistake in cases:
            with self.subTest(args=args):
                self.assertEqual(self.run_loc(*args), (2, b"", b"quarvel-loc: " + mistake.encode() + b"\n" + TRY_HELP))

    def test_both_programs_list_the_languages_alike_sorted_by_name(self):
        listed = self.loc_ok("--languages")
        code, out, err = self.count.run("--languages")
        self.assertEqual((code, err, out.decode()), (0, b"", listed))
        rows = [line.split("\t") for line in listed.splitlines()]
        self.assertEqual({len(row) for row in rows}, {4})
        names = [row[0] for row in rows]
        self.assertEqual(names, sorted(names, key=lambda name: (name.lower(), name)))
        self.assertIn(["Python", "python3"], [[row[0], word] for row in rows for word in row[3].split()])


class NeighboursTest(LocTree):
    """Files side by side in one folder, each counted under the language found in it whatever its
    neighbours and whatever the folder lists first: an extension that two languages share, and a
    longer extension that ends in a shorter one. -t and -T choose by the same language."""

    # Each folder's files: (name, content, language).
    CASES = [
        [("a.m", b"% a note\nx = 1;\n", "MATLAB"),
         ("c.m", b"#import <Foundation/Foundation.h>\nint x;\n", "Objective-C")],
        [("a.php", b"<?php\necho 1;\n", "PHP"), ("b.blade.php", b"@if ($x)\n<p>x</p>\n@endif\n", "Blade")],
        [("a.sql", b"select 1;\n", "SQL"), ("p.spoc.sql", b"select 2;\n-- a note\n", "SQL Stored Procedure"),
         ("x.udf.sql", b"select 3;\n\n", "SQL Stored Procedure")],
        [("a.pl", b"print 1;\n", "Perl"), ("b.pl", b":- initialization(main).\nmain :- write(1).\n", "Prolog")],
        [("a.v", b"module m;\nendmodule\n", "Verilog"), ("b.v", b"Theorem t : True.\nProof. trivial. Qed.\n", "Coq")],
    ]

    def test_each_file_counts_under_its_own_language(self):
        for i, files in enumerate(self.CASES):
            folder = os.path.join(self.root, str(i))
            for name, content, _ in files:
                self.make(os.path.join(str(i), name), content)
            languages = {name: language for name, _, language in files}
            with self.subTest(files=sorted(languages)):
                counted = self.counted_files(cwd=folder)
                self.assertEqual({name: row[0] for name, row in counted.items()}, languages)
                rows, _ = text_table(self.loc_ok(cwd=folder))
                self.assertEqual({language: row[0] for language, row in rows.items()},
                                 {language: list(languages.values()).count(language) for language in languages.values()})
                for language in set(languages.values()):
                    taken = {name for name, of in languages.items() if of == language}
                    self.assertEqual(set(self.counted_files("-t", language, cwd=folder)), taken, language)
                    self.assertEqual(set(self.counted_files("-T", language, cwd=folder)), set(languages) - taken, language)


class BinaryTest(LocTree):
    """A file whose first 8,000 bytes hold a NUL is binary, as git takes it: passed over, named by
    --verbose, counted with --binary. A compiled message catalogue is no Modelica, even with
    --binary. quarvel-count's amounts are exact to the byte and count every file alike."""

    ELF = b"\x7fELF\x02\x01\x01\x00" + bytes(8) + b"\x02\x00\x3e\x00"

    # (name, content, its language by default, with --binary); None: passed over as binary.
    CASES = [
        ("blob.c", ELF + b"int x;\n" * 3, None, "C"),
        ("early.c", b"int x;\n" * 1142 + b"\x00\n", None, "C"),  # the NUL is the 7,995th byte
        ("late.c", b"int x;\n" * 1143 + b"\x00\n", "C", "C"),    # the NUL is the 8,002nd byte
        ("wide.py", "x = 1\n".encode("utf-16-le"), None, "Python"),
        ("en.mo", struct.pack("<7I", 0x950412de, 0, 1, 28, 36, 0, 44) + b"\x05\x00\x00\x00hello\x00", None, None),
        ("de.mo", struct.pack(">7I", 0x950412de, 0, 1, 28, 36, 0, 44) + b"\x00\x00\x00\x05hallo\x00", None, None),
        ("model.mo", b"model M\n  Real x;\nend M;\n", "Modelica", "Modelica"),
    ]

    def setUp(self):
        super().setUp()
        for name, content, _, _ in self.CASES:
            self.make("t/" + name, content)

    def test_binary_files_are_passed_over_and_named(self):
        for args, column in [([], 2), (["--binary"], 3)]:
            with self.subTest(args=args):
                counted = self.counted_files(*args, cwd=os.path.join(self.root, "t"))
                self.assertEqual({name: row[0] for name, row in counted.items()},
                                 {case[0]: case[column] for case in self.CASES if case[column]})
                for name, content, _, _ in self.CASES:
                    if name in counted and b"\0" not in content:
                        self.assertEqual(counted[name][1], real_lines(content), name)
                code, _, err = self.run_loc(*args, "--verbose", cwd=os.path.join(self.root, "t"))
                self.assertEqual(code, 0)
                binary = [case[0] for case in self.CASES if not case[column]]
                self.assertEqual(sorted(err.decode().splitlines()),
                                 sorted(["quarvel-loc: passed over %s: binary" % name for name in binary] +
                                        ["quarvel-loc: %d binary passed over (--verbose names them)" % len(binary)]))

    def test_with_binary_the_twin_counts_the_same_files(self):
        # quarvel-count, exact to the byte, counts binary files as any other: lines + files = amount.
        _, total = text_table(self.loc_ok("--binary", "--ext", "c,py", "t"))
        self.assertEqual(total[0], 4)
        code, out, _ = self.count.run("--ext", "c,py", "-r", self.count.path(os.path.join(self.root, "t")))
        self.assertEqual((code, out), (0, total_line(total[1] + total[0])))


class NamesOfOneFileTest(LocTree):
    """Of a file's names (hard links; with -L links to files and linked folders too), the first in
    the report's order counts, whatever order each folder lists them in and whatever the jobs; the
    others are named by --verbose as counted already."""

    def setUp(self):
        super().setUp()
        # Two names of one file in each folder, made in turns in either order, some differing in
        # case. A file system lists them in an order of its own: the order made (tmpfs), a hash of
        # the names (ext4), by name whatever the case (Wine): so some folders list first the name
        # that sorts first, and others the other one.
        self.pairs = []  # each folder's two names, the first in path order first
        seen = set()
        while len(self.pairs) < 4 or (len(seen) < 2 and len(self.pairs) < 64):
            k = len(self.pairs)
            names = ["a%d.c" % k, ("B%d.c" if k % 4 >= 2 else "b%d.c") % k]
            made = names[::1 if k % 2 else -1]
            self.make("d%d/%s" % (k, made[0]), MAIN_C[0] * (k % 3 + 1))
            self.hard_link("d%d/%s" % (k, made[1]), "d%d/%s" % (k, made[0]))
            self.pairs.append(sorted(names))
            seen.add(os.listdir(os.path.join(self.root, "d%d" % k))[0] == min(names))
        self.assertEqual(seen, {True, False}, "every folder lists first the name that sorts first")
        self.link("0.c", "d1/b1.c")               # a link to a file that sorts before its names
        self.folder("links")
        self.link("links/first.c", "../d0/a0.c")  # one that sorts after them
        self.link("e", "d2")                      # a linked folder

    def told(self, *args):
        """The files counted and the names counted already, {name: the name it counted under}: the
        same on every run and for every number of jobs; paths with '/'."""
        outputs = {self.run_loc(*jobs, "--verbose", "--files", "-o", "csv", *args)
                   for _ in range(4) for jobs in JOBS_CHOICES}
        self.assertEqual(len(outputs), 1, outputs)
        code, out, err = outputs.pop()
        self.assertEqual(code, 0)
        unify = lambda path: path.replace("\\", "/")
        counted = {unify(row[0]) for row in list(csv.reader(io.StringIO(out.decode())))[1:]}
        already = {}
        for line in err.decode().splitlines():
            match = re.match(r"^quarvel-loc: passed over (.*): counted already as (.*)$", line)
            if match:
                already[unify(match.group(1))] = unify(match.group(2))
        return counted, already

    def expected(self, links_to_files, linked_folders):
        """What counts and what counts already, when links to files and linked folders are taken."""
        counted = {"d%d/%s" % (k, pair[0]) for k, pair in enumerate(self.pairs)}
        already = {"d%d/%s" % (k, pair[1]): "d%d/%s" % (k, pair[0]) for k, pair in enumerate(self.pairs)}
        if links_to_files:
            counted = (counted - {"d1/a1.c"}) | {"0.c"}
            already.update({"d1/a1.c": "0.c", "d1/b1.c": "0.c", "links/first.c": "d0/a0.c"})
        if linked_folders:
            already.update({"e/" + name: "d2/B2.c" for name in self.pairs[2]})
        return counted, already

    def test_the_first_name_in_path_order_counts(self):
        # Under Wine a link to a file is no reparse point: it is a file, and counts (see README).
        self.assertEqual(self.told(), self.expected(self.loc.wine, False))
        self.assertEqual(self.told("-L"), self.expected(True, True))

    def test_a_file_passed_over_for_what_it_holds_is_named_once(self):
        # Four names of a file of no known language (a hard link, and both through the linked
        # folder e), two of a binary one: the first in path order is named, the others are told
        # to be the same file.
        self.make("d2/n.xyz", b"words\n")
        self.hard_link("d2/m.xyz", "d2/n.xyz")
        self.make("d2/blob.c", b"\0\1\n")
        passed = {"d2/m.xyz": "no known language", "d2/n.xyz": "passed over already as d2/m.xyz",
                  "e/m.xyz": "passed over already as d2/m.xyz", "e/n.xyz": "passed over already as d2/m.xyz",
                  "d2/blob.c": "binary", "e/blob.c": "passed over already as d2/blob.c"}
        unify = lambda line: line.replace("\\", "/")
        for jobs in JOBS_CHOICES:
            with self.subTest(jobs=jobs):
                code, _, err = self.run_loc(*jobs, "-L", "--unknown")
                self.assertEqual((code, err), (0, b"quarvel-loc: passed over %s: no known language\n"
                                               b"quarvel-loc: 1 file of no known language, 1 binary passed over"
                                               b" (--verbose names them)\n" % self.shown("d2/m.xyz").encode()))
                code, _, err = self.run_loc(*jobs, "-L", "--verbose")
                told = {unify(line) for line in err.decode().splitlines() if re.search(r"\.xyz|blob\.c", line)}
                self.assertEqual((code, told), (0, {"quarvel-loc: passed over %s: %s" % item for item in passed.items()}))


class MergeTest(LocTree):
    """--merge sums earlier JSON reports into the report of all their trees counted at once."""

    def setUp(self):
        super().setUp()
        self.make("a/main.c", MAIN_C[0])
        self.make("a/util.py", UTIL_PY[0])
        self.make("b/deep/x.h", DEEP_H[0] * 2)
        self.make("b/other.c", OTHER_C[0] * 3)
        self.make("b/run.sh", b"#!/bin/sh\necho hi\n")
        if not self.loc.wine:
            self.make(os.fsdecode(b"b/bad \xff name.c"), OTHER_C[0])
        for tree in ["a", "b"]:
            with open(os.path.join(self.root, tree + ".json"), "wb") as report:
                report.write(self.run_loc("--files", "-o", "json", tree)[1])

    def test_merged_reports_are_the_count_of_their_trees_together(self):
        for args in [[], ["--sort", "name"], ["-o", "json"], ["--files", "-o", "csv"], ["--files", "-o", "json"],
                     ["--by-file", "-o", "yaml", "-s", "lines"], ["--files", "-o", "markdown"]]:
            with self.subTest(args=args):
                together = self.run_loc(*args, "a", "b")
                self.assertEqual(together[0], 0, together)
                self.assertEqual(self.run_loc("--merge", *args, "a.json", "b.json"), together)
        with open(os.path.join(self.root, "b.json"), "rb") as report:
            self.assertEqual(self.run_loc("--merge", "a.json", "-", stdin=report.read()), self.run_loc("a", "b"))

    def test_what_is_no_report_is_refused_with_why(self):
        no_files = self.run_loc("-o", "json", "a")[1]
        cases = [
            (b"[1,", "at character 4: a value expected"),
            (b"{\"languages\": [], \"x\": 01}", "at character 24: a number may not start with 0"),
            (b"{}", "no quarvel-loc JSON report (-o json): it has no \"languages\""),
            (b"{\"languages\": [{\"language\": \"Klingon\"}]}", "no language is named \"Klingon\" (see --languages)"),
            (b"{\"languages\": [{\"language\": \"C\", \"files\": 1, \"code\": -1}]}",
             "at character 54: a count is never negative"),
            (b"{\"languages\": [{\"language\": \"C\", \"files\": 1, \"code\": 1, \"comments\": 0, \"blanks\": 0, "
             b"\"lines\": 2}]}", "\"lines\" is not code + comments + blanks"),
            (no_files, "it names no files (made without --files)"),
        ]
        for text, why in cases:
            with self.subTest(text=text):
                self.assertEqual(self.run_loc("--merge", "--files", "-", stdin=text),
                                 (2, b"", b"quarvel-loc: -: " + why.encode() + b"\n"))
        self.assertEqual(self.run_loc("--merge"),
                         (2, b"", b"quarvel-loc: --merge takes the reports to sum as PATHs\n" + TRY_HELP))


class JobsTest(LocTree):
    """The same output for every number of jobs, on a tree of links, repeated."""

    def test_same_output_for_every_jobs(self):
        for i in range(40):
            self.make("t/d%d/f%d.c" % (i % 7, i), MAIN_C[0] * (i % 5 + 1))
            self.make("t/d%d/g%d.py" % (i % 5, i), UTIL_PY[0] * (i % 3 + 1))
        for i in range(7):
            self.link("t/d%d/next" % i, "../d%d" % ((i + 1) % 7))
            self.hard_link("t/d%d/hard%d.c" % ((i + 3) % 7, i), "t/d%d/f%d.c" % (i, i))
        for args in [[], ["-L"], ["-L", "--files", "-o", "json"], ["--files"]]:
            with self.subTest(args=args):
                outputs = {self.loc_ok(*jobs, *args, "t") for _ in range(3) for jobs in JOBS_CHOICES}
                self.assertEqual(len(outputs), 1)


class TwinTest(LocTree):
    """On a tree without links, quarvel-count --ext LIST -r and quarvel-loc --ext LIST --no-ignore
    --hidden count the same files: lines + files = amount."""

    def test_lines_and_files_make_the_amount(self):
        self.make(".gitignore", b"*.c\n")
        self.make("a.c", MAIN_C[0])
        self.make(".hid/b.py", UTIL_PY[0] + b"no line end")
        self.make("s/t/c.h", DEEP_H[0] * 3)
        self.make("s/empty.c", b"")
        self.make("s/cr.py", b"a = 1\r\n\r\n# x\r")
        self.make("s/other.txt", b"not chosen\n")
        for extensions in ["c,h,py", "c", "py,h"]:
            with self.subTest(extensions=extensions):
                _, total = text_table(self.loc_ok("--ext", extensions, "--no-ignore", "--hidden", "."))
                code, out, _ = self.count.run("--ext", extensions, "-r", self.count.path(self.root))
                self.assertEqual((code, out), (0, total_line(total[1] + total[0])))


class UsageTest(LocTree):
    def test_mistakes_are_exit_2_with_one_line(self):
        cases = [
            (["-t", "Klingon"], "no language is named \"Klingon\" (see --languages)"),
            (["--sort", "size"], "--sort takes files|lines|code|comments|blanks|name, not \"size\""),
            (["-o", "xml"], "--output takes text|json|csv|markdown|yaml|svg|html, not \"xml\""),
            (["-0"], "-0 reads the list of --files-from; none was given"),
            (["--files-from", "-", "."], "--files-from takes no PATH beside it"),
            (["--all"], "unknown option: --all"),
            (["-r"], "unknown option: -r"),
            (["--hidden=yes"], "--hidden takes no value"),
            (["-j", "0"], "--jobs takes a number from 1 to 1024, not \"0\""),
        ]
        for args, mistake in cases:
            with self.subTest(args=args):
                self.assertEqual(self.run_loc(*args), (2, b"", b"quarvel-loc: " + mistake.encode() + b"\n" + TRY_HELP))

    def test_a_missing_path_is_exit_2_before_anything_is_counted(self):
        self.make("a.c", MAIN_C[0])
        self.assertEqual(self.run_loc("a.c", "nowhere", "."),
                         (2, b"", b"quarvel-loc: nowhere: no such file or folder\n"))

    def test_languages_and_version(self):
        languages = self.loc_ok("--languages").splitlines()
        (cpp,) = [line.split("\t")[1].split() for line in languages if line.startswith("C++\t")]
        self.assertEqual(cpp[0], "cpp")
        self.assertTrue({"cc", "cxx", "tcc"} <= set(cpp), cpp)
        self.assertEqual(self.loc_ok("--version"), "quarvel-loc 1.0.0.1\n")


def git_quiet(*args, cwd):
    """git with no configuration but the repository's own, as the tests' repositories have it."""
    env = dict(os.environ, GIT_CONFIG_NOSYSTEM="1", GIT_CONFIG_GLOBAL="/dev/null", GIT_AUTHOR_NAME="t",
               GIT_AUTHOR_EMAIL="t@t", GIT_COMMITTER_NAME="t", GIT_COMMITTER_EMAIL="t@t",
               GIT_ALLOW_PROTOCOL="file")
    done = subprocess.run(["git", "-c", "protocol.file.allow=always"] + list(args), cwd=cwd,
                          capture_output=True, env=env, timeout=300)
    if done.returncode != 0:
        raise AssertionError("git %s: %s" % (" ".join(args), done.stderr.decode(errors="replace")))
    return done.stdout


class TrackedFilesTest(LocTree):
    """A file the index tracks counts whatever an ignore file says, as git lists it: git ls-files
    (tracked) and git ls-files --others --exclude-standard (untracked, not ignored) are the oracle,
    each repository inside the tree asked in its turn. Links are in every tree: git lists them,
    quarvel-loc passes them over as it always does."""

    def setUp(self):
        super().setUp()
        git_quiet("init", "-q", cwd=self.root)
        self.make("kept.c", OTHER_C[0])
        self.make("gen.c", OTHER_C[0])
        self.make("untracked-ignored.c", OTHER_C[0])
        self.make("build/tracked.c", OTHER_C[0])
        self.make("build/deep/tracked.c", OTHER_C[0])
        self.make("build/untracked.c", OTHER_C[0])
        self.make("out/none-tracked.c", OTHER_C[0])
        self.link("tracked-link.c", "kept.c")
        self.link("build/tracked-link.c", "tracked.c")
        self.link("build-link", "build")
        git_quiet("add", "kept.c", "gen.c", "tracked-link.c", "build-link", "build/tracked.c", "build/deep/tracked.c",
                  "build/tracked-link.c", cwd=self.root)
        self.make(".gitignore", b"gen.c\nuntracked-ignored.c\nbuild/\nout/\n*-link*\n")

    def git_counts(self, folder=""):
        """What git lists below the folder (relative to self.root), .c files alone, links left
        out; a repository inside it, a submodule or not, listed by its own git."""
        top = os.path.join(self.root, folder)
        listed = git_quiet("ls-files", "-z", cwd=top) + git_quiet("ls-files", "-z", "--others", "--exclude-standard", cwd=top)
        paths = set()
        for name in filter(None, listed.decode(errors="surrogateescape").split("\0")):
            path = os.path.join(top, name)
            if os.path.islink(path):
                continue
            if os.path.isdir(path):
                paths |= {name.rstrip("/") + "/" + inner for inner in self.git_counts(os.path.join(folder, name))}
            elif name.endswith(".c"):
                paths.add(name)
        return paths

    def assertCountsAsGit(self, folder=""):
        counted = self.counted_files(cwd=os.path.join(self.root, folder))
        self.assertEqual({path[2:] if path.startswith("./") else path for path in counted}, self.git_counts(folder))

    def test_tracked_files_count_whatever_an_ignore_file_says(self):
        self.assertCountsAsGit()
        self.assertIn("gen.c", self.git_counts())
        self.assertIn("build/deep/tracked.c", self.git_counts())

    def test_a_subfolder_counted_keeps_what_the_work_tree_tracks(self):
        self.assertCountsAsGit("build")
        self.assertCountsAsGit("build/deep")

    def test_a_nested_repository_and_a_submodule_read_their_own_index(self):
        for name in ("nested", "sub-source"):
            inner = self.folder(name)
            git_quiet("init", "-q", cwd=inner)
            self.make(name + "/gen.c", OTHER_C[0])
            self.make(name + "/free.c", OTHER_C[0])
            self.link(name + "/link.c", "gen.c")
            git_quiet("add", "gen.c", "link.c", cwd=inner)
            self.make(name + "/.gitignore", b"gen.c\nfree.c\n")
        git_quiet("commit", "-q", "-m", "one", cwd=os.path.join(self.root, "sub-source"))
        git_quiet("submodule", "add", "-q", "./sub-source", "sub", cwd=self.root)
        with open(os.path.join(self.root, ".gitignore"), "ab") as f:
            f.write(b"sub/\n")
        self.assertCountsAsGit()
        self.assertIn("sub/gen.c", self.git_counts())

    def test_a_name_that_is_not_utf8_is_tracked_as_any_other(self):
        name = b"caf\xe9.c"
        with open(os.path.join(self.root.encode(), name), "wb") as f:
            f.write(OTHER_C[0])
        git_quiet("add", name.decode(errors="surrogateescape"), cwd=self.root)
        with open(os.path.join(self.root, ".gitignore"), "ab") as f:
            f.write(b"caf*\n")
        code, out, err = self.run_loc("--files", "-o", "json")
        self.assertEqual(code, 0, err)
        self.assertIn(name.decode(errors="surrogateescape"), self.git_counts())
        self.assertEqual(json.loads(out)["total"]["files"], len(self.git_counts()))

    def test_with_an_empty_index_or_none_the_ignore_files_rule_alone(self):
        git_quiet("rm", "-q", "-r", "--cached", ".", cwd=self.root)
        self.assertEqual(self.git_counts(), {"kept.c"})
        self.assertCountsAsGit()
        os.remove(os.path.join(self.root, ".git", "index"))
        self.assertCountsAsGit()

    def test_the_twin_reads_no_index_and_the_ignore_files_rule_alone(self):
        # Of the .c files, only kept.c is neither ignored nor a link: one line, one file.
        code, out, _ = self.count.run("--gitignore", "--ext", "c", "-r", self.count.path(self.root))
        self.assertEqual((code, out), (0, total_line(1 + 1)))

    def test_a_damaged_index_stops_the_count_with_its_name_and_prints_nothing(self):
        with open(os.path.join(self.root, ".git", "index"), "r+b") as f:
            f.seek(12)
            f.write(b"\xff" * 16)
        code, out, err = self.run_loc("--files")
        self.assertEqual((code, out), (1, b""))
        self.assertIn(os.path.join(self.root, ".git", "index").encode(), err)


class ChosenExtensionsTest(LocTree):
    """With --ext only names of those extensions count, whatever else is asked: --verbose and
    --unknown change nothing in the table, and --verbose names each other file as not chosen."""

    def setUp(self):
        super().setUp()
        self.make("a.c", MAIN_C[0])
        self.make("sub/b.py", UTIL_PY[0])
        self.make("sub/c.h", DEEP_H[0])
        self.make("notes.xyz", b"words\n")
        self.make("Makefile", b"all:\n\techo\n")

    def test_only_the_extensions_chosen_count_and_verbose_names_the_rest(self):
        not_chosen = {"quarvel-loc: passed over %s: not of an extension chosen" % self.shown(path)
                      for path in ["sub/b.py", "notes.xyz", "Makefile"]}
        # The same tree committed, counted from git's objects; the Windows build counts no revisions.
        revisions = []
        if not self.loc.wine:
            env = dict(os.environ, GIT_AUTHOR_NAME="A", GIT_AUTHOR_EMAIL="a@example.org", GIT_COMMITTER_NAME="A",
                       GIT_COMMITTER_EMAIL="a@example.org", GIT_CONFIG_NOSYSTEM="1", HOME="/nonexistent")
            for command in (["init", "-q"], ["add", "."], ["commit", "-qm", "tree"]):
                subprocess.run(["git"] + command, cwd=self.root, env=env, check=True, capture_output=True, timeout=60)
            revisions = [["--rev", "HEAD"]]
        for way in JOBS_CHOICES + revisions:
            for asked, told in [([], set()), (["--unknown"], set()), (["--verbose"], not_chosen)]:
                with self.subTest(way=way, asked=asked):
                    code, out, err = self.run_loc("--ext", "c,h", *way, *asked)
                    checkout = "quarvel-loc: passed over %s: a version-control folder" % self.shown(".git")
                    self.assertEqual((code, set(err.decode().splitlines()) - {checkout}), (0, told))
                    rows, _ = text_table(out.decode())
                    self.assertEqual(rows, {"C": (1, 4) + MAIN_C[1], "C/C++ Header": (1, 2) + DEEP_H[1]})


# Run by the browser after the page: what it laid out, as JSON in a <pre id="measured">. A table's
# rows are their cells' text and height; a chart's row also the width of its bar and the room
# the bar had.
MEASURE = b"""<script>
(function () {
  function rows(selector) {
    return Array.from(document.querySelectorAll(selector), function (tr) {
      var bar = tr.querySelector("td.bar"), bytes = tr.querySelector("[data-path-bytes]"), row = {
        cells: Array.from(tr.cells, function (cell) { return cell.textContent; }),
        height: tr.getBoundingClientRect().height,
        bytes: bytes ? bytes.dataset.pathBytes : null
      };
      if (bar) {
        var style = getComputedStyle(bar);
        row.bar = bar.firstElementChild.getBoundingClientRect().width;
        row.room = bar.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      }
      return row;
    });
  }
  var measured = document.createElement("pre");
  measured.id = "measured";
  measured.textContent = JSON.stringify({chart: rows("table.chart tr"), languages: rows("table.languages tbody tr"),
                                         total: rows("table.languages tfoot tr"), files: rows("table.files tbody tr")});
  document.body.appendChild(measured);
})();
</script>
"""


class PageParts(html.parser.HTMLParser):
    """The elements and attributes of a page, and the text of its style sheets."""

    def __init__(self):
        super().__init__()
        self.tags, self.attributes, self.style, self.in_style = set(), set(), "", False

    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        self.attributes.update(name for name, _ in attrs)
        self.in_style = tag == "style"

    def handle_endtag(self, tag):
        self.in_style = False

    def handle_data(self, data):
        if self.in_style:
            self.style += data


class HtmlPageTest(LocTree):
    """-o html is one page that needs nothing from a network; headless chromium renders its table of
    languages as the text table has it, each file with its name given back, and a bar for each
    language as long as its code beside the most code."""

    # (name, as the page shows it); Windows names hold no '<', '>', '"', control character, or
    # byte that is not UTF-8.
    AWKWARD = [(b"and & 'apostrophe'.py", "and & 'apostrophe'.py")]
    POSIX_ONLY = [(b'<b>bold<i> & "q".py', '<b>bold<i> & "q".py'), (b"esc\x1b[31mred.c", "esc\\033[31mred.c"),
                  (b"bad \xff\xfe.c", "bad \ufffd\ufffd.c"), (b"back\\slash.c", "back\\\\slash.c")]

    def setUp(self):
        super().setUp()
        for i in range(3):
            self.make("c/f%d.c" % i, MAIN_C[0] * (i + 1))
        self.make("py/a.py", UTIL_PY[0] * 7)
        self.make("h/x.h", DEEP_H[0] * 5)
        self.make("sh/run.sh", b"#!/bin/sh\necho hi\n")
        self.names = self.AWKWARD + ([] if self.loc.wine else self.POSIX_ONLY)
        for name, _ in self.names:
            with open(os.path.join(os.fsencode(self.root), name), "wb") as f:
                f.write(b"int x;\n" if name.endswith(b".c") else b"x = 1\n")

    def rendered(self, *args):
        """The page of these options, checked to need nothing outside itself, as chromium lays it out."""
        code, page, err = self.run_loc("-o", "html", *args)
        self.assertEqual((code, COUNT_NOTES.sub(b"", err, count=1)), (0, b""))
        parts = PageParts()
        parts.feed(page.decode("utf-8"))
        self.assertLessEqual(parts.tags, {"html", "head", "meta", "title", "style", "body", "h1", "h2", "p", "table",
                                          "thead", "tbody", "tfoot", "tr", "th", "td", "span"})
        self.assertFalse(parts.attributes & {"src", "href", "srcset", "action", "data", "poster"}, parts.attributes)
        self.assertNotIn("url(", parts.style)
        self.assertNotIn("@import", parts.style)
        scratch = tempfile.mkdtemp(prefix="quarvel-page-")
        self.addCleanup(shutil.rmtree, scratch)
        path = os.path.join(scratch, "report.html")
        with open(path, "wb") as f:
            f.write(page + MEASURE)
        dom = dom_after_load(path, scratch)
        (measured,) = re.findall(r'<pre id="measured">(.*?)</pre>', dom, re.S)
        return json.loads(html.unescape(measured))

    def test_the_page_in_a_browser_holds_the_table_and_bars_in_its_proportions(self):
        for sort in (["--sort", "code"], ["--sort", "name"]):
            with self.subTest(sort=sort):
                page = self.rendered("--files", *sort)
                rows, total = text_table(self.loc_ok(*sort))
                self.assertEqual([row["cells"][0] for row in page["languages"]], list(rows))
                self.assertEqual({row["cells"][0]: tuple(map(int, row["cells"][1:])) for row in page["languages"]}, rows)
                self.assertEqual([row["cells"] for row in page["total"]], [["Total"] + [str(n) for n in total]])
                self.assertTrue(all(row["height"] > 0 for row in page["languages"] + page["chart"]), page)

                self.assertEqual([(row["cells"][0], int(row["cells"][2])) for row in page["chart"]],
                                 [(name, numbers[2]) for name, numbers in rows.items()])
                most = max(numbers[2] for numbers in rows.values())
                for row in page["chart"]:
                    self.assertGreater(row["room"], 100)
                    self.assertAlmostEqual(row["bar"], row["room"] * int(row["cells"][2]) / most, delta=1)

    def test_each_file_of_the_page_is_the_file_json_counts(self):
        data = json.loads(self.loc_ok("--files", "-o", "json"))
        expected = {bytes(f["path_bytes"]) if "path_bytes" in f else f["path"].encode():
                    (l["language"], f["lines"], f["code"], f["comments"], f["blanks"])
                    for l in data["languages"] for f in l["counted"]}
        shown = {}
        for row in self.rendered("--files")["files"]:
            path, language, *numbers = row["cells"]
            self.assertGreater(row["height"], 0)
            if row["bytes"] is None:
                name = path.encode() if self.loc.wine else unescaped(path.encode())
            else:
                name = bytes(int(n) for n in row["bytes"].split(","))
                self.assertEqual(path, name.decode("utf-8", "replace"))
            shown[name] = path
            self.assertEqual((language,) + tuple(map(int, numbers)), expected.pop(name))
        self.assertEqual(expected, {})
        self.assertEqual({shown[name] for name, _ in self.names}, {text for _, text in self.names})


def choose_cases(counter, options):
    """quarvel-loc is --exe; quarvel-count, its twin, --count-exe, run the same way."""
    LocTree.loc = counter
    LocTree.count = Counter(os.path.abspath(options.count_exe), counter.command[0] if counter.wine else None)
    HeldFileTest.holder = options.hold_exe and os.path.abspath(options.hold_exe)
    # A POSIX lock keeps no reader out, as a Windows share mode does; Wine's prefix belongs to
    # root, so the program cannot run there as another user.
    readers = [HeldFileTest] + ([] if counter.wine else [PosixReaderTest])
    # The Windows build reads no index: there the ignore files rule alone.
    tracked = [] if counter.wine else [TrackedFilesTest]
    return [DefaultsTest, OutsideAWorkTreeTest, NothingInSilenceTest, FileListTest, FormatsTest, FileLanguageTest, NeighboursTest, BinaryTest,
            NamesOfOneFileTest, NamesTest, CounterpartOptionsTest, MergeTest, JobsTest, TwinTest, UsageTest,
            ChosenExtensionsTest, HtmlPageTest] + readers + tracked


if __name__ == "__main__":
    def add_options(parser):
        parser.add_argument("--count-exe", required=True, help="quarvel-count, the twin")
        parser.add_argument("--hold-exe", help="under Wine: the helper that holds a file open without sharing")

    main(choose_cases, add_options)
