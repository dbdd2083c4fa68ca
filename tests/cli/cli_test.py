#!/usr/bin/env python3
"""quarvel-count on real folders: the native program, or the Windows program under Wine."""

import fcntl
import json
import os
import pty
import re
import select
import signal
import shutil
import struct
import tempfile
import termios
import time

from harness import INVALID_ARG, TRY_HELP, Counter, TreeTest, main, total_line

NO_KIND = b"quarvel-count: no kind chosen, so nothing is counted: choose with --ext LIST or --all\n"
EXTENSIONS = ["c", "cpp", "h", "java", "cs", "py"]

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


JOBS_CHOICES = [["--jobs", "1"], ["--jobs", "2"], []]
# A pane narrower than the status line ("quarvel-count: N entries, M MiB read").
NARROW_PANE = 24


class Pane:
    """The program on a terminal of its own (a pty) of the given width, with echo off, so that
    what it leaves on the screen can be read back."""

    def __init__(self, command, width, clean):
        self.width = width
        self.clean = clean
        self.output = b""
        self.status = None
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, width, 0, 0))
                mode = termios.tcgetattr(0)
                mode[3] &= ~(termios.ECHO | termios.ECHOCTL)
                termios.tcsetattr(0, termios.TCSANOW, mode)
                os.execvp(command[0], command)
            finally:
                os._exit(127)

    def read_until(self, found, deadline=120):
        """Reads the program's output until found(output) holds; FALSE when it ended first."""
        end = time.monotonic() + deadline
        while not found(self.clean(self.output)):
            if time.monotonic() > end or not self.read_some():
                return False
        return True

    def read_some(self):
        ready, _, _ = select.select([self.fd], [], [], 1)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # EIO: the program and the pane are gone
            return False
        self.output += data
        return bool(data)

    def press_ctrl_c(self):
        os.write(self.fd, b"\x03")

    def finish(self, deadline=120):
        """Waits for the end: the wait status and the rows left on the screen."""
        end = time.monotonic() + deadline
        while time.monotonic() < end and self.read_some():
            pass
        self.end(max(0, end - time.monotonic()))
        return self.status, screen_rows(self.clean(self.output), self.width)

    def end(self, deadline=0):
        """Reaps the program, ending it if it still runs after the deadline (a failed test)."""
        if self.status is not None:
            return
        end = time.monotonic() + deadline
        pid, status = os.waitpid(self.pid, os.WNOHANG)
        while pid == 0 and time.monotonic() < end:
            time.sleep(0.05)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
        if pid == 0:
            os.kill(self.pid, signal.SIGKILL)
            _, status = os.waitpid(self.pid, 0)
        self.status = status
        os.close(self.fd)


def screen_rows(data, width):
    """The rows a terminal of that width shows after the data: text, carriage return, line feed,
    wrapping at the width, and the erase and cursor sequences a Wine console writes."""
    rows, row, col = [[]], 0, 0
    text = data.decode("utf-8", "replace")
    i = 0
    while i < len(text):
        ch = text[i]
        sequence = re.match(r"\x1b\[\??([0-9;]*)([A-Za-z])", text[i:])
        if sequence:
            i += len(sequence.group(0))
            numbers = [int(n) for n in sequence.group(1).split(";") if n]
            if sequence.group(2) == "K":
                del rows[row][col:]
            elif sequence.group(2) == "G":
                col = (numbers or [1])[0] - 1
            elif sequence.group(2) == "H":
                row, col = (numbers + [1, 1])[0] - 1, (numbers + [1, 1])[1] - 1
                rows.extend([] for _ in range(row + 1 - len(rows)))
            continue
        i += 1
        if ch == "\r":
            col = 0
            continue
        if ch == "\n" or col == width:
            row, col = row + 1, 0
            rows.extend([] for _ in range(row + 1 - len(rows)))
            if ch == "\n":
                continue
        line = rows[row]
        line.extend(" " * (col + 1 - len(line)))
        line[col] = ch
        col += 1
    return [r for r in ("".join(line).rstrip() for line in rows) if r]


class CountTest(TreeTest):
    """A count of the test's tree and what it must give."""

    def count(self, *args):
        """Runs with every argument that is a folder of the tree in the program's form, with one
        job, two and the default: the result must not depend on it."""
        args = [self.counter.path(a) if a.startswith(self.root) else a for a in args]
        results = [self.counter.run(*jobs, *args) for jobs in JOBS_CHOICES]
        for jobs, result in zip(JOBS_CHOICES[1:], results[1:]):
            self.assertEqual(result, results[0], "with %s" % jobs)
        return results[0]

    def assertCounted(self, result, total):
        self.assertEqual(result, (0, total_line(total), b""))

    def assertFailed(self, result, message):
        self.assertEqual(result, (1, b"", message))

    def stopped_at(self, path):
        return b"quarvel-count: the count stopped at %s\n" % self.counter.path(path).encode()

    def assertListingFailed(self, result, path):
        """The count ended at a folder that could not be listed, named with the system's reason."""
        code, out, err = result
        where = re.escape(self.counter.path(path).encode())
        self.assertEqual((code, out), (1, b""), err)
        self.assertRegex(err, b"^" + re.escape(INVALID_ARG) + b"quarvel-count: cannot list " + where +
                         b": [^\n]+\n" + re.escape(self.stopped_at(path)) + b"$")

    def link_to_failing_read(self, name):
        # Reading a process's own memory at offset 0 fails: a real read error inside a regular file.
        return self.link(name, "/proc/self/mem")


