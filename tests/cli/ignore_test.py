#!/usr/bin/env python3
"""quarvel-count --gitignore against git itself, and --exclude by path: the native program, or the
Windows program under Wine, on real trees with links of every kind."""

import os
import re
import shutil
import subprocess
import tempfile

from harness import TRY_HELP, TreeTest, main

JOBS_CHOICES = [["--jobs", "1"], []]


def git(*args, cwd, stdin=b""):
    """git as nobody's: no global or system configuration, so no excludes but the tree's own."""
    home = tempfile.mkdtemp(prefix="quarvel-git-home-")
    try:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home, GIT_CONFIG_NOSYSTEM="1", GIT_CONFIG_GLOBAL="/dev/null")
        return subprocess.run(["git"] + list(args), cwd=cwd, input=stdin, capture_output=True, env=env, timeout=300)
    finally:
        shutil.rmtree(home)


class IgnoreTreeTest(TreeTest):
    """The command-line tests' trees, and what git and a walk that follows links see in them."""

    def walked(self, folder):
        """What a walk that follows links sees below the folder, as (relative path, is a folder), in
        no order: no folder twice on one path, no entry named .git."""
        entries = []

        def walk(path, relative, on_path):
            for entry in os.scandir(path):
                if entry.name == ".git":
                    continue
                name = relative + entry.name
                if entry.is_dir():
                    identity = (entry.stat().st_dev, entry.stat().st_ino)
                    entries.append((name, True))
                    if identity not in on_path:
                        walk(entry.path, name + "/", on_path + [identity])
                elif entry.is_file():
                    entries.append((name, False))

        walk(folder, "", [(os.stat(folder).st_dev, os.stat(folder).st_ino)])
        return entries

    def listed(self, *args):
        """The files the program lists with --files, with one job and the default: the same set."""
        results = []
        for jobs in JOBS_CHOICES:
            code, out, err = self.counter.run(*jobs, *args)
            self.assertEqual((code, err), (0, b""), "with %s: %s" % (jobs, out[-300:]))
            lines = out.decode("utf-8", "surrogateescape").splitlines()
            self.assertTrue(lines and lines[-1].startswith("Total Line Count : "), lines[-3:])
            results.append({line.split("\t", 1)[1] for line in lines[:-1]})
        self.assertEqual(results[1], results[0], "the default jobs against one")
        return results[0]

    def program_paths(self, folder, relatives):
        return {self.counter.path(os.path.join(folder, r)) for r in relatives}


