#!/usr/bin/env python3
"""quarvel-loc --rev on small repositories that git itself builds: every revision's count from the
object store must be byte for byte the count of a checkout of it (git archive, unpacked by tar)
with --no-ignore, in every format, with and without --files. Broken repositories and names that
name nothing each give their message and exit status. Under Wine: the one-line refusal."""

import json
import os
import random
import shutil
import struct
import subprocess
import tempfile
import time
import unittest.mock
import zlib
from xml.etree import ElementTree

from harness import TreeTest, main

C_FILE = b"#include <stdio.h>\n/* a comment */\n\nint main(void) { return 0; }\n"
PY_FILE = b"# one\nx = 1\n\n\ny = 2\n"
H_FILE = b"// a header\nint f(void);\n"
SVG = "{http://www.w3.org/2000/svg}"
GIT_ENV = {"GIT_AUTHOR_NAME": "A", "GIT_AUTHOR_EMAIL": "a@example.org", "GIT_COMMITTER_NAME": "A",
           "GIT_COMMITTER_EMAIL": "a@example.org", "GIT_CONFIG_NOSYSTEM": "1", "HOME": "/nonexistent"}
FORMATS = [[], ["-o", "json"], ["-o", "csv"], ["-o", "markdown"]]
# What the count is asked beside the format: each must hold for a revision as for its checkout.
ASKED = [[], ["--files"], ["--hidden", "--files", "--sort", "name"], ["--exclude", "*.py", "-o", "json", "--files"],
         ["--exclude", "src/deep", "--files"], ["-t", "C,Shell"], ["--files", "src", "top.c"], ["--files", "./src/"],
         ["--files", "src", "src/deep", "./src//deep/"], ["-j", "1", "--files"], ["-j", "3", "-o", "csv"]]


class Repository(TreeTest):
    """A repository of its own, self.repo, that the test builds commit by commit."""

    def setUp(self):
        super().setUp()
        self.repo = self.folder("repo")
        self.date = 1700000000
        self.git("init", "-q", "-b", "main")

    def git(self, *args, cwd=None, stdin=None):
        self.date += 60
        env = dict(os.environ, **GIT_ENV, GIT_AUTHOR_DATE="%d +0000" % self.date, GIT_COMMITTER_DATE="%d +0000" % self.date)
        done = subprocess.run(["git"] + list(args), cwd=cwd or self.repo, env=env, input=stdin, capture_output=True, check=True)
        return done.stdout

    def write(self, relative, content):
        path = os.path.join(self.repo.encode(), relative if isinstance(relative, bytes) else relative.encode())
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)

    def commit(self, message="change"):
        self.git("add", "-A")
        self.git("commit", "-q", "--allow-empty", "-m", message)
        return self.git("rev-parse", "HEAD").decode().strip()

    def loc(self, *args, cwd=None):
        return self.counter.run(*args, cwd=cwd or self.repo)

    def checkout_count(self, revision, *args):
        """quarvel-loc --no-ignore on a fresh checkout of the revision."""
        checkout = tempfile.mkdtemp(prefix="quarvel-checkout-")
        self.addCleanup(shutil.rmtree, checkout)
        archive = subprocess.run(["git", "archive", "--format=tar", revision], cwd=self.repo, capture_output=True, check=True)
        subprocess.run(["tar", "-x", "-C", checkout], input=archive.stdout, check=True)
        return self.counter.run("--no-ignore", *args, cwd=checkout)

    def assertRevisionCountsAsCheckout(self, revision, asked=ASKED):
        for more in asked:
            for form in FORMATS:
                with self.subTest(revision=revision, asked=more + form):
                    status, out, err = self.loc("--rev", revision, *more, *form)
                    want_status, want_out, _ = self.checkout_count(revision, *more, *form)
                    self.assertEqual((status, out), (want_status, want_out), err)


def commits_of(test):
    return test.git("rev-list", "--first-parent", "HEAD").decode().split()


# The cases: each builds its history in a repository; every commit of it is then counted both ways.
def renames(t):
    t.write("top.c", C_FILE), t.write("src/a.py", PY_FILE), t.write("src/deep/x.h", H_FILE), t.commit()
    t.git("mv", "src/a.py", "src/deep/b.py"), t.commit()
    t.git("mv", "src/deep", "lib"), t.commit()


def deletions(t):
    t.write("top.c", C_FILE), t.write("src/a.py", PY_FILE), t.write("src/b.c", C_FILE), t.commit()
    t.git("rm", "-q", "src/a.py"), t.commit()
    t.git("rm", "-q", "-r", "src"), t.commit()


def binary_blobs(t):
    t.write("top.c", C_FILE + b"\0\1\2 binary tail\n"), t.write("src/image.png", bytes(range(256)) * 8)
    t.write("src/nul.py", b"\0" + PY_FILE), t.write("src/ctrlz.c", b"int a;\n\x1aint b;\n"), t.commit()


def links(t):
    t.write("top.c", C_FILE), t.write("src/a.py", PY_FILE), t.commit()
    os.symlink("top.c", os.path.join(t.repo, "link.c")), os.symlink("src", os.path.join(t.repo, "srclink"))
    os.symlink("nowhere.c", os.path.join(t.repo, "src/dangling.c")), t.commit()