class WorkedAmountTest(CountTest):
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


class OptionsTest(CountTest):
    # Each file adds a distinct power of two, so a total tells exactly which files were counted.
    FILES = {"a.c": 1, "b.cpp": 2, "c.h": 4, "d.java": 8, "e.cs": 16, "f.py": 32, "g.txt": 64,
             "H.CPP": 128, ".c": 256, "sub/i.c": 512, "dir.c/j.c": 1024, "dir.c/k.py": 2048}
    CASES = [
        (["--ext", "c"], 1 + 256),
        (["--ext", "cpp"], 2),
        (["--ext", "c,cpp,h,java,cs,py"], 1 + 2 + 4 + 8 + 16 + 32 + 256),
        (["--ext", "c", "--ext", "py"], 1 + 32 + 256),
        (["--all"], 1023 - 512),
        (["--ext", "c", "--all"], 1023 - 512),
        (["--ext", "c", "-r"], 1 + 256 + 512 + 1024),
        (["--ext", "py", "--subfolders"], 32 + 2048),
        (["-r", "--all"], 4095),
    ]
    # Spellings of one command line: each must count what the first counts.
    SPELLINGS = [
        ["--ext", "c,h", "-r", "--jobs", "2"],
        ["--ext=c,h", "-r", "--jobs=2"],
        ["--ext", "c, h", "-rj2"],
        ["--ext", " c , h", "-r", "-j2"],
        ["-r", "-j", "2", "--ext=c", "--ext=h"],
        ["-rj", "2", "--ext", "h,c", "--subfolders"],
    ]

    def make_files(self):
        for name, amount in self.FILES.items():
            self.make(name, b"\n" * (amount - 1))

    def test_options_choose_the_files(self):
        self.make_files()
        for args, total in self.CASES:
            with self.subTest(args=args):
                self.assertCounted(self.count(*args, self.root), total)

    def test_no_kind_counts_nothing_and_says_how_to_choose(self):
        self.make_files()
        for args in [[], ["-r"]]:
            with self.subTest(args=args):
                self.assertEqual(self.count(*args, self.root), (0, total_line(0), NO_KIND))

    def test_option_spellings_agree(self):
        self.make_files()
        for args in self.SPELLINGS:
            with self.subTest(args=args):
                self.assertCounted(self.counter.run(*args, self.counter.path(self.root)), 1 + 4 + 256 + 512 + 1024)

    def test_double_dash_ends_options(self):
        self.make("-r/a.c", b"\n")
        self.make("-j4/b.c", b"\n\n")
        self.assertCounted(self.counter.run("--ext", "c", "--", "-r", cwd=self.root), 2)
        self.assertEqual(self.counter.run("--ext", "c", "--", "-r", "-j4", cwd=self.root),
                         (0, b"-r: Total Line Count : 2\n-j4: Total Line Count : 3\n" + total_line(5), b""))


    def test_long_names_cut_short_and_the_spellings_quarvel_loc_shares(self):
        self.make_files()
        self.link("sub/to-dir", os.path.join(self.root, "dir.c"))
        followed = 1 + 256 + 512 + 1024 + 1024
        for args, total in [(["--ext", "c", "--sub"], followed),
                            (["--ext=c", "-r", "--no-f"], 1 + 256 + 512 + 1024),
                            (["--ext", "c", "-r", "-P", "-L"], followed),
                            (["--ext", "c", "-r", "-L", "-P"], 1 + 256 + 512 + 1024)]:
            with self.subTest(args=args):
                self.assertCounted(self.count(*args, self.root), total)
        for json_args in [["-o", "json"], ["--output=json"], ["--js"]]:
            with self.subTest(json_args):
                self.assertEqual(self.count(*json_args, "--ext", "c", self.root), self.count("--json", "--ext", "c", self.root))
        self.assertEqual(self.count("-o", "text", "--ext", "c", self.root), self.count("--ext", "c", self.root))

    def test_a_mistyped_long_name_is_answered_with_the_names_it_comes_close_to(self):
        folder = self.counter.path(self.folder())
        for args, mistake in [
            (["--subfolder"], None),
            (["--gitignroe"], b"unknown option: --gitignroe; did you mean --gitignore?"),
            (["--exlcude=x"], b"unknown option: --exlcude; did you mean --exclude?"),
            (["--al"], None),
            (["--e", "c"], b"--e is ambiguous: --ext, --exclude"),
            (["--by"], None),
            (["--jsno"], b"unknown option: --jsno; did you mean --json?"),
            (["--bogus"], b"unknown option: --bogus"),
            (["-o", "yaml"], b'--output takes text|json, not "yaml"'),
        ]:
            with self.subTest(args=args):
                code, out, err = self.counter.run(*args, "--ext", "c", folder)
                if mistake is None:
                    self.assertEqual((code, err), (0, b""))
                else:
                    self.assertEqual((code, out, err), (2, b"", b"quarvel-count: " + mistake + b"\n" + TRY_HELP))

