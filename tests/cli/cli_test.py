#!/usr/bin/env python3
"""quarvel-count on real folders: the native program, or the Windows program under Wine."""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

USAGE_START = b"Usage: quarvel-count "
INVALID_ARG = b"An invalid argument was encountered.\n"

# File content and the amount it adds: one more than the lines a text-mode reader gets from it.
# The rows live in tests/data/worked-amounts.txt, which the byte counter's tests read as well.
def load_worked_amounts():
    """(name, content, amount) rows of the shared table; its header says how bytes are written."""

    def items(tokens, at):
        """Bytes of the items from tokens[at] to the end or to the group's "]"; and where it stopped."""
        out = b""
        while at < len(tokens) and tokens[at] != "]":
            token = tokens[at]
            if token == "[":
                item, at = items(tokens, at + 1)
            elif token.startswith('"'):
                item = token[1:-1].encode("ascii")
            else:
                item = bytes.fromhex(token)
            at += 1
            if at < len(tokens) and tokens[at].startswith("*"):
                item *= int(tokens[at][1:])
                at += 1
            out += item
        return out, at

    def tokens(text):
        # Brackets and "*N" stand apart from the items they belong to.
        return text.replace("[", " [ ").replace("]", " ] ").replace("*", " *").split()

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "worked-amounts.txt")
    rows = []
    with open(path, encoding="ascii") as table:
        for line in table:
            if not line.strip() or line.startswith("#"):
                continue
            amount, name, text = (field.strip() for field in line.split("|"))
            rows.append((name, items(tokens(text), 0)[0], int(amount)))
    return rows


WORKED_AMOUNTS = load_worked_amounts()


WINE_VOLUME_NOTE = b"wine: Read access denied for device "
JOBS_CHOICES = [["--jobs", "1"], ["--jobs", "2"], []]


class Counter:
    """Runs the program under test and turns folders into the paths it understands."""

    def __init__(self, exe, wine_run):
        self.command = [wine_run, exe] if wine_run else [exe]
        self.wine = bool(wine_run)

    def awkward_names(self):
        """Folder names that JSON must escape; POSIX names may be any bytes, Windows names not."""
        names = ["\u00fcber \U0001F600 'x'".encode()]
        if not self.wine:
            names += [b'quote " back \\ tab \t', b"bad \xff\xfe utf-8"]
        return names

    def path(self, posix_path):
        # Wine's drive Z: is the POSIX root.
        return "Z:" + posix_path.replace("/", "\\") if self.wine else posix_path

    def run(self, *args, cwd=None):
        done = subprocess.run(self.command + list(args), stdin=subprocess.DEVNULL, cwd=cwd,
                              capture_output=True, timeout=300)
        return done.returncode, done.stdout, self.program_errors(done.stderr)

    def program_errors(self, err):
        # Wine tells on stderr, at every volume query of a drive that maps a POSIX folder, that it
        # cannot read the volume's serial number; Windows itself prints nothing.
        if not self.wine:
            return err
        return b"".join(line for line in err.splitlines(keepends=True) if not line.startswith(WINE_VOLUME_NOTE))


def total_line(total):
    return b"Total Line Count : %d\n" % total


class TreeTest(unittest.TestCase):
    counter = None

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="quarvel-cli-")
        self.addCleanup(shutil.rmtree, self.root)

    def make(self, relative, content=b""):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
        return path

    def folder(self, relative=""):
        path = os.path.join(self.root, relative) if relative else self.root
        os.makedirs(path, exist_ok=True)
        return path

    def count(self, *args):
        """Runs with the last argument taken as a folder of the tree, with one job, two and the
        default: the result must not depend on it."""
        folder = self.counter.path(args[-1])
        results = [self.counter.run(*jobs, *args[:-1], folder) for jobs in JOBS_CHOICES]
        for jobs, result in zip(JOBS_CHOICES[1:], results[1:]):
            self.assertEqual(result, results[0], "with %s" % jobs)
        return results[0]

    def assertCounted(self, result, total):
        self.assertEqual(result, (0, total_line(total), b""))

    def assertFailed(self, result, message):
        self.assertEqual(result, (1, b"", message))