def submodules(t):
    t.write("top.c", C_FILE), t.commit()
    head = t.git("rev-parse", "HEAD").decode().strip()
    t.git("update-index", "--add", "--cacheinfo", "160000,%s,src/sub.c" % head)
    t.git("update-index", "--add", "--cacheinfo", "160000,%s,module" % head)
    t.git("commit", "-q", "-m", "submodules")


def merges(t):
    t.write("top.c", C_FILE), t.commit()
    t.git("checkout", "-q", "-b", "side"), t.write("side/s.py", PY_FILE), t.commit()
    t.git("checkout", "-q", "main"), t.write("src/m.c", C_FILE), t.commit()
    t.git("merge", "-q", "--no-ff", "-m", "merge", "side")


def empty_tree(t):
    t.commit("nothing")
    t.write("top.c", C_FILE), t.commit()
    t.git("rm", "-q", "top.c"), t.commit("nothing again")


def same_blob_twice(t):
    t.write("top.c", C_FILE), t.write("src/top.c", C_FILE), t.write("src/deep/top.c", C_FILE)
    t.write("src/copy.h", C_FILE), t.commit()


def folder_reused(t):
    t.write("src/deep/x.h", H_FILE), t.write("src/a.py", PY_FILE), t.commit()
    for n in range(3):
        t.write("top.c", C_FILE * (n + 1)), t.commit()
    t.write("src/deep/x.h", H_FILE * 2), t.commit()


def hidden_names(t):
    t.write(".hidden.c", C_FILE), t.write(".config/x.py", PY_FILE), t.write("src/.h.h", H_FILE), t.write("top.c", C_FILE)
    t.commit()


def non_utf8_names(t):
    t.write(b"src/bad\xff\xfe.c", C_FILE), t.write(b"caf\xc3\xa9.py", PY_FILE), t.write(b"src/new\nline.c", C_FILE)
    t.commit()


def language_by_first_line(t):
    t.write("src/run", b"#!/bin/sh\n# shell\necho hi\n"), t.write("top.c", C_FILE), t.commit()
    t.write("src/run", b"#!/usr/bin/env python3\n# python\nprint(1)\n"), t.commit()
    t.write("src/run", b"no language at all\n"), t.commit()


CASES = [renames, deletions, binary_blobs, links, submodules, merges, empty_tree, same_blob_twice, folder_reused,
         hidden_names, non_utf8_names, language_by_first_line]


class RevisionTest(Repository):
    def test_each_commit_counts_as_its_checkout(self):
        for case in CASES:
            with self.subTest(case=case.__name__):
                self.repo = self.folder(case.__name__)
                self.git("init", "-q", "-b", "main")
                case(self)
                for commit in commits_of(self):
                    self.assertRevisionCountsAsCheckout(commit, ASKED[:4] if commit != commits_of(self)[0] else ASKED)

    def test_revisions_named_as_git_names_them(self):
        folder_reused(self)
        self.git("tag", "v1", "HEAD~2"), self.git("tag", "-a", "-m", "tagged", "v2", "HEAD~1")
        self.git("tag", "tree-tag", "HEAD~3^{tree}")
        for revision in ["HEAD", "main", "HEAD~3", "v1", "v2", "v2^{tree}", "tree-tag", "HEAD^{tree}"]:
            self.assertRevisionCountsAsCheckout(revision, ASKED[:2])

    def test_repository_from_another_folder_and_detached_head(self):
        renames(self)
        self.git("checkout", "-q", "--detach", "HEAD~1")
        want = self.checkout_count("HEAD", "--files")
        self.assertEqual(self.counter.run("--rev", "HEAD", "--repo", self.repo, "--files", cwd=self.root), want)
        self.assertEqual(self.loc("--rev", "HEAD", "--files", cwd=os.path.join(self.repo, "src")), want)

    def test_the_objects_are_read_where_they_are_packed(self):
        renames(self)
        self.git("gc", "-q", "--aggressive")
        for commit in commits_of(self):
            self.assertRevisionCountsAsCheckout(commit, ASKED[:2])


def render(svg, scratch):
    """The picture headless chromium makes of the file, as rows of (r, g, b)."""
    picture = os.path.join(scratch, "chart.png")
    command = ["chromium", "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--user-data-dir=" + os.path.join(scratch, "profile"),
               "--hide-scrollbars", "--window-size=960,540", "--screenshot=" + picture, "file://" + svg]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    subprocess.run(command, capture_output=True, check=True, timeout=120)
    return png_pixels(open(picture, "rb").read())


def png_pixels(data):
    """An 8-bit RGB or RGBA PNG, not interlaced, decoded as rows of (r, g, b)."""
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour_type = header[:4]
    assert depth == 8 and colour_type in (2, 6), header
    step = 4 if colour_type == 6 else 3
    raw, stride, rows, previous = zlib.decompress(b"".join(chunks)), width * step, [], bytearray(width * step)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[i] = (line[i] + near[2]) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return rows


def colour_runs(picture, x, bottom, top):
    """Up the column from bottom to top: each colour met and how many pixels it stands, the page's
    white and the blends at the edges left out."""
    runs = []
    for y in range(bottom - 1, top - 1, -1):
        colour = "#%02x%02x%02x" % picture[y][x]
        if runs and runs[-1][0] == colour:
            runs[-1][1] += 1
        else:
            runs.append([colour, 1])
    return [(colour, n) for colour, n in runs if colour != "#ffffff" and n > 2]