class UsageTest(CountTest):
    def test_a_usage_mistake_is_named_in_one_line(self):
        folder = self.counter.path(self.folder())
        jobs = b"--jobs takes a number from 1 to 1024, not "
        cases = [
            ([], b"no FOLDER given"),
            (["--ext", "c"], b"no FOLDER given"),
            (["--bogus", folder], b"unknown option: --bogus"),
            (["--bogus=1", folder], b"unknown option: --bogus"),
            (["-q", folder], b"unknown option: -q"),
            (["-rq", folder], b"unknown option: -q"),
            (["--ext", "c,", folder], b"--ext has an empty entry"),
            (["--ext", "c,,h", folder], b"--ext has an empty entry"),
            (["--ext", ".cc", folder], b'--ext takes extensions without their dot, not ".cc"'),
            (["--ext", "tar.gz", folder], b'--ext takes extensions without their dot, not "tar.gz"'),
            (["--ext", "*.c", folder], b'--ext takes extensions, not wildcards: "*.c"'),
            (["--ext", "c?", folder], b'--ext takes extensions, not wildcards: "c?"'),
            (["--ext=all", folder], b"--ext takes extensions; every entry is --all"),
            (["--ext"], b"a value must follow --ext"),
            (["--jobs"], b"a value must follow --jobs"),
            (["-r", "-j"], b"a value must follow -j"),
            (["--all=yes", folder], b"--all takes no value"),
            (["--jobs", "0", folder], jobs + b'"0"'),
            (["-j", "x", folder], jobs + b'"x"'),
            (["-jx", folder], jobs + b'"x"'),
            (["--jobs=1025", folder], jobs + b'"1025"'),
            # Past the range of an int, where a number that wrapped around would name 1 or 2 jobs.
            (["--jobs", "4294967297", folder], jobs + b'"4294967297"'),
            (["-j4294967298", folder], jobs + b'"4294967298"'),
            (["--jobs=2147483648", folder], jobs + b'"2147483648"'),
            (["-j", "99999999999999999999", folder], jobs + b'"99999999999999999999"'),
            (["--exclude=", folder], b"--exclude needs a pattern"),
            (["--ext", "c", ""], b"FOLDER is empty: name a folder (. for the current one)"),
            (["--ext", "c", folder, ""], b"FOLDER is empty: name a folder (. for the current one)"),
        ]
        for args, mistake in cases:
            with self.subTest(args=args):
                self.assertEqual(self.counter.run(*args), (2, b"", b"quarvel-count: " + mistake + b"\n" + TRY_HELP))

    def test_help_is_help2man_shaped_and_names_every_option_the_parser_takes(self):
        for flag in ["--help", "-h"]:
            with self.subTest(flag):
                code, out, err = self.counter.run(flag)
                self.assertEqual((code, err), (0, b""))
                self.assertTrue(out.startswith(b"Usage: quarvel-count [OPTION]... FOLDER...\n"), out)
                self.assertIn(b"\nExit status:\n", out)
                self.assertIn(b", ".join(e.encode() for e in EXTENSIONS), out)
        folder = self.counter.path(self.folder())
        for option in sorted(set(re.findall(rb"^  (?:-[a-zA-Z], )?--([a-z-]+)(=[A-Z]+)?", out, re.M))):
            with self.subTest(option=option):
                name, value = option[0].decode(), {b"=LIST": "=c", b"=PATTERN": "=x", b"=N": "=1", b"=FORMAT": "=text",
                                                  b"": ""}[option[1]]
                code, _, err = self.counter.run("--" + name + value, "--ext", "c", folder)
                self.assertEqual((code, err), (0, b""))

    def test_help_and_version_need_no_folder_and_win_over_mistakes_behind_them(self):
        self.assertEqual(self.counter.run("--version")[0:2], (0, b"quarvel-count 1.0.0.1\n"))
        self.assertEqual(self.counter.run("-h", "--bogus")[0], 0)