class GitignoreTest(IgnoreTreeTest):
    """Each tree becomes a work tree; git says what it ignores, on a copy of the tree as the walk
    sees it (links followed: git will not look beyond a link), and the program must list the rest.
    No pattern of these trees tells a linked folder from a file, as the copy cannot."""

    TOP_RULES = (b"# a comment, then negation, anchors, folders only and double stars\n"
                 b"*.tmp\n!keep.tmp\nbuild/\n/only-top.c\n**/gen/*.c\ndocs/**/*.md\n!docs/**/README.md\n"
                 b"a/**/z.c\ntrailing.c   \nescaped\\ space.c\\ \n\\#hash.c\n")
    FILES = ["a.c", ".hidden.c", "keep.tmp", "x.tmp", "only-top.c", "src/only-top.c", "src/build", "build/out.c",
             "build/keep.tmp", "src/gen/g.c", "gen/h.c", "gen/h.h", "src/gen/more/deep.c", "docs/guide.md",
             "docs/api/ref.md", "docs/api/README.md", "docs/api/notes.txt", "a/z.c", "a/b/c/z.c", "a/b/y.c",
             "src/x.tmp", "src/local.c", "src/deeper/local.c", "src/sub/s.c", "src/app.log", "app.log",
             "keep.log", "src/keep.log", "docs/real/r.md", "trailing.c", "escaped space.c",
             "#hash.c", "src/#hash.c"]
    # Wine cannot open a name that ends in a space by that name.
    NATIVE_FILES = ["escaped space.c "]

    def make_work_tree(self):
        for name in self.FILES + ([] if self.counter.wine else self.NATIVE_FILES):
            self.make(name, b"line\n" * (len(name) % 4))
        self.make(".gitignore", self.TOP_RULES)
        # A file of a subfolder: it speaks first for what lies below it.
        self.make("src/.gitignore", b"!x.tmp\n/local.c\nsub/\n!app.log\n")
        # Windows line ends, a byte-order mark and no line end at the end.
        self.make("docs/.gitignore", b"\xef\xbb\xbf!guide.md\r\n!/real/*.md")
        self.link("linked", "src")                    # a linked folder: its rules hold below it too
        self.link("third", "docs")
        self.link("soft.tmp", "keep.tmp")             # a link to a file is judged by its own name
        self.link("soft.c", "x.tmp")
        self.hard_link("hard.c", "a.c")
        self.hard_link("src/hard.tmp", "x.tmp")
        self.assertEqual(git("init", "-q", ".", cwd=self.root).returncode, 0)
        with open(os.path.join(self.root, ".git", "info", "exclude"), "ab") as exclude:
            exclude.write(b"*.log\n!keep.log\n")

    def not_ignored_by_git(self):
        """The files below the root that git does not ignore, from a copy of what the walk sees."""
        entries = self.walked(self.root)
        copy = tempfile.mkdtemp(prefix="quarvel-ignore-copy-")
        self.addCleanup(shutil.rmtree, copy)
        shutil.copytree(os.path.join(self.root, ".git"), os.path.join(copy, ".git"))
        for name, is_folder in entries:
            if is_folder:
                os.makedirs(os.path.join(copy, name), exist_ok=True)
            else:
                os.makedirs(os.path.dirname(os.path.join(copy, name)), exist_ok=True)
                shutil.copyfile(os.path.join(self.root, name), os.path.join(copy, name))
        names = [name for name, _ in entries]
        done = git("check-ignore", "--stdin", "-z", "--no-index", cwd=copy,
                   stdin=b"".join(os.fsencode(n) + b"\0" for n in names))
        self.assertIn(done.returncode, (0, 1), done.stderr)
        ignored = {os.fsdecode(n) for n in done.stdout.split(b"\0") if n}
        return [name for name, is_folder in entries if not is_folder and name not in ignored]

    def test_the_files_listed_are_those_git_does_not_ignore(self):
        self.make_work_tree()
        kept = self.not_ignored_by_git()
        # The tree holds each kind of verdict, so that the comparison says something.
        for name in ["keep.tmp", "src/x.tmp", "linked/x.tmp", "docs/guide.md", "docs/api/README.md", "keep.log",
                     "src/app.log", "src/gen/more/deep.c", "src/build", "src/deeper/local.c", "hard.c",
                     "docs/real/r.md", "escaped space.c", ".gitignore", "src/.gitignore", "third/api/ref.md"]:
            self.assertIn(name, kept)
        for name in ["x.tmp", "soft.tmp", "build/out.c", "only-top.c", "gen/h.c", "src/gen/g.c", "docs/api/ref.md",
                     "a/b/c/z.c", "src/local.c", "linked/local.c", "src/sub/s.c", "app.log",
                     "trailing.c", "#hash.c", "src/#hash.c", "src/hard.tmp"] + ([] if self.counter.wine else self.NATIVE_FILES):
            self.assertNotIn(name, kept)
        self.assertEqual(self.listed("--gitignore", "--all", "-r", "--files", self.counter.path(self.root)),
                         self.program_paths(self.root, kept))

    def test_a_counted_subfolder_keeps_the_rules_of_the_work_tree_above_it(self):
        self.make_work_tree()
        below = [name[len("src/"):] for name in self.not_ignored_by_git() if name.startswith("src/")]
        self.assertIn("x.tmp", below)
        self.assertNotIn("hard.tmp", below)
        src = os.path.join(self.root, "src")
        self.assertEqual(self.listed("--gitignore", "--all", "-r", "--files", self.counter.path(src)),
                         self.program_paths(src, below))

    def test_a_link_is_judged_as_git_judges_it_a_file_whatever_it_leads_to(self):
        self.make("real/x.c", b"\n")
        self.make("real/y.c", b"\n")
        self.make(".gitignore", b"vendor/\nlinked-file/\nreal/y.c\n")
        self.link("vendor", "real")
        self.link("linked-file", "real/x.c")
        self.assertEqual(git("init", "-q", ".", cwd=self.root).returncode, 0)
        done = git("check-ignore", "--no-index", "vendor", "linked-file", "real", cwd=self.root)
        self.assertEqual((done.returncode, done.stdout), (1, b""), done.stderr)  # none of the three
        self.assertEqual(self.listed("--gitignore", "--all", "-r", "--files", self.counter.path(self.root)),
                         self.program_paths(self.root, [".gitignore", "real/x.c", "vendor/x.c", "vendor/y.c",
                                                        "linked-file"]))

    def test_an_ignore_file_that_cannot_be_read_stops_the_count_and_is_named(self):
        self.make("a.c", b"\n")
        os.makedirs(os.path.join(self.root, "sub"))
        # Reading a process's own memory at offset 0 fails: a real read error inside a regular file.
        self.link("sub/.gitignore", "/proc/self/mem")
        failing = self.counter.path(os.path.join(self.root, "sub", ".gitignore")).encode()
        for jobs in JOBS_CHOICES:
            with self.subTest(jobs=jobs):
                code, out, err = self.counter.run(*jobs, "--gitignore", "--all", "-r", self.counter.path(self.root))
                self.assertEqual((code, out), (1, b""), err)
                self.assertTrue(err.startswith(b"An unknown error occurred while accessing %s.\n" % failing), err)