def json_of(out):
    return json.loads(out.decode())


class DiffTest(Repository):
    def rev_sums(self, revision, *asked):
        """Each language's files and columns in a count of the revision, or of the folder of that name."""
        is_folder = os.path.isdir(os.path.join(self.repo, revision))
        status, out, err = self.loc(*([revision] if is_folder else ["--rev", revision]), "-o", "json", *asked)
        self.assertEqual(status, 0, err)
        return {row["language"]: [row["files"], row["code"], row["comments"], row["blanks"]] for row in json_of(out)["languages"]}

    def diff_rows(self, old, new, *asked):
        status, out, err = self.loc("--diff", old, new, "-o", "json", *asked)
        self.assertEqual(status, 0, err)
        return {row["language"]: row for row in json_of(out)["languages"]}

    def assertDiffMeetsCounts(self, old, new, *asked):
        before, after = self.rev_sums(old, *asked), self.rev_sums(new, *asked)
        rows = self.diff_rows(old, new, *asked)
        for language in set(before) | set(after) | set(rows):
            with self.subTest(old=old, new=new, language=language, asked=asked):
                row = rows[language]
                got = [row["files"]["added"] - row["files"]["removed"]] + [
                    row["added"][column] - row["removed"][column] for column in ("code", "comments", "blanks")]
                want = [a - b for a, b in zip(after.get(language, [0] * 4), before.get(language, [0] * 4))]
                self.assertEqual(got, want)
                self.assertEqual(sum(row["files"][k] for k in ("same", "modified", "removed")), before.get(language, [0])[0])
                self.assertEqual(sum(row["files"][k] for k in ("same", "modified", "added")), after.get(language, [0])[0])

    def test_added_less_removed_is_new_less_old_on_each_pair(self):
        for case in CASES:
            with self.subTest(case=case.__name__):
                self.repo = self.folder(case.__name__)
                self.git("init", "-q", "-b", "main")
                case(self)
                commits = commits_of(self)
                for old in commits:
                    for new in commits:
                        self.assertDiffMeetsCounts(old, new)
                self.assertDiffMeetsCounts(commits[-1], commits[0], "--hidden", "--exclude", "deep")

    def folders_beside_revisions(self):
        """Two commits, the work tree changed past the second (with a hard link, links to a file and to a
        folder, an ignored file, an untracked one), and a folder outside holding the first commit."""
        self.write("src/a.c", C_FILE), self.write("src/b.py", PY_FILE), self.write("top.h", H_FILE)
        self.write("docs/.hidden.py", PY_FILE), self.write(".gitignore", b"*.log.c\n"), self.commit()
        self.write("src/a.c", C_FILE + b"int more;\n"), self.write("src/c.c", C_FILE), self.commit()
        self.write("top.h", H_FILE + b"/* note */\n"), self.write("extra.py", PY_FILE * 2), self.write("skip.log.c", C_FILE)
        os.link(os.path.join(self.repo, "src/a.c"), os.path.join(self.repo, "src/hard.c"))
        os.symlink("top.h", os.path.join(self.repo, "link.h")), os.symlink("src", os.path.join(self.repo, "srclink"))
        other = self.folder("other")
        archive = subprocess.run(["git", "archive", "HEAD~1"], cwd=self.repo, capture_output=True, check=True)
        subprocess.run(["tar", "-x", "-C", other], input=archive.stdout, check=True)
        os.symlink("src/a.c", os.path.join(other, "again.c"))
        return other

    def test_a_folder_on_either_side_meets_its_count(self):
        other = self.folders_beside_revisions()
        sides = ["HEAD~1", "HEAD", ".", other]
        for old in sides:
            for new in sides:
                if old in sides[2:] or new in sides[2:]:
                    self.assertDiffMeetsCounts(old, new)
        for asked in [["--hidden"], ["--follow"], ["--no-ignore"], ["--exclude", "src"]]:
            for old, new in [("HEAD", "."), (".", "HEAD~1"), (other, "."), ("HEAD", other)]:
                self.assertDiffMeetsCounts(old, new, *asked)

    def test_a_folder_of_the_revision_is_the_same_in_every_file(self):
        self.folders_beside_revisions()
        # src/hard.c is src/a.c: counted once, under its first name.
        rows = self.diff_rows(".", os.path.join(self.root, "other"))
        self.assertEqual(rows["C"]["files"], {"same": 0, "modified": 1, "added": 0, "removed": 1})
        row = self.diff_rows("HEAD~1", os.path.join(self.root, "other"))["C"]
        self.assertEqual((row["files"]["same"], row["added"], row["removed"]), (1, {"code": 0, "comments": 0, "blanks": 0},
                                                                               {"code": 0, "comments": 0, "blanks": 0}))
        row = self.diff_rows("HEAD", ".")["C/C++ Header"]
        self.assertEqual((row["files"], row["added"]), ({"same": 0, "modified": 1, "added": 0, "removed": 0},
                                                        {"code": 0, "comments": 1, "blanks": 0}))

    def test_a_name_both_folder_and_revision_is_refused(self):
        self.write("main/a.c", C_FILE), self.commit()
        status, out, err = self.loc("--diff", "main", "HEAD")
        self.assertEqual((status, out), (2, b""))
        self.assertIn(b"./main", err)
        self.assertEqual(self.loc("--diff", "./main", "main^{commit}")[0], 0)

    def test_many_changed_files_diff_alike_on_one_job_and_several(self):
        """Enough changed files that the lines are compared, and a folder's files hashed, on workers."""
        for n in range(600):
            self.write("f%d/a%d.c" % (n % 7, n), C_FILE * (1 + n % 3))
        self.commit()
        for n in range(600):
            self.write("f%d/a%d.c" % (n % 7, n), b"/* new */\n" + C_FILE * (1 + n % 5))
        self.commit()
        self.write("f1/a1.c", PY_FILE)  # the work tree changed past HEAD
        for old, new in [("HEAD~1", "HEAD"), ("HEAD~1", "."), (".", "HEAD")]:
            with self.subTest(old=old, new=new):
                one = self.loc("--diff", old, new, "-o", "json", "-j", "1", "--no-cache")
                self.assertEqual(one[0], 0, one[2])
                self.assertEqual(self.loc("--diff", old, new, "-o", "json", "-j", "6", "--no-cache"), one)
                self.assertDiffMeetsCounts(old, new, "-j", "6")

    def test_blobs_packed_apart_from_the_trees_diff_on_several_jobs(self):
        """A pack of blobs alone, of several windows, that a worker may be the first to read."""
        rng = random.Random(5)
        for n in range(520):
            self.write("d%d/f%d.c" % (n % 5, n), b"".join(b"int v%d = 0x%032x;\n" % (i, rng.getrandbits(128)) for i in range(1800)))
        self.commit()
        for n in range(520):
            self.write("d%d/f%d.c" % (n % 5, n), b"int first;\n")
        self.commit()
        kinds = self.git("cat-file", "--batch-check=%(objectname) %(objecttype)", "--batch-all-objects").decode().split("\n")
        for wanted in (lambda kind: kind == "blob", lambda kind: kind != "blob"):
            names = "".join(line.split()[0] + "\n" for line in kinds if line and wanted(line.split()[1]))
            self.git("pack-objects", "-q", "--window=0", ".git/objects/pack/pack", stdin=names.encode())
        self.git("prune-packed")
        one = self.loc("--diff", "HEAD~1", "HEAD", "-o", "csv", "-j", "1", "--no-cache")
        self.assertEqual(one[0], 0, one[2])
        for _ in range(3):
            self.assertEqual(self.loc("--diff", "HEAD~1", "HEAD", "-o", "csv", "-j", "8", "--no-cache"), one)

    def test_lines_come_from_git_line_diff_by_their_class(self):
        self.write("src/a.c", b"int a;\nint b;\n// note\n\nint c;\n"), self.commit()
        self.write("src/a.c", b"int a;\n// new note\nint b;\n\nint c2;\n"), self.commit()
        row = self.diff_rows("HEAD~1", "HEAD")["C"]
        self.assertEqual(row["files"], {"same": 0, "modified": 1, "added": 0, "removed": 0})
        self.assertEqual(row["added"], {"code": 1, "comments": 1, "blanks": 0})
        self.assertEqual(row["removed"], {"code": 1, "comments": 1, "blanks": 0})

    def test_a_kept_line_whose_class_changes_moves_between_columns(self):
        self.write("a.c", b"int a;\nint b;\n"), self.commit()
        self.write("a.c", b"/*\nint a;\n*/\nint b;\n"), self.commit()
        row = self.diff_rows("HEAD~1", "HEAD")["C"]
        self.assertEqual((row["added"], row["removed"]),
                         ({"code": 0, "comments": 3, "blanks": 0}, {"code": 1, "comments": 0, "blanks": 0}))

    def test_a_rename_is_no_file_added_or_removed(self):
        self.write("src/a.py", PY_FILE * 20), self.commit()
        self.git("mv", "src/a.py", "lib.py"), self.write("lib.py", PY_FILE * 20 + b"z = 3\n"), self.commit()
        row = self.diff_rows("HEAD~1", "HEAD")["Python"]
        self.assertEqual(row["files"], {"same": 0, "modified": 1, "added": 0, "removed": 0})
        self.assertEqual(row["added"], {"code": 1, "comments": 0, "blanks": 0})

    def test_every_format_holds_the_same_numbers(self):
        renames(self)
        rows = self.diff_rows("HEAD~2", "HEAD")
        _, csv_out, _ = self.loc("--diff", "HEAD~2", "HEAD", "-o", "csv")
        _, text, _ = self.loc("--diff", "HEAD~2", "HEAD")
        _, markdown, _ = self.loc("--diff", "HEAD~2", "HEAD", "-o", "markdown")
        lines = csv_out.decode().splitlines()
        self.assertEqual(lines[0].split(",")[:5], ["language", "same", "modified", "added", "removed"])
        for line in lines[1:-1]:
            cells = line.split(",")
            row = rows[cells[0]]
            numbers = [row["files"][k] for k in ("same", "modified", "added", "removed")]
            for column in ("code", "comments", "blanks"):
                numbers += [row["added"][column], row["removed"][column]]
            self.assertEqual([int(c) for c in cells[1:]], numbers)
            self.assertIn(("| %s | " % cells[0] + " | ".join(cells[1:]) + " |").encode(), markdown)
            self.assertIn(("\n%s\n same" % cells[0]).encode(), text)

    def test_bad_revisions(self):
        renames(self)
        for args in (["--diff", "HEAD", "nothing-here"], ["--diff", "nothing-here", "HEAD"]):
            status, out, err = self.loc(*args)
            self.assertEqual((status, out), (2, b""))
            self.assertIn(b"nothing-here", err)
        status, out, err = self.loc("--diff", "HEAD")
        self.assertEqual((status, out), (2, b""))