class FolderTest(CountTest):
    def test_a_folder_that_is_missing_or_no_folder_ends_before_counting(self):
        self.make("a.c", b"\n")
        self.link("gone", os.path.join(self.root, "nowhere"))
        cases = [("missing", b"no such folder"), ("a.c", b"not a folder"), ("a.c/x", b"no such folder"),
                 ("gone", b"no such folder")]
        for name, why in cases:
            for args in [["--ext", "c"], ["--all", "-r"]]:
                with self.subTest(name=name, args=args):
                    folder = self.counter.path(os.path.join(self.root, name))
                    self.assertEqual(self.counter.run(*args, folder),
                                     (2, b"", b"quarvel-count: %s: %s\n" % (folder.encode(), why)))

    def test_every_bad_folder_is_named_and_none_is_counted(self):
        self.make("a.c", b"\n")
        good, missing, file = (self.counter.path(os.path.join(self.root, n)) for n in ["", "missing", "a.c"])
        self.assertEqual(self.counter.run("--ext", "c", good, missing, good, file),
                         (2, b"", b"quarvel-count: %s: no such folder\nquarvel-count: %s: not a folder\n"
                          % (missing.encode(), file.encode())))

    def test_a_relative_folder_counts_as_its_absolute_path(self):
        # A folder of 257 characters: its pattern cannot be listed, whether it is given as "." or in full.
        deep = os.path.join(self.root, "d" * 100, "e" * 100)
        deep = os.path.join(deep, "f" * (257 - len(self.counter.path(deep)) - 1))
        self.assertEqual(len(self.counter.path(deep)), 257)
        os.makedirs(deep)
        self.make(os.path.join(deep, "a.c"), b"\n")
        self.make("sub/b.c", b"\n\n")
        for args in [["--ext", "c"], ["--all"]]:
            with self.subTest(args=args):
                absolute = self.counter.run(*args, self.counter.path(deep))
                self.assertEqual(self.counter.run(*args, ".", cwd=deep), absolute)
        self.assertCounted(self.counter.run("--ext", "c", "sub", cwd=self.root), 3)
        # The walk's paths are absolute too.
        self.assertEqual(self.counter.run("--ext", "c", "--files", "sub/../sub", cwd=self.root),
                         (0, b"3\t%s\n%s" % (self.counter.path(os.path.join(self.root, "sub", "b.c")).encode(),
                                             total_line(3)), b""))
        if self.counter.wine:
            # A drive without a folder is that drive's current folder, not its root.
            self.assertCounted(self.counter.run("--ext", "c", "Z:", cwd=os.path.join(self.root, "sub")), 3)


class FailureTest(CountTest):
    def test_unlistable_folder_with_all_fails_and_says_where(self):
        deep = self.make_unlistable("p/locked")
        self.make("a.c", b"\n")
        for args in [["--all", "-r"], ["--ext", "c", "--all", "-r"]]:
            with self.subTest(args=args):
                self.assertListingFailed(self.count(*args, self.root), deep)

    def test_unlistable_folder_without_all_counts_nothing(self):
        self.make_unlistable("p/locked")
        self.make("a.c", b"\n")
        self.assertCounted(self.count("--ext", "c", "-r", self.root), 2)

    def test_empty_folder_lists_its_dots(self):
        # "." and ".." are entries: with *.* they are measured (adding 0), and no failure arises.
        self.assertCounted(self.count("--all", "-r", self.folder("empty")), 0)

    def test_read_failure_names_the_file(self):
        self.make("a.c", b"\n")
        link = self.counter.path(self.link_to_failing_read("mem.c"))
        message = b"An unknown error occurred while accessing %s.\n" % link.encode()
        self.assertFailed(self.count("--ext", "c", self.root), message + b"quarvel-count: the count stopped at %s\n" % link.encode())



class UnprivilegedTest(CountTest):
    """Root lists any folder, and CI runs as root: these counts run as nobody. Natively only: a Wine
    prefix belongs to its user, and the Wine of another user cannot use it."""

    native_only = True

    def test_a_top_folder_that_cannot_be_listed_with_all_says_where(self):
        locked = self.folder("locked")
        os.chmod(self.root, 0o755)
        os.chmod(locked, 0o311)
        # A copy that nobody may run, wherever the build lies.
        exe = os.path.join(self.root, "quarvel-count")
        shutil.copy(self.counter.command[-1], exe)
        self.assertEqual(Counter(exe, None).run("--all", locked, unprivileged=True),
                         (1, b"", INVALID_ARG + b"quarvel-count: cannot list %s: Permission denied\n" % locked.encode() +
                          self.stopped_at(locked)))


class JobsTest(CountTest):
    """Every count above also runs with several jobs; these trees are made to test that harder."""

    def test_many_files_around_a_failure(self):
        # More entries than are ever in flight at once, with failures of both kinds among them.
        for i in range(3000):
            self.make("d%d/f%d.c" % (i % 7, i), b"x\n" * (i % 5))
        deep = self.make_unlistable("p/locked")
        mem = self.link_to_failing_read("d3/mem.c")
        read_failure = b"An unknown error occurred while accessing %s.\n" % self.counter.path(mem).encode()
        read_failure += self.stopped_at(mem)
        cases = [(["--ext", "c"], (0, total_line(0), b"")),
                 (["--ext", "c", "-r"], (1, b"", read_failure)),
                 (["--ext", "c", "-r", "--files"], (1, b"", read_failure))]
        for args, outcome in cases:
            with self.subTest(args=args):
                self.assertEqual(self.count(*args, self.root), outcome)
        # With *.* the folder too deep to list fails too: which of the two comes first is the
        # listing's order of the top folder.
        self.assertIn(self.count("--all", "-r", self.root),
                      [(1, b"", read_failure), (1, b"", INVALID_ARG + self.stopped_at(deep))])

    def test_default_jobs_match_one_job(self):
        for i in range(500):
            self.make("d%d/f%d.py" % (i % 3, i), b"y\n" * i)
        self.assertCounted(self.count("--ext", "py", "-r", self.root), sum(i + 1 for i in range(500)))