class WorkedAmountTest(TreeTest):
    def test_each_file_adds_its_amount(self):
        for name, content, amount in WORKED_AMOUNTS:
            with self.subTest(name):
                self.make(name + "/f.c", content)
                self.assertCounted(self.count("--ext", "c", self.folder(name)), amount)

    def test_tree_of_all_rows_adds_the_sum(self):
        # The same tree gives the same total natively and under Wine: both check it against this sum.
        for i, (_, content, _) in enumerate(WORKED_AMOUNTS):
            self.make("d%d/e%d/f%d.c" % (i % 3, i % 5, i), content)
        self.assertCounted(self.count("--ext", "c", "-r", self.root), sum(a for _, _, a in WORKED_AMOUNTS))


class OptionsTest(TreeTest):
    # Each file adds a distinct power of two, so a total tells exactly which files were counted.
    FILES = {"a.c": 1, "b.cpp": 2, "c.h": 4, "d.java": 8, "e.cs": 16, "f.py": 32, "g.txt": 64,
             "H.CPP": 128, ".c": 256, "sub/i.c": 512, "dir.c/j.c": 1024, "dir.c/k.py": 2048}
    CASES = [
        ([], 0),
        (["--ext", "c"], 1 + 256),
        (["--ext", "cpp"], 2),
        (["--ext", "c,cpp,h,java,cs,py"], 1 + 2 + 4 + 8 + 16 + 32 + 256),
        (["--ext", "c", "--ext", "py"], 1 + 32 + 256),
        (["--all"], 1023 - 512),
        (["--ext", "c", "--all"], 1023 - 512),
        (["--ext", "c", "-r"], 1 + 256 + 512 + 1024),
        (["--ext", "py", "--subfolders"], 32 + 2048),
        (["-r", "--all"], 4095),
        (["-r"], 0),
    ]

    def test_options_choose_the_files(self):
        for name, amount in self.FILES.items():
            self.make(name, b"\n" * (amount - 1))
        for args, total in self.CASES:
            with self.subTest(args=args):
                self.assertCounted(self.count(*args, self.root), total)


class UsageTest(TreeTest):
    def test_bad_usage_exits_2_with_usage_on_stderr(self):
        folder = self.folder()
        cases = [[], ["--bogus", folder], ["--ext", "txt", folder], ["--ext", "c,", folder],
                 ["--ext"], [folder, folder], ["-r"], ["--jobs", "0", folder], ["--jobs", "x", folder]]
        for args in cases:
            with self.subTest(args=args):
                code, out, err = self.counter.run(*args)
                self.assertEqual((code, out), (2, b""))
                self.assertTrue(err.startswith(b"quarvel-count: "), err)
                self.assertIn(b"\n" + USAGE_START, err)

    def test_help_prints_usage_on_stdout(self):
        for flag in ["--help", "-h"]:
            with self.subTest(flag):
                code, out, err = self.counter.run(flag)
                self.assertEqual((code, err), (0, b""))
                self.assertTrue(out.startswith(USAGE_START), out)

    def test_version(self):
        self.assertEqual(self.counter.run("--version")[0:2], (0, b"quarvel-count 1.0.0.1\n"))

    def test_double_dash_ends_options(self):
        self.make("-r/a.c", b"\n")
        self.assertCounted(self.counter.run("--ext", "c", "--", "-r", cwd=self.root), 2)


class FailureTest(TreeTest):
    def make_too_deep(self):
        """A folder whose pattern has 260 characters or more, below one that can be listed."""
        parent = os.path.join(self.root, "p" * 100, "q" * 100)
        deep = os.path.join(parent, "r" * 60)
        os.makedirs(deep)
        self.assertGreaterEqual(len(self.counter.path(deep)) + 4, 260)
        return deep

    def test_unlistable_folder_with_all_fails(self):
        self.make_too_deep()
        self.make("a.c", b"\n")
        cases = [(["--all"], os.path.join(self.root, "missing")),
                 (["--ext", "c", "--all", "-r"], os.path.join(self.root, "missing")),
                 (["--all", "-r"], self.root)]
        for args, folder in cases:
            with self.subTest(args=args, folder=folder):
                self.assertFailed(self.count(*args, folder), INVALID_ARG)

    def test_unlistable_folder_without_all_counts_nothing(self):
        self.make_too_deep()
        self.make("a.c", b"\n")
        self.assertCounted(self.count("--ext", "c", os.path.join(self.root, "missing")), 0)
        self.assertCounted(self.count("--ext", "c", "-r", self.root), 2)

    def test_empty_folder_lists_its_dots(self):
        # "." and ".." are entries: with *.* they are measured (adding 0), and no failure arises.
        self.assertCounted(self.count("--all", "-r", self.folder("empty")), 0)

    def link_to_failing_read(self, name):
        # Reading a process's own memory at offset 0 fails: a real read error inside a regular file.
        link = os.path.join(self.root, name)
        os.symlink("/proc/self/mem", link)
        return link

    def test_read_failure_names_the_file(self):
        self.make("a.c", b"\n")
        link = self.link_to_failing_read("mem.c")
        message = b"An unknown error occurred while accessing %s.\n" % self.counter.path(link).encode()
        self.assertFailed(self.count("--ext", "c", self.root), message)


