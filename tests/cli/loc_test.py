#!/usr/bin/env python3
"""quarvel-loc on real trees, with links, hard links, hidden entries, ignore files at several levels
and files of no known language: the native program, or the Windows program under Wine. Each output
format is read back by its own parser and checked against the text table; quarvel-count is the
oracle of the line counts."""

import contextlib
import csv
import fcntl
import io
import json
import os
import re
import shutil
import subprocess
import sys

import yaml

from harness import Counter, TreeTest, main, total_line

TRY_HELP = b"Try 'quarvel-loc --help' for more information.\n"
ROW = re.compile(r"^(.*?) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+)$")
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
        code, out, err = self.run_loc(*args, **kwargs)
        self.assertEqual((code, err), (0, b""), out[-500:])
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
        self.make("tree/notes.txt", b"words\n")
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
        self.assertEqual(sorted(err.decode().splitlines()), sorted([
            "quarvel-loc: passed over %s: no known language" % self.shown(p) for p in ["tree/notes.txt"]
        ]))
        self.assertEqual(out, self.run_loc("tree")[1])
        code, out, err = self.run_loc("--verbose", "-L", "tree")
        told = err.decode().splitlines()
        self.assertEqual(code, 0)
        self.assertIn("quarvel-loc: passed over %s: no known language" % self.shown("tree/notes.txt"), told)
        twice = [line for line in told if ": counted already as " in line]
        # same.c, linked.c and main.c are one file: two of them are passed over.
        self.assertEqual(len(twice), 2, told)

    def test_verbose_names_the_files_of_languages_left_out(self):
        tree = os.path.join(self.root, "tree")
        # Under Wine a link to a file is the file (see README): far.c and src/linked.c are C files too.
        c_links = {"far.c": "C", "src/linked.c": "C"} if self.loc.wine else {}
        for args, left_out in [(["-t", "C"], {"src/util.py": "Python", "deep/er/x.h": "C/C++ Header", "Makefile": "make",
                                              "bin/tool": "Python"}),
                               (["-T", "Python"], {"src/util.py": "Python", "bin/tool": "Python"}),
                               (["-t", "python,make"], dict({"src/main.c": "C", "src/same.c": "C", "src/gen_kept.c": "C",
                                                             "deep/er/x.h": "C/C++ Header"}, **c_links))]:
            with self.subTest(args=args):
                code, out, err = self.run_loc("--verbose", *args, cwd=tree)
                told = {line for line in err.decode().splitlines() if line.endswith(" is not chosen")}
                self.assertEqual((code, told), (0, {"quarvel-loc: passed over %s: %s is not chosen" % (self.shown(path), language)
                                                    for path, language in left_out.items()}))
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
        files = self.counted_files("tree/src/util.py", "tree/deep", "tree/notes.txt")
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
    never."""

    def setUp(self):
        super().setUp()
        self.make(".gitignore", b"*.py\n")
        self.make("a b.c", MAIN_C[0])
        self.make(".hidden.py", UTIL_PY[0])
        self.make("sub/x.h", DEEP_H[0])
        self.make("sub/y.c", OTHER_C[0])
        self.make("notes.txt", b"words\n")
        self.names = ["a b.c", ".hidden.py", "sub/x.h", "notes.txt"]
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
                    self.assertEqual((code, err), (0, b"quarvel-loc: passed over %s: no known language\n" % name.encode()))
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
            with open(os.path.join(os.fsencode(self.root), b"notes\x1b[2J\xff.txt"), "wb") as f:
                f.write(b"words\n")
            code, _, err = self.run_loc("--unknown")
            self.assertEqual((code, err), (0, b"quarvel-loc: passed over notes\\033[2J\\377.txt: no known language\n"))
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


class NamesOfOneFileTest(LocTree):
    """Of a file's names (hard links; with -L links to files and linked folders too), the first in
    the report's order counts, whatever order each folder lists them in and whatever the jobs; the
    others are named by --verbose as counted already."""

    def setUp(self):
        super().setUp()
        # Two names of one file in each folder, made in turns in either order. A file system lists
        # them in an order of its own: the order made (tmpfs), a hash of the names (ext4); with the
        # names new in each folder, some folders list the a first and others the b.
        firsts = set()
        self.folders = 0
        while self.folders < 4 or (len(firsts) < 2 and self.folders < 64):
            k = self.folders
            first, second = ("a%d.c" % k, "b%d.c" % k)[::1 if k % 2 else -1]
            self.make("d%d/%s" % (k, first), MAIN_C[0] * (k % 3 + 1))
            self.hard_link("d%d/%s" % (k, second), "d%d/%s" % (k, first))
            firsts.add(os.listdir(os.path.join(self.root, "d%d" % k))[0][0])
            self.folders += 1
        self.assertEqual(firsts, {"a", "b"}, "no folder lists its names in another order than the rest")
        self.link("0.c", "d1/b1.c")          # a link to a file that sorts first
        self.folder("links")
        self.link("links/first.c", "../d0/a0.c")  # one that sorts after its file's names
        self.link("e", "d2")                 # a linked folder

    def told(self, *args):
        """The files counted and the names counted already, {name: the name it counted under}: the
        same on every run and for every number of jobs."""
        outputs = {self.run_loc(*jobs, "--verbose", "--files", "-o", "csv", *args)
                   for _ in range(4) for jobs in JOBS_CHOICES}
        self.assertEqual(len(outputs), 1, outputs)
        code, out, err = outputs.pop()
        self.assertEqual(code, 0)
        counted = {row[0] for row in list(csv.reader(io.StringIO(out.decode())))[1:]}
        already = {}
        for line in err.decode().splitlines():
            match = re.match(r"^quarvel-loc: passed over (.*): counted already as (.*)$", line)
            if match:
                already[match.group(1)] = match.group(2)
        return counted, already

    def test_the_first_name_in_path_order_counts(self):
        folders = range(self.folders)
        counted, already = self.told()
        self.assertEqual(counted, {self.shown("d%d/a%d.c" % (k, k)) for k in folders})
        self.assertEqual(already, {self.shown("d%d/b%d.c" % (k, k)): self.shown("d%d/a%d.c" % (k, k)) for k in folders})
        if self.loc.wine:
            return  # Wine shows a link as the file it leads to, no link to follow
        counted, already = self.told("-L")
        self.assertEqual(counted, {"d%d/a%d.c" % (k, k) for k in folders if k != 1} | {"0.c"})
        expected = {"d%d/b%d.c" % (k, k): "d%d/a%d.c" % (k, k) for k in folders if k != 1}
        expected.update({"d1/a1.c": "0.c", "d1/b1.c": "0.c", "links/first.c": "d0/a0.c",
                         "e/a2.c": "d2/a2.c", "e/b2.c": "d2/a2.c"})
        self.assertEqual(already, expected)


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
            (["-o", "xml"], "--output takes text|json|csv|markdown|yaml|svg, not \"xml\""),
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


def choose_cases(counter, options):
    """quarvel-loc is --exe; quarvel-count, its twin, --count-exe, run the same way."""
    LocTree.loc = counter
    LocTree.count = Counter(os.path.abspath(options.count_exe), counter.command[0] if counter.wine else None)
    HeldFileTest.holder = options.hold_exe and os.path.abspath(options.hold_exe)
    # A POSIX lock keeps no reader out, as a Windows share mode does; Wine's prefix belongs to
    # root, so the program cannot run there as another user.
    readers = [HeldFileTest] + ([] if counter.wine else [PosixReaderTest])
    return [DefaultsTest, OutsideAWorkTreeTest, FileListTest, FormatsTest, FileLanguageTest, NamesTest,
            CounterpartOptionsTest, JobsTest, TwinTest, UsageTest] + readers
    # Windows has share modes where POSIX has locks; Wine's prefix belongs to root, so the program
    # cannot run there as another user.
    readers = [HeldFileTest] if counter.wine else [PosixReaderTest]
    return [DefaultsTest, OutsideAWorkTreeTest, FileListTest, FormatsTest, FileLanguageTest, NeighboursTest,
            NamesOfOneFileTest, JobsTest, TwinTest, UsageTest] + readers


if __name__ == "__main__":
    def add_options(parser):
        parser.add_argument("--count-exe", required=True, help="quarvel-count, the twin")
        parser.add_argument("--hold-exe", help="under Wine: the helper that holds a file open without sharing")

    main(choose_cases, add_options)