class LinkedTreeTest(CountTest):
    """A tree with links of every kind, walked the program's way to know what it must list."""

    def make_linked_tree(self):
        self.make("a.c", b"\n")                      # 2
        self.make("b.h", b"\n\n")                    # 3
        self.make("sub/c.c", b"\n" * 3)              # 4
        self.make("sub/deep/d.c", b"\n" * 4)         # 5
        self.make("sub/deep/skip.c", b"\n" * 5)      # 6
        self.make("other/e.py", b"\n" * 6)           # 7
        self.make(".hidden.c", b"\n" * 7)            # 8: a name that starts with a dot
        self.hard_link("hard.c", "a.c")
        self.link("soft.c", "a.c")
        self.link("linked", "sub")
        self.link("gone.c", "nowhere")
        self.link("sub/deep/up", "..")               # back up the path: not entered again

    def expected_files(self, folder, kinds, excluded=(), follow=True, follow_file_links=None):
        """The counted files in the walk's order: each folder's entries as the file system lists
        them, a file before the walk of a folder listed after it, no folder twice on one path."""
        files = []

        def walk(path, on_path):
            for entry in self.listing(path):
                if entry.name in excluded:
                    continue
                if entry.is_symlink() and not (follow if entry.is_dir() or follow_file_links is None else follow_file_links):
                    continue
                if any(entry.name.endswith("." + k) for k in kinds) and entry.is_file():
                    with open(entry.path, "rb") as f:
                        files.append((f.read().count(b"\n") + 1, self.counter.path(entry.path)))
                if entry.is_dir():
                    identity = (entry.stat().st_dev, entry.stat().st_ino)
                    if identity not in on_path:
                        walk(entry.path, on_path + [identity])

        walk(folder, [(os.stat(folder).st_dev, os.stat(folder).st_ino)])
        return files

    def listing(self, path):
        """A folder's entries in the order the program's listing gives them: the file system's
        own natively, sorted by name under Wine, which sorts what it lists."""
        entries = list(os.scandir(path))
        return sorted(entries, key=lambda e: e.name) if self.counter.wine else entries

    @staticmethod
    def file_lines(files):
        return b"".join(b"%d\t%s\n" % (amount, path.encode()) for amount, path in files)


class FilesTest(LinkedTreeTest):
    def test_files_lists_each_counted_file_in_walk_order(self):
        self.make_linked_tree()
        for kinds in [["c"], ["c", "h", "py"]]:
            with self.subTest(kinds=kinds):
                files = self.expected_files(self.root, kinds)
                self.assertEqual(len(files), {1: 10, 3: 12}[len(kinds)])
                total = sum(a for a, _ in files)
                self.assertEqual(self.count("--files", "--ext", ",".join(kinds), "-r", self.root),
                                 (0, self.file_lines(files) + total_line(total), b""))

    def test_files_in_json_is_an_array_in_walk_order(self):
        self.make_linked_tree()
        code, out, err = self.count("--json", "--files", "--ext", "c", "-r", self.root)
        self.assertEqual((code, err), (0, b""))
        report = json.loads(out)
        self.assertEqual([(f["amount"], f["path"]) for f in report["counted"]], self.expected_files(self.root, ["c"]))
        self.assertNotIn("counted", json.loads(self.count("--json", "--ext", "c", self.root)[1]))


class ExcludeTest(LinkedTreeTest):
    # The names each wildcard passes over, natively (fnmatch: case matters, brackets are sets) and
    # under Wine (PathMatchSpecW: case does not matter, brackets are plain characters).
    CASES = [
        ([], [], []),
        (["--exclude", "sub"], ["sub"], ["sub"]),
        (["--exclude=sub", "--exclude=linked"], ["sub", "linked"], ["sub", "linked"]),
        (["--exclude", "*.h"], ["b.h"], ["b.h"]),
        (["--exclude", "s*"], ["sub", "soft.c", "skip.c"], ["sub", "soft.c", "skip.c"]),
        (["--exclude", "?.c"], ["a.c", "c.c", "d.c"], ["a.c", "c.c", "d.c"]),
        (["--exclude", "deep"], ["deep"], ["deep"]),
        (["--exclude", "SUB"], [], ["sub"]),
        (["--exclude", "[ab].*"], ["a.c", "b.h"], []),
        (["--exclude", "*"], ["*"], ["*"]),
    ]

    def test_excluded_names_are_neither_counted_nor_entered(self):
        self.make_linked_tree()
        for args, native, wine in self.CASES:
            with self.subTest(args=args):
                excluded = wine if self.counter.wine else native
                files = [] if excluded == ["*"] else self.expected_files(self.root, ["c", "h"], excluded)
                total = sum(a for a, _ in files)
                self.assertEqual(self.count(*args, "--files", "--ext", "c,h", "-r", self.root),
                                 (0, self.file_lines(files) + total_line(total), b""))

    def test_the_top_folder_itself_is_never_excluded(self):
        self.make_linked_tree()
        self.assertCounted(self.count("--exclude", "sub", "--ext", "c", os.path.join(self.root, "sub")), 4)

    def test_an_excluded_unlistable_folder_no_longer_fails_the_count(self):
        deep = self.make_unlistable("p/locked")
        self.make("a.c", b"\n")
        self.assertCounted(self.count("--exclude", os.path.basename(deep), "--all", "-r", self.root), 2)