class HistoryTest(Repository):
    def history(self, *args):
        status, out, err = self.loc("--history", *args)
        self.assertEqual(status, 0, err)
        return out

    def rev_languages(self, commit):
        status, out, err = self.loc("--rev", commit, "-o", "json")
        self.assertEqual(status, 0, err)
        return [{k: row[k] for k in ("language", "files", "code", "comments", "blanks")} for row in json_of(out)["languages"]]

    def test_each_row_is_the_count_of_its_commit(self):
        for case in [renames, deletions, merges, empty_tree, folder_reused, language_by_first_line]:
            with self.subTest(case=case.__name__):
                self.repo = self.folder(case.__name__)
                self.git("init", "-q", "-b", "main")
                case(self)
                rows = json_of(self.history("-o", "json"))
                wanted = self.git("log", "--first-parent", "--reverse", "--format=%H %cI").decode().split("\n")[:-1]
                self.assertEqual(["%s %s" % (row["commit"], row["date"]) for row in rows], wanted)
                for row in rows:
                    self.assertEqual(row["languages"], self.rev_languages(row["commit"]))

    def test_a_folder_that_comes_back_counts_by_the_rules_at_its_place(self):
        self.write("a/lib/x.c", C_FILE), self.write("a/lib/y.py", PY_FILE), self.commit()
        self.git("mv", "a", "b"), self.commit()
        self.write("a/lib/x.c", C_FILE), self.write("a/lib/y.py", PY_FILE), self.write("top.c", C_FILE), self.commit()
        for asked in ([], ["--exclude", "a/lib/*.c"], ["--exclude", "b/lib", "-t", "C"]):
            rows = json_of(self.history("-o", "json", *asked))
            for row in rows:
                status, out, err = self.loc("--rev", row["commit"], "-o", "json", *asked)
                want = [{k: r[k] for k in ("language", "files", "code", "comments", "blanks")} for r in json_of(out)["languages"]]
                self.assertEqual(row["languages"], want, asked)

    def test_a_range_and_every_nth_commit(self):
        folder_reused(self)
        self.git("tag", "v1", "HEAD~3")
        every_commit = self.git("rev-list", "--first-parent", "--reverse", "HEAD").decode().split()
        self.assertEqual([row["commit"] for row in json_of(self.history("-o", "json", "--every", "2"))], every_commit[::2])
        ranged = self.git("rev-list", "--first-parent", "--reverse", "v1..HEAD").decode().split()
        self.assertEqual([row["commit"] for row in json_of(self.history("--history=v1..HEAD", "-o", "json"))], ranged)
        self.assertEqual([row["commit"] for row in json_of(self.history("--history=v1", "-o", "json"))], every_commit[:2])

    def test_csv_holds_the_rows_of_json(self):
        merges(self)
        rows = json_of(self.history("-o", "json"))
        csv_lines = self.history("-o", "csv").decode().splitlines()
        self.assertEqual(csv_lines[0], "commit,date,language,files,code,comments,blanks")
        self.assertEqual(csv_lines[1:], ["%s,%s,%s,%d,%d,%d,%d" % (row["commit"], row["date"], language["language"], language["files"],
                                                                   language["code"], language["comments"], language["blanks"])
                                         for row in rows for language in row["languages"]])
        self.assertEqual(self.history(), self.history("-o", "csv"))

    def test_a_date_in_the_committer_zone(self):
        self.write("top.c", C_FILE), self.git("add", "-A")
        env = dict(os.environ, **GIT_ENV, GIT_AUTHOR_DATE="1700000000 +0530", GIT_COMMITTER_DATE="1700000000 -0930")
        subprocess.run(["git", "commit", "-q", "-m", "zoned"], cwd=self.repo, env=env, check=True)
        self.assertEqual(json_of(self.history("-o", "json"))[0]["date"], "2023-11-14T12:43:20-09:30")

    def chart(self, *args):
        return ElementTree.fromstring(self.history("-o", "svg", *args))

    def test_the_chart_names_every_language_in_its_legend(self):
        language_by_first_line(self)
        self.write("src/x.py", PY_FILE), self.write("src/y.h", H_FILE), self.commit()
        named = {language["language"] for row in json_of(self.history("-o", "json")) for language in row["languages"]}
        chart = self.chart()
        legend = {text.text for text in chart.iter(SVG + "text") if text.text in named or text.text == "other"}
        self.assertEqual(legend, named)
        areas = [area.get("data-language") for area in chart.iter(SVG + "polygon")]
        self.assertEqual(sorted(areas), sorted(named))

    def test_the_chart_keeps_eight_languages_and_other(self):
        names = ["a.c", "b.py", "c.h", "d.go", "e.rs", "f.java", "g.rb", "h.lua", "i.pl", "j.js"]
        for n, name in enumerate(names):
            self.write(name, (b"x = 1;\n" * (n + 1))), self.commit()
        chart = self.chart()
        areas = [area.get("data-language") for area in chart.iter(SVG + "polygon")]
        self.assertEqual(len(areas), 9)
        self.assertEqual(areas[-1], "other")
        self.assertNotIn("C", areas)  # the least code of all

    def test_the_chart_in_a_browser_stacks_each_row(self):
        """Rendered by headless chromium: down a column at the first and at the last commit, each
        language's colour stands as high as its code, in the stack's order."""
        self.write("a.c", b"int a;\n" * 40), self.write("b.py", b"x = 1\n" * 10), self.commit()
        self.write("b.py", b"x = 1\n" * 70), self.write("c.sh", b"echo\n" * 30), self.commit()
        rows = json_of(self.history("-o", "json"))
        chart = os.path.join(self.root, "chart.svg")
        with open(chart, "wb") as f:
            f.write(self.history("-o", "svg"))
        legend = ElementTree.fromstring(open(chart, "rb").read())
        colours = {area.get("data-language"): area.get("fill") for area in legend.iter(SVG + "polygon")}
        stack = [area.get("data-language") for area in legend.iter(SVG + "polygon")]
        picture = render(chart, self.root)
        top = max(sum(language["code"] for language in row["languages"]) for row in rows)
        for row, x in ((rows[0], 82), (rows[-1], 698)):
            code = {language["language"]: language["code"] for language in row["languages"]}
            runs = colour_runs(picture, x, 480, 50)
            want = [(colours[name], 430 * code[name] / top) for name in stack if code.get(name)]
            self.assertEqual([colour for colour, _ in runs], [colour for colour, _ in want], row)
            for (_, height), (_, wanted) in zip(runs, want):
                self.assertAlmostEqual(height, wanted, delta=2)

    def commit_dated(self, date):
        self.write("top.c", C_FILE + date.encode()), self.git("add", "-A")
        env = dict(os.environ, **GIT_ENV, GIT_AUTHOR_DATE=date, GIT_COMMITTER_DATE=date)
        subprocess.run(["git", "commit", "-q", "-m", date], cwd=self.repo, env=env, check=True)

    def test_since_takes_the_commits_git_rev_list_takes(self):
        recent = int(time.time()) - 3 * 86400
        # 11-10 is a skewed clock: git's walk ends there, leaving out the two before it.
        for date in ("2023-11-13T23:00:00Z", "2023-11-14T00:00:01Z", "2023-11-10T00:00:00Z", "2023-11-14T10:00:00Z",
                     "2023-11-15T08:00:00+0200", "%d +0000" % recent):
            self.commit_dated(date)
        dates = ["2023-11-14 00:00", "2023-11-14T10:00:00Z", "2023-11-14 10:00:00 +0200", "2023-11-14T04:30-05:30",
                 "2023-11-14T05:00:00", "2023-11-12", "2023-11-09", "@1699956000", "1699956000", "1 week ago", "3 months ago",
                 "40 hours ago", "2 years ago"]
        for zone in ("UTC0", "XST-5:30"):
            with unittest.mock.patch.dict(os.environ, {"TZ": zone}):
                for date in dates:
                    with self.subTest(zone=zone, since=date):
                        want = self.git("rev-list", "--first-parent", "--reverse", "--since=" + date, "HEAD").decode().split()
                        got = [row["commit"] for row in json_of(self.history("--since=" + date, "-o", "json"))]
                        self.assertEqual(got, want)
        ranged = self.git("rev-list", "--first-parent", "--reverse", "--since=2023-11-09", "HEAD~4..HEAD").decode().split()
        self.assertEqual([row["commit"] for row in json_of(self.history("--history=HEAD~4..HEAD", "--since=2023-11-09",
                                                                        "-o", "json"))], ranged)

    def test_bad_histories(self):
        for args in (["--history=no-such..HEAD"], ["--history=nothing"]):
            status, out, err = self.loc(*args)
            self.assertEqual((status, out), (2, b""), err)
            self.assertIn(b"no", err)
        self.assertEqual(self.loc("--history")[:2], (2, b""))  # an empty repository
        renames(self)
        for args in (["--history", "-o", "markdown"], ["--history", "--every", "0"], ["--every", "2"],
                     ["--history", "--since=soon"], ["--history", "--since=2023-13-01"], ["--since=2023-11-01"], ["-o", "svg"],
                     ["--history", "src"]):
            status, out, err = self.loc(*args)
            self.assertEqual((status, out), (2, b""), args)