class ExcludePathTest(IgnoreTreeTest):
    FILES = ["engine/ParallelWalk.cpp", "engine/ParallelWalk.h", "engine/FolderWalk.cpp", "tests/engine/WalkTest.cpp",
             "tests/cli/cli_test.py", "build/x.c", "src/build/y.c", "docs/a.md", "src/docs/b.md", "src/x/docs",
             "gen/y.c", "a/gen/x.c", "a/gen/n.h", "a/gen/sub/z.c", ".hidden.c", "main.c"]
    # What each command line passes over, of the tree's files: paths as the walk names them, so
    # that below the linked folder lib (engine) a pattern anchored at engine/ takes nothing.
    CASES = [
        ([], []),
        (["--exclude", "engine/Parallel*"], ["engine/ParallelWalk.cpp", "engine/ParallelWalk.h"]),
        (["--exclude", "tests/engine"], ["tests/engine/WalkTest.cpp"]),
        (["--exclude", "/build"], ["build/x.c"]),
        (["--exclude", "docs/"], ["docs/a.md", "src/docs/b.md"]),
        (["--exclude", "**/gen/*.c"], ["gen/y.c", "a/gen/x.c"]),
        (["--exclude", "/build", "--exclude", "docs/"], ["build/x.c", "docs/a.md", "src/docs/b.md"]),
        (["--exclude", "*.c"], ["build/x.c", "src/build/y.c", "gen/y.c", "a/gen/x.c", "a/gen/sub/z.c", ".hidden.c",
                                "main.c", "hard.c", "soft.c"]),
        (["--exclude", "*"], None),  # a leading dot is no exception: nothing is left
    ]

    def make_tree(self):
        for name in self.FILES:
            self.make(name, b"x\n")
        self.link("lib", "engine")
        self.hard_link("hard.c", "main.c")
        self.link("soft.c", "main.c")

    def all_files(self):
        return [name for name, is_folder in self.walked(self.root) if not is_folder]

    def test_a_path_pattern_passes_over_what_it_names(self):
        self.make_tree()
        cases = list(self.CASES)
        if self.counter.wine:
            # Users type '\\' there; it separates as '/' does.
            cases.append((["--exclude", "engine\\Parallel*"], ["engine/ParallelWalk.cpp", "engine/ParallelWalk.h"]))
        for args, excluded in cases:
            with self.subTest(args=args):
                if excluded is None:
                    kept = []
                else:
                    self.assertTrue(set(excluded) <= set(self.all_files()), excluded)
                    kept = [f for f in self.all_files() if f not in excluded]
                self.assertIn("lib/ParallelWalk.cpp", self.all_files())
                self.assertEqual(self.listed(*args, "--all", "-r", "--files", self.counter.path(self.root)),
                                 self.program_paths(self.root, kept))

    def test_a_pattern_that_could_never_match_is_a_usage_mistake(self):
        self.make_tree()
        folder = self.counter.path(self.root)
        patterns = ["../x", "a/../b", "engine/./ParallelWalk.cpp", os.path.join(folder, "build")]
        if self.counter.wine:
            patterns += [folder[:2] + "\\other\\build", "\\\\server\\share\\x"]
        for pattern in patterns:
            for jobs in JOBS_CHOICES:
                with self.subTest(pattern=pattern, jobs=jobs):
                    code, out, err = self.counter.run(*jobs, "--exclude", pattern, "--all", "-r", folder)
                    self.assertEqual((code, out), (2, b""), err)
                    self.assertRegex(err, rb"^quarvel-count: [^\n]+\n" + re.escape(TRY_HELP) + rb"$")
                    self.assertIn(pattern.encode(), err)


if __name__ == "__main__":
    main(lambda counter, options: [GitignoreTest, ExcludePathTest])