class ChoicesTest(LinkedTreeTest):
    """What users of other line counters choose: any extension, links or none, going on past a failure."""

    def test_any_extension_is_a_kind_of_its_own(self):
        self.make("x.cc", b"\n\n")       # 3
        self.make("y.hpp", b"\n")        # 2
        self.make("z.c", b"\n")          # 2
        self.make("W.CC", b"\n")         # case matters, as for the dialog's six
        self.make("v.cc.txt", b"\n")
        self.make("cc", b"\n")           # no dot, no extension
        self.assertCounted(self.count("--ext", "cc,hpp", self.root), 5)
        self.assertCounted(self.count("--ext", "cc, c,cc", self.root), 5)
        code, out, err = self.count("--by-kind", "--ext", "c,cc", "--all", self.root)
        self.assertEqual((code, err), (0, b""))
        self.assertEqual([line.split()[0] for line in out.splitlines()[1:-1]],
                         [b"*.c", b"*.cpp", b"*.h", b"*.java", b"*.cs", b"*.py", b"*.cc", b"*.*", b"Total"])
        self.assertIn(b"\n*.cc" + b" " * 17 + b"1" + b" " * 13 + b"3\n", out)
        # An extension given twice is one kind: one row, one object.
        for once, twice in [("cc", "cc,cc"), ("c,cc", "cc,c,cc,c")]:
            for form in [["--by-kind"], ["--json"], ["--code", "--by-kind"]]:
                with self.subTest(twice=twice, form=form):
                    self.assertEqual(self.count(*form, "--ext", twice, self.root), self.count(*form, "--ext", once, self.root))
        code, out, _ = self.count("--json", "--ext", "hpp", self.root)
        report = json.loads(out)
        self.assertEqual([(k["kind"], k["files"], k["amount"]) for k in report["kinds"]][-2:],
                         [("*.hpp", 1, 2), ("*.*", 0, 0)])

    def test_no_follow_passes_over_every_link(self):
        self.make_linked_tree()
        for args in [["-P"], ["--no-follow"]]:
            with self.subTest(args=args):
                # Windows marks a link as a reparse point, but Wine only a link to a folder: a
                # link to a file is a plain file to Windows code under Wine, and counts.
                files = self.expected_files(self.root, ["c", "h"], follow=False, follow_file_links=self.counter.wine)
                self.assertEqual(len(files), 8 if self.counter.wine else 7)
                total = sum(a for a, _ in files)
                self.assertEqual(self.count(*args, "--files", "--ext", "c,h", "-r", self.root),
                                 (0, self.file_lines(files) + total_line(total), b""))

    def test_keep_going_tells_each_failure_and_prints_what_could_be_counted(self):
        self.make("a.c", b"\n")                                  # 2
        self.make("sub/b.c", b"\n" * 3)                          # 4
        deep = self.make_unlistable("p/locked")
        mem = self.link_to_failing_read("sub/mem.c")
        for args in [["-k"], ["--keep-going"]]:
            with self.subTest(args=args):
                code, out, err = self.count(*args, "--ext", "c", "--all", "-r", self.root)
                self.assertEqual((code, out), (1, total_line(6)), err)
                lines = err.splitlines(keepends=True)
                read = b"An unknown error occurred while accessing %s.\n" % self.counter.path(mem).encode()
                self.assertIn(read + b"quarvel-count: passed over %s\n" % self.counter.path(mem).encode(), err)
                at = lines.index(INVALID_ARG)
                self.assertTrue(lines[at + 1].startswith(b"quarvel-count: cannot list %s: " % self.counter.path(deep).encode()))
                self.assertEqual(lines[at + 2], b"quarvel-count: passed over %s\n" % self.counter.path(deep).encode())
                self.assertEqual(len(lines), 5, err)
        # Without it the count still stops at the first failure and prints no total.
        code, out, _ = self.count("--ext", "c", "--all", "-r", self.root)
        self.assertEqual((code, out), (1, b""))

    def test_keep_going_with_nothing_failing_exits_0(self):
        self.make_linked_tree()
        self.assertCounted(self.count("-k", "--ext", "c", "-r", self.root), 2 + 4 + 5 + 6 + 8 + 2 + 2 + 4 + 5 + 6)