class CacheTest(Repository):
    """The blob measures kept between runs, in the test's own XDG_CACHE_HOME."""

    RUNS = [["--history", "-o", "json"], ["--rev", "HEAD~1", "--files"], ["--rev", "HEAD", "-t", "Python", "-o", "csv"]]

    def setUp(self):
        super().setUp()
        language_by_first_line(self)
        self.write("src/a.py", PY_FILE), self.write("top.c", C_FILE * 2), self.commit()

    def cache_files(self):
        folder = os.path.join(self.cache, "quarvel")
        return sorted(os.path.join(folder, name) for name in os.listdir(folder)) if os.path.isdir(folder) else []

    def outputs(self, *more):
        return [self.loc(*run, *more) for run in self.RUNS]

    def remove_blobs(self):
        """Every blob's loose object, so that a count can take their measures from the cache alone."""
        objects = self.git("rev-list", "--objects", "--all").decode().split()
        for name in objects:
            if len(name) == 40 and self.git("cat-file", "-t", name) == b"blob\n":
                os.remove(os.path.join(self.repo, ".git", "objects", name[:2], name[2:]))

    def test_a_second_run_reads_no_blob_measured_before(self):
        self.assertEqual(self.outputs("--no-cache")[0][0], 0)
        self.assertEqual(self.cache_files(), [])  # --no-cache keeps nothing
        first = self.outputs()
        self.assertEqual([status for status, _, _ in first], [0, 0, 0], first)
        self.remove_blobs()
        self.assertEqual(self.outputs(), first)
        for status, out, err in self.outputs("--no-cache"):
            self.assertEqual((status, out), (1, b""))
            self.assertIn(b"not found", err)

    def test_a_diff_that_reads_no_measure_keeps_every_one_kept(self):
        self.write("src/b.py", PY_FILE * 3), self.commit()
        first = self.loc("--rev", "HEAD~1", "--files")
        self.assertEqual(first[0], 0, first[2])
        diff = self.loc("--diff", "HEAD~1", "HEAD", "-o", "json")
        self.assertEqual(diff, self.loc("--diff", "HEAD~1", "HEAD", "-o", "json", "--no-cache"))
        self.remove_blobs()
        self.assertEqual(self.loc("--rev", "HEAD~1", "--files"), first)

    def test_a_damaged_or_foreign_cache_is_set_aside_and_the_count_stands(self):
        clean = self.outputs("--no-cache")
        damages = {"cut short": lambda b: b[:len(b) - 1], "cut to its magic": lambda b: b[:10], "emptied": lambda b: b"",
                   "a byte flipped in a measure": lambda b: b[:len(b) // 2] + bytes([b[len(b) // 2] ^ 1]) + b[len(b) // 2 + 1:],
                   "a byte flipped in the magic": lambda b: b[:3] + bytes([b[3] ^ 0x20]) + b[4:],
                   "another program's": lambda b: b"# not a cache of this program\n" * 8}
        for what, damage in damages.items():
            with self.subTest(damage=what):
                for path in self.cache_files():
                    os.remove(path)
                self.outputs()
                files = self.cache_files()
                self.assertTrue(files)
                for path in files:
                    with open(path, "rb") as f:
                        content = f.read()
                    with open(path, "wb") as f:
                        f.write(damage(content))
                damaged = self.outputs()
                for (status, out, err), (want_status, want_out, _) in zip(damaged, clean):
                    self.assertEqual((status, out), (want_status, want_out))
                told = b"".join(err for _, _, err in damaged)
                self.assertEqual(told.count(b"set aside"), len(files), told)
                self.assertEqual(sorted(p for p in self.cache_files() if p.endswith(".bad")), [p + ".bad" for p in files])
                # The file written in its place is whole again: nothing more is set aside.
                again = self.outputs()
                self.assertEqual([(s, o) for s, o, _ in again], [(s, o) for s, o, _ in clean])
                self.assertNotIn(b"set aside", b"".join(err for _, _, err in again))


class FolderSumsTest(Repository):
    """Folder sums kept by tree between runs: reused only under the rules they were counted by."""

    # Each changes what the folder src sums to under the default rules.
    OTHER_RULES = [["--hidden"], ["--exclude", "skip.c"], ["--exclude", "src/deep"], ["--exclude", "deep/"],
                   ["-t", "C"], ["-T", "Python"], ["--exclude-ext", "h"]]

    def setUp(self):
        super().setUp()
        self.write("src/a.c", C_FILE), self.write("src/b.py", PY_FILE), self.write("src/.hidden.c", C_FILE * 2)
        self.write("src/skip.c", C_FILE * 3), self.write("src/deep/x.h", H_FILE), self.write("top.c", C_FILE)
        self.commit()
        self.write("top.c", C_FILE * 2), self.commit()  # src is the same tree in both commits
        self.runs = [["--rev", "HEAD", "-o", "json"], ["--diff", "HEAD~1", "HEAD", "-o", "json"], ["--history", "-o", "csv"]]

    def test_sums_kept_under_one_set_of_rules_are_not_reused_under_another(self):
        for run in self.runs:
            self.assertEqual(self.loc(*run)[0], 0)
        for rules in self.OTHER_RULES:
            for run in self.runs:
                with self.subTest(rules=rules, run=run):
                    fresh = self.loc(*run, *rules, "--no-cache")
                    self.assertEqual(fresh[0], 0, fresh[2])
                    self.assertNotEqual(fresh[1], self.loc(*run, "--no-cache")[1])
                    self.assertEqual(self.loc(*run, *rules)[:2], fresh[:2])
                    self.assertEqual(self.loc(*run, *rules)[:2], fresh[:2])  # and again, its own sums kept

    def test_a_diff_after_a_count_of_old_alone_is_the_diff_of_none(self):
        for case in [renames, deletions, binary_blobs, merges, folder_reused, hidden_names, language_by_first_line]:
            with self.subTest(case=case.__name__):
                self.repo = self.folder(case.__name__)
                self.git("init", "-q", "-b", "main")
                case(self)
                commits = commits_of(self)
                for old in commits:
                    for new in [c for c in commits if c != old]:
                        shutil.rmtree(self.cache)
                        self.assertEqual(self.loc("--rev", old, "-o", "csv")[0], 0)
                        self.assertEqual(self.loc("--diff", old, new, "-o", "json"), self.loc("--diff", old, new, "-o", "json", "--no-cache"))

    def test_a_folder_moved_under_a_path_pattern_is_counted_where_it_lies(self):
        self.git("mv", "src", "lib"), self.commit()
        for run in [["--rev", "HEAD~1", "-o", "json"], ["--rev", "HEAD", "-o", "json"], ["--diff", "HEAD~1", "HEAD", "-o", "json"]]:
            with self.subTest(run=run):
                fresh = self.loc(*run, "--exclude", "src/deep", "--no-cache")
                self.assertEqual(self.loc(*run, "--exclude", "src/deep")[:2], fresh[:2])

    def test_links_followed_count_each_file_once_as_without(self):
        links(self)
        for revision in commits_of(self):
            for form in FORMATS:
                with self.subTest(revision=revision, form=form):
                    self.assertEqual(self.loc("--rev", revision, "--follow", *form)[1], self.loc("--rev", revision, *form)[1])
        self.assertEqual(self.loc("--history", "--follow", "-o", "csv")[1], self.loc("--history", "-o", "csv")[1])


class BadInputTest(Repository):
    def assertFails(self, status, args, words, cwd=None):
        got_status, out, err = self.loc(*args, cwd=cwd)
        self.assertEqual((got_status, out), (status, b""), err)
        for word in words:
            self.assertIn(word, err)
        return err

    def test_a_revision_that_names_nothing(self):
        renames(self)
        self.assertFails(2, ["--rev", "no-such-branch"], [b"no-such-branch"])
        self.assertFails(2, ["--rev", "HEAD~9"], [b"HEAD~9"])

    def test_a_path_not_in_the_tree(self):
        renames(self)
        self.assertFails(2, ["--rev", "HEAD", "src/a.py", "src"], [b"src/a.py: no such file or folder"])

    def test_a_folder_in_no_repository(self):
        outside = self.folder("outside")
        self.assertFails(2, ["--rev", "HEAD"], [outside.encode()], cwd=outside)
        self.assertFails(2, ["--rev", "HEAD", "--repo", outside], [outside.encode()], cwd=self.root)

    def test_an_empty_repository_has_no_head(self):
        self.assertFails(2, ["--rev", "HEAD"], [b"HEAD"])

    def test_a_missing_object_names_it_and_its_path(self):
        self.write("top.c", C_FILE), self.write("src/a.py", PY_FILE), self.commit()
        blob = self.git("rev-parse", "HEAD:src/a.py").decode().strip()
        os.remove(os.path.join(self.repo, ".git", "objects", blob[:2], blob[2:]))
        self.assertFails(1, ["--rev", "HEAD"], [blob.encode(), b"src/a.py"])
        status, out, err = self.loc("--rev", "HEAD", "-k", "--files")
        self.assertEqual(status, 1, err)
        self.assertIn(b"top.c", out)
        self.assertIn(b"passed over src/a.py", err)

    def test_a_damaged_object_names_it_and_its_path(self):
        self.write("top.c", C_FILE), self.write("src/deep/x.h", H_FILE), self.commit()
        tree = self.git("rev-parse", "HEAD:src/deep").decode().strip()
        path = os.path.join(self.repo, ".git", "objects", tree[:2], tree[2:])
        os.chmod(path, 0o644)
        with open(path, "wb") as f:
            f.write(b"not zlib at all")
        self.assertFails(1, ["--rev", "HEAD"], [tree.encode(), b"src/deep"])

    def test_a_partial_clone_without_its_blobs(self):
        self.write("top.c", C_FILE), self.write("src/a.py", PY_FILE), self.commit()
        self.git("config", "uploadpack.allowFilter", "true")
        clone = os.path.join(self.root, "partial")
        self.git("clone", "-q", "--no-checkout", "--filter=blob:none", "file://" + self.repo, clone)
        blob = self.git("rev-parse", "HEAD:src/a.py").decode().strip()
        self.assertFails(1, ["--rev", "HEAD"], [blob.encode(), b"src/a.py"], cwd=clone)

    def test_a_shallow_clone_counts_what_it_holds(self):
        renames(self)
        clone = os.path.join(self.root, "shallow")
        self.git("clone", "-q", "--depth", "1", "file://" + self.repo, clone)
        want = self.checkout_count("HEAD", "--files")
        self.assertEqual(self.counter.run("--rev", "HEAD", "--files", cwd=clone), want)
        self.assertFails(2, ["--rev", "HEAD~1"], [b"HEAD~1"], cwd=clone)

    def test_options_that_need_a_revision(self):
        self.assertFails(2, ["--repo", self.repo], [b"--repo"])
        self.assertFails(2, ["--rev", "HEAD", "--files-from", "-"], [b"--files-from"])


class WindowsRefusalTest(TreeTest):
    def test_this_build_counts_no_revisions(self):
        status, out, err = self.counter.run("--rev", "HEAD", cwd=self.root)
        self.assertEqual((status, out), (2, b""))
        self.assertEqual(err.count(b"\n"), 1, err)
        self.assertIn(b"counts no revisions", err)


def choose_cases(counter, options):
    return [WindowsRefusalTest] if counter.wine else [RevisionTest, DiffTest, HistoryTest, CacheTest, FolderSumsTest, BadInputTest]


if __name__ == "__main__":
    main(choose_cases)