class JobsTest(TreeTest):
    """Every count above also runs with several jobs; these trees are made to test that harder."""

    def test_many_files_around_a_failure(self):
        # More entries than are ever in flight at once, with failures of both kinds among them.
        for i in range(3000):
            self.make("d%d/f%d.c" % (i % 7, i), b"x\n" * (i % 5))
        self.make_failures()
        for args in [["--ext", "c", "-r"], ["--all", "-r"], ["--ext", "c"]]:
            with self.subTest(args=args):
                self.count(*args, self.root)

    def make_failures(self):
        FailureTest.make_too_deep(self)
        FailureTest.link_to_failing_read(self, "d3/mem.c")

    def test_default_jobs_match_one_job(self):
        for i in range(500):
            self.make("d%d/f%d.py" % (i % 3, i), b"y\n" * i)
        self.assertCounted(self.count("--ext", "py", "-r", self.root), sum(i + 1 for i in range(500)))


class ReportTest(TreeTest):
    TREE = {"a.c": b"1\n", "b.c": b"", "c.h": b"1\n2\n3\n", "d.py": b"1", "e.txt": b"1\n", "sub/f.cpp": b"1\n"}

    def make_tree(self):
        for name, content in self.TREE.items():
            self.make(name, content)

    def test_by_kind_table(self):
        self.make_tree()
        expected = ("Kind             Files        Amount\n"
                    "*.c                  2             3\n"
                    "*.cpp                1             2\n"
                    "*.h                  1             4\n"
                    "*.java               0             0\n"
                    "*.cs                 0             0\n"
                    "*.py                 1             2\n"
                    "*.*                  1             2\n"
                    "Total                6            13\n"
                    "Total Line Count : 13\n").encode()
        self.assertEqual(self.count("--by-kind", "--ext", "c,cpp,h,py", "--all", "-r", self.root), (0, expected, b""))

    def test_json_object(self):
        self.make_tree()
        code, out, err = self.count("--json", "--ext", "c,cpp,h,py", "--all", "-r", self.root)
        self.assertEqual((code, err), (0, b""))
        self.assertTrue(out.endswith(b"}\n") and out.count(b"\n") == 1, out)
        report = json.loads(out)
        self.assertEqual(report["folder"], self.counter.path(self.root))
        self.assertEqual((report["total"], report["files"], report["bytes"]), (13, 6, 13))
        self.assertEqual([(k["kind"], k["files"], k["amount"]) for k in report["kinds"]],
                         [("*.c", 2, 3), ("*.cpp", 1, 2), ("*.h", 1, 4), ("*.java", 0, 0), ("*.cs", 0, 0),
                          ("*.py", 1, 2), ("*.*", 1, 2)])

    def test_json_folder_names_round_trip(self):
        for name in self.counter.awkward_names():
            with self.subTest(name=name):
                folder = os.path.join(os.fsencode(self.root), name)
                os.makedirs(folder)
                code, out, err = self.count("--json", "--ext", "c", os.fsdecode(folder))
                self.assertEqual((code, err), (0, b""))
                out.decode("utf-8")  # raises unless the object is valid UTF-8
                self.assertEqual(json.loads(out)["folder"], self.counter.path(os.fsdecode(folder)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--wine", help="run the program through this Wine launcher")
    options, rest = parser.parse_known_args()
    TreeTest.counter = Counter(os.path.abspath(options.exe), options.wine and os.path.abspath(options.wine))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