class CodeTest(CountTest):
    """--code: each fixture of the code folder states its own code, comment and blank lines."""

    FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "code")

    def stated(self):
        """Copies of the fixtures in the tree, with the split each states on its first line."""
        splits = {}
        for name in sorted(os.listdir(self.FIXTURES)):
            with open(os.path.join(self.FIXTURES, name), "rb") as f:
                content = f.read()
            counts = re.search(rb"code (\d+) comment (\d+) blank (\d+)", content.split(b"\n", 1)[0])
            splits[self.counter.path(self.make(name, content))] = tuple(int(n) for n in counts.groups())
        return splits

    def test_each_file_splits_as_it_states(self):
        splits = self.stated()
        code, out, err = self.count("--code", "--files", "--all", self.root)
        self.assertEqual((code, err), (0, b""))
        *files, total, split = out.decode().splitlines()
        listed = {}
        for line in files:
            amount, code_lines, comment, blank, path = line.split("\t")
            listed[path] = (int(code_lines), int(comment), int(blank))
            self.assertEqual(sum(listed[path]), int(amount) - 1, line)
        self.assertEqual(listed, splits)
        sums = [sum(s[i] for s in splits.values()) for i in range(3)]
        self.assertEqual(split, "Code : %d  Comment : %d  Blank : %d" % tuple(sums))
        self.assertEqual(total, "Total Line Count : %d" % (sum(map(sum, splits.values())) + len(splits)))

    def test_every_report_gains_the_three_columns(self):
        splits = self.stated()
        code, out, _ = self.count("--code", "--by-kind", "--ext", "c,h", self.root)
        rows = [line.split() for line in out.decode().splitlines()]
        self.assertEqual(rows[0], ["Kind", "Files", "Amount", "Code", "Comment", "Blank"])
        c = [s for p, s in splits.items() if p.endswith(".c")]
        self.assertEqual(rows[1], ["*.c", str(len(c)), str(sum(map(sum, c)) + len(c))] + [str(sum(x[i] for x in c)) for i in range(3)])
        code, out, _ = self.count("--code", "--json", "--files", "--ext", "py", self.root)
        report = json.loads(out)
        (py,) = [s for p, s in splits.items() if p.endswith(".py")]
        self.assertEqual((report["code"], report["comment"], report["blank"]), py)
        self.assertEqual([(k["code"], k["comment"], k["blank"]) for k in report["kinds"] if k["kind"] == "*.py"], [py])
        self.assertEqual([(f["code"], f["comment"], f["blank"]) for f in report["counted"]], [py])

    def test_languages_lists_each_language_with_its_names(self):
        code, out, err = self.counter.run("--languages")
        self.assertEqual((code, err), (0, b""))
        rows = [line.split(b"\t") for line in out.splitlines()]
        self.assertGreaterEqual(len(rows), 300)
        self.assertEqual({len(row) for row in rows}, {4})
        table = {row[0]: tuple(field.split() for field in row[1:]) for row in rows}
        self.assertEqual(len(table), len(rows))
        self.assertIn(b"pm", table[b"Perl"][0])
        self.assertIn(b"makefile", table[b"make"][1])
        self.assertIn(b"python3", table[b"Python"][2])

    def test_the_language_is_found_by_name_and_first_line_under_ext_and_all(self):
        self.make("lib/Mod.pm", b"# c\nmy $x = ($s =~ /\"/);\n# c\n")
        self.make("UP.PY", b"x = 1  # c\n# c\n")
        self.make("tool", b"#!/usr/bin/env python3\n'doc'\n")
        self.assertEqual(self.count("--code", "--ext", "pm", "-r", self.root),
                         (0, total_line(4) + b"Code : 1  Comment : 2  Blank : 0\n", b""))
        self.assertEqual(self.count("--code", "--all", "-r", self.root),
                         (0, total_line(4 + 3 + 3) + b"Code : 2  Comment : 5  Blank : 0\n", b""))

    def test_an_unknown_extension_splits_blank_lines_from_the_rest(self):
        self.make("notes.txt", b"a // not a comment here\n\n  \t\n# nor this\n")
        self.assertEqual(self.count("--code", "--ext", "txt", self.root),
                         (0, total_line(5) + b"Code : 2  Comment : 0  Blank : 2\n", b""))

    def test_without_code_the_output_is_as_it_was(self):
        self.stated()
        code, out, _ = self.count("--by-kind", "--ext", "c", self.root)
        self.assertEqual(out.splitlines()[0].split(), [b"Kind", b"Files", b"Amount"])


class OneFileSystemTest(CountTest):
    """Natively only: a Wine drive maps one POSIX folder, whose mounts Windows code cannot tell apart."""

    native_only = True

    def test_one_file_system_enters_no_folder_on_another_device(self):
        other = tempfile.mkdtemp(prefix="quarvel-other-", dir="/dev/shm")
        self.addCleanup(shutil.rmtree, other)
        self.assertNotEqual(os.stat(other).st_dev, os.stat(self.root).st_dev, "/dev/shm is on the tree's device")
        with open(os.path.join(other, "far.c"), "wb") as f:
            f.write(b"\n" * 9)
        self.make("near.c", b"\n")
        self.link("mounted", other)
        self.link("far-link.c", os.path.join(other, "far.c"))  # a file on it is no folder: counted
        self.assertCounted(self.count("--ext", "c", "-r", self.root), 2 + 10 + 10)
        for args in [["-x"], ["--one-file-system"]]:
            with self.subTest(args=args):
                self.assertCounted(self.count(*args, "--ext", "c", "-r", self.root), 2 + 10)


class SeveralFoldersTest(LinkedTreeTest):
    def test_a_line_each_then_the_sum_each_counted_as_alone(self):
        self.make_linked_tree()
        folders = [self.root, os.path.join(self.root, "sub"), os.path.join(self.root, "linked"),
                   os.path.join(self.root, "other")]
        alone = [int(self.count("--ext", "c,py", "-r", f)[1].split(b" : ")[1]) for f in folders]
        self.assertEqual(alone, [2 + 2 + 2 + 8 + 4 + 5 + 6 + 7 + 4 + 5 + 6, 15, 15, 7])
        lines = b"".join(b"%s: %s" % (self.counter.path(f).encode(), total_line(n)) for f, n in zip(folders, alone))
        self.assertEqual(self.count("--ext", "c,py", "-r", *folders), (0, lines + total_line(sum(alone)), b""))

    def test_one_folder_keeps_the_plain_output(self):
        self.make_linked_tree()
        self.assertCounted(self.count("--ext", "c", os.path.join(self.root, "sub")), 4)

    def test_by_kind_and_files_cover_every_folder(self):
        self.make_linked_tree()
        sub, other = os.path.join(self.root, "sub"), os.path.join(self.root, "other")
        files = self.expected_files(sub, ["py", "c"]) + self.expected_files(other, ["py", "c"])
        lines = b"%s: %s%s: %s" % (self.counter.path(sub).encode(), total_line(15), self.counter.path(other).encode(),
                                   total_line(7))
        self.assertEqual(self.count("--files", "--ext", "c,py", "-r", sub, other),
                         (0, self.file_lines(files) + lines + total_line(22), b""))
        code, out, _ = self.count("--by-kind", "--ext", "c,py", "-r", sub, other)
        self.assertEqual(out.split(b"\n")[3:5], [b"*.c                  3            15", b"*.cpp                0             0"])

    def test_json_has_each_folders_object_and_the_sum(self):
        self.make_linked_tree()
        sub, other = os.path.join(self.root, "sub"), os.path.join(self.root, "other")
        code, out, err = self.count("--json", "--ext", "c,py", "-r", sub, other)
        self.assertEqual((code, err, out.count(b"\n")), (0, b"", 1))
        report = json.loads(out)
        self.assertEqual(report["total"], 22)
        self.assertEqual([(f["folder"], f["total"]) for f in report["folders"]],
                         [(self.counter.path(sub), 15), (self.counter.path(other), 7)])
        self.assertEqual(report["folders"][1], json.loads(self.count("--json", "--ext", "c,py", "-r", other)[1]))

    def test_a_failure_in_a_later_folder_ends_the_whole_count(self):
        self.make("good/a.c", b"\n")
        deep = self.make_unlistable("p/locked")
        self.assertListingFailed(self.count("--all", "-r", os.path.join(self.root, "good"), self.root), deep)


class OutputTest(CountTest):
    def test_output_that_cannot_be_written_says_why(self):
        folder = self.counter.path(self.folder())
        with open("/dev/full", "wb") as full:
            results = {"full": self.counter.run("--ext", "c", folder, stdout=full),
                       "closed": self.counter.run_with_stdout_closed("--ext", "c", folder)}
        native = {"full": b"No space left on device", "closed": b"Bad file descriptor"}
        for name, (code, _, err) in results.items():
            with self.subTest(name):
                self.assertEqual(code, 1)
                self.assertTrue(err.startswith(b"quarvel-count: cannot write the result: "), err)
                self.assertTrue(err.endswith(b"\n") and err.count(b"\n") == 1 and len(err) > 45, err)
                if not self.counter.wine:
                    self.assertEqual(err, b"quarvel-count: cannot write the result: " + native[name] + b"\n")


class ReportTest(CountTest):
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


class TerminalTest(CountTest):
    """The status line on a terminal narrower than it: cut to fit, and gone at the end and on
    Ctrl+C. The count reads one file of 64 MiB through 1280 hard links, 80 GiB in all, which
    outlasts the test's reaction many times over; cutting the file short ends it early."""

    def start_long_count(self):
        first = self.make("big/f0.c", b"a\n" * (32 << 20))
        for i in range(1, 1280):
            os.link(first, os.path.join(self.root, "big", "f%d.c" % i))
        pane = Pane(self.counter.command + ["--ext", "c", "--jobs", "1", self.counter.path(os.path.dirname(first))],
                    NARROW_PANE, self.counter.program_errors)
        self.addCleanup(pane.end)
        self.assertTrue(pane.read_until(lambda out: b"quarvel-count: " in out), pane.output)
        shown = screen_rows(pane.clean(pane.output), NARROW_PANE)
        self.assertTrue(any(len(r) == NARROW_PANE - 1 and r.startswith("quarvel-count: ") for r in shown), shown)
        return pane, first

    def test_status_line_fits_a_narrow_pane_and_is_wiped_at_the_end(self):
        pane, first = self.start_long_count()
        os.truncate(first, 0)
        status, rows = pane.finish()
        self.assertEqual(os.waitstatus_to_exitcode(status), 0)
        # The total itself may be wider than the pane and wrap; nothing else may be left.
        self.assertRegex("".join(rows), r"^Total Line Count : \d+$")

    def test_ctrl_c_wipes_the_status_line_and_ends_with_130(self):
        pane, _ = self.start_long_count()
        pane.press_ctrl_c()
        status, rows = pane.finish()
        # Natively the signal itself ends the program, which a shell reports as 130.
        self.assertEqual(os.waitstatus_to_exitcode(status), 130 if self.counter.wine else -signal.SIGINT)
        self.assertEqual(rows, [], pane.output[-400:])


def cases(counter, options):
    """Every case; under Wine, without those that only a native run can make."""
    return [case for case in globals().values() if isinstance(case, type) and issubclass(case, CountTest)
            and not (counter.wine and getattr(case, "native_only", False))]


if __name__ == "__main__":
    main(cases)
