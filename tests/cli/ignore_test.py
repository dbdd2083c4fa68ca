#!/usr/bin/env python3
"""quarvel-count --gitignore against git itself, and --exclude by path: the native program, or the
Windows program under Wine, on real trees with links of every kind."""

import getpass
import os
import re
import shutil
import subprocess
import tempfile

from harness import TRY_HELP, TreeTest, main

JOBS_CHOICES = [["--jobs", "1"], []]


def git_as_user(*args, cwd, stdin=b""):
    """git with the user's files that each test makes (HOME and XDG_CONFIG_HOME of its own, no system
    configuration), as the program reads them."""
    env = dict(os.environ, GIT_CONFIG_NOSYSTEM="1", GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@t",
               GIT_COMMITTER_NAME="t", GIT_COMMITTER_EMAIL="t@t")
    done = subprocess.run(["git"] + list(args), cwd=cwd, input=stdin, capture_output=True, env=env, timeout=300)
    if done.returncode != 0:
        raise AssertionError("git %s: %s" % (" ".join(args), done.stderr.decode(errors="replace")))
    return done.stdout


def git(*args, cwd, stdin=b""):
    """git as nobody's: no global or system configuration, so no excludes but the tree's own."""
    home = tempfile.mkdtemp(prefix="quarvel-git-home-")
    try:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home, GIT_CONFIG_NOSYSTEM="1", GIT_CONFIG_GLOBAL="/dev/null")
        return subprocess.run(["git"] + list(args), cwd=cwd, input=stdin, capture_output=True, env=env, timeout=300)
    finally:
        shutil.rmtree(home)


class IgnoreTreeTest(TreeTest):
    """The command-line tests' trees, and what git and a walk that follows links see in them. Each
    test has a home and a user's configuration folder of its own, for git and the program alike, so
    that neither reads the machine's (under Wine the program's home is the prefix's own)."""

    def setUp(self):
        super().setUp()
        self.home = tempfile.mkdtemp(prefix="quarvel-home-")
        self.addCleanup(shutil.rmtree, self.home)
        saved = {name: os.environ.get(name) for name in ("HOME", "XDG_CONFIG_HOME")}
        self.addCleanup(self.restore_environment, saved)
        os.environ["HOME"] = self.home
        os.environ.pop("XDG_CONFIG_HOME", None)

    @staticmethod
    def restore_environment(saved):
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value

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

    def listed(self, *args, cwd=None):
        """The files the program lists with --files, with one job and the default: the same set;
        cwd: the folder it runs in."""
        results = []
        for jobs in JOBS_CHOICES:
            code, out, err = self.counter.run(*jobs, *args, cwd=cwd)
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
        # Reading a process's own memory at offset 0 fails: a real read error inside a regular file.
        # git follows a link for these files (not for a .gitignore): the top's exclude file, a
        # repository's inside the tree, and the user's excludes file.
        for failing in [".git/info/exclude", "sub/.git/info/exclude", "xdg-home/git/ignore"]:
            tree = tempfile.mkdtemp(prefix="quarvel-unreadable-")
            self.addCleanup(shutil.rmtree, tree)
            for folder in [".git/info", "sub/.git/info"]:
                os.makedirs(os.path.join(tree, folder))
            os.environ["XDG_CONFIG_HOME"] = self.counter.path(os.path.join(tree, "xdg-home"))
            os.makedirs(os.path.join(tree, "xdg-home", "git"))
            os.symlink("/proc/self/mem", os.path.join(tree, failing))
            named = self.counter.path(os.path.join(tree, failing)).encode()
            for jobs in JOBS_CHOICES:
                with self.subTest(failing=failing, jobs=jobs):
                    code, out, err = self.counter.run(*jobs, "--gitignore", "--ext", "c", "-r", self.counter.path(tree))
                    self.assertEqual((code, out), (1, b""), err)
                    self.assertTrue(err.startswith(b"An unknown error occurred while accessing %s.\n" % named), err)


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
        # Taken back after an exclusion, each is the same mistake.
        given = [["--exclude", p] for p in patterns] + [["--exclude", "*.h", "--exclude", "!" + p] for p in patterns]
        for args in given:
            for jobs in JOBS_CHOICES:
                with self.subTest(args=args, jobs=jobs):
                    code, out, err = self.counter.run(*jobs, *args, "--all", "-r", folder)
                    self.assertEqual((code, out), (2, b""), err)
                    self.assertRegex(err, rb"^quarvel-count: --exclude [^\n]+\n" + re.escape(TRY_HELP) + rb"$")
                    self.assertIn(args[-1].encode(), err)
                    self.assertNotIn(b"takes back", err)


class RepositoryTest(IgnoreTreeTest):
    """Where a work tree's rules come from beyond its .gitignore files: the git folder that a .git
    file names, a repository inside the tree, git's configuration and the user's excludes file,
    a .gitignore that is a link, a FOLDER reached through a link. git ls-files says which files it
    does not ignore, a repository inside the tree answering for its own."""

    def git_kept(self, top):
        """The files below top that git would not ignore, from top."""
        listed = git_as_user("ls-files", "-o", "--exclude-standard", "-z", cwd=top).split(b"\0")
        kept = []
        for name in (os.fsdecode(n) for n in listed if n):
            if name.endswith("/"):  # a repository of its own: it answers for what it holds
                kept += [name + inner for inner in self.git_kept(os.path.join(top, name))]
            else:
                kept.append(name)
        return kept

    def assertListsWhatGitKeeps(self, folder, kept, *args, cwd=None):
        self.assertEqual(self.listed("--gitignore", "--all", "-r", "--files", *args, self.counter.path(folder), cwd=cwd),
                         self.program_paths(folder, kept))

    def make_files(self, folder, names):
        for name in names:
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(b"x\n")

    def write(self, path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text)

    FILES = ["a.c", "b.log", "keep.log", "sub/c.log", "sub/d.tmp", "x.tmp"]

    def test_a_git_file_leads_to_the_exclude_file_of_the_git_folder_it_names(self):
        # --separate-git-dir writes an absolute path; a submodule's is relative, to a folder inside.
        for relative in [False, True]:
            with self.subTest(relative=relative):
                tree = os.path.join(self.root, "relative" if relative else "absolute")
                git_dir = os.path.join(tree, ".git-modules", "t") if relative else os.path.join(self.root, "elsewhere")
                os.makedirs(os.path.dirname(git_dir), exist_ok=True)
                git_as_user("init", "-q", "--separate-git-dir", git_dir, tree, cwd=self.root)
                if relative:
                    self.write(os.path.join(tree, ".git"), b"gitdir: .git-modules/t\n")
                self.write(os.path.join(git_dir, "info", "exclude"), b"*.log\n!keep.log\n.git-modules/\n")
                self.make_files(tree, self.FILES)
                kept = self.git_kept(tree)
                self.assertIn("keep.log", kept)
                self.assertNotIn("b.log", kept)
                self.assertListsWhatGitKeeps(tree, kept)

    def test_a_linked_worktree_reads_the_main_repositorys_exclude_file(self):
        main = os.path.join(self.root, "main")
        git_as_user("init", "-q", main, cwd=self.root)
        git_as_user("commit", "-q", "--allow-empty", "-m", "start", cwd=main)
        worktree = os.path.join(self.root, "linked")
        git_as_user("worktree", "add", "-q", worktree, cwd=main)
        self.write(os.path.join(main, ".git", "info", "exclude"), b"*.log\n!keep.log\n")
        self.make_files(worktree, self.FILES)
        kept = self.git_kept(worktree)
        self.assertNotIn("sub/c.log", kept)
        self.assertListsWhatGitKeeps(worktree, kept)
        self.assertListsWhatGitKeeps(os.path.join(worktree, "sub"),
                                     [k[len("sub/"):] for k in kept if k.startswith("sub/")])

    def test_a_repository_inside_the_tree_has_its_own_rules_and_the_outer_ones_stop_there(self):
        git_as_user("init", "-q", self.root, cwd=self.root)
        self.write(os.path.join(self.root, ".gitignore"), b"*.tmp\ninner/local.c\n/ignored-repo/\n")
        self.write(os.path.join(self.root, ".git", "info", "exclude"), b"*.log\n")
        for inner in ["inner", "deeper/module", "ignored-repo"]:
            folder = os.path.join(self.root, inner)
            git_as_user("init", "-q", folder, cwd=self.root)
            self.write(os.path.join(folder, ".git", "info", "exclude"), b"*.o\n")
            self.write(os.path.join(folder, ".gitignore"), b"!keep.o\n")
            self.make_files(folder, self.FILES + ["local.c", "a.o", "keep.o", "sub/b.o"])
        # A submodule's .git is a file that names a folder inside the outer repository's.
        module_git = os.path.join(self.root, ".git", "modules", "mod")
        os.makedirs(os.path.dirname(module_git))
        git_as_user("init", "-q", "--separate-git-dir", module_git, os.path.join(self.root, "mod"), cwd=self.root)
        self.write(os.path.join(self.root, "mod", ".git"), b"gitdir: ../.git/modules/mod\n")
        self.write(os.path.join(module_git, "info", "exclude"), b"*.c\n")
        self.make_files(self.root, self.FILES + ["mod/m.c", "mod/m.tmp", "mod/m.log"])
        kept = self.git_kept(self.root)
        for name in ["inner/x.tmp", "inner/local.c", "inner/b.log", "inner/keep.o", "mod/m.tmp", "deeper/module/sub/d.tmp"]:
            self.assertIn(name, kept)
        for name in ["x.tmp", "b.log", "inner/a.o", "inner/sub/b.o", "mod/m.c", "ignored-repo/a.c"]:
            self.assertNotIn(name, kept)
        self.assertListsWhatGitKeeps(self.root, kept)
        # Counted from a folder inside a repository inside the tree, its own rules hold.
        self.assertListsWhatGitKeeps(os.path.join(self.root, "inner", "sub"),
                                     [k[len("inner/sub/"):] for k in kept if k.startswith("inner/sub/")])

    def test_core_ignorecase_matches_letters_in_either_case(self):
        names = ["a.c", "A.C", "b.h", "build/o.c", "Build/p.c", "docs/x.md", "Docs/X.md", "bx.txt", "Bx.txt",
                 "dx.txt", "ax.txt", "Ax.txt", "u1", "U2", "l1", "ky.txt", "ly.txt", "ny.txt", "Ky.txt", "Kz.txt",
                 "kz.txt", "Nz.txt"]
        # A range's ends, in the other case than the name's: [K-M] takes "ky", [k-m] "Kz".
        rules = b"*.C\nBUILD/\n/DOCS/x.MD\n[A-C]x.txt\n[a]x.txt\n[[:upper:]]1\n[[:lower:]]2\n[K-M]y.txt\n[k-m]z.txt\n"
        for value in ["true", "false"]:
            with self.subTest(ignorecase=value):
                tree = tempfile.mkdtemp(prefix="quarvel-case-")
                self.addCleanup(shutil.rmtree, tree)
                git_as_user("init", "-q", tree, cwd=tree)
                git_as_user("config", "core.ignorecase", value, cwd=tree)
                self.write(os.path.join(tree, ".gitignore"), rules)
                self.make_files(tree, names)
                kept = self.git_kept(tree)
                if value == "true":
                    self.assertNotIn("a.c", kept)
                    self.assertNotIn("build/o.c", kept)
                self.assertListsWhatGitKeeps(tree, kept)

    def test_the_repositorys_excludes_file_setting_is_read_as_git_reads_it(self):
        # (the line of .git/config's [core], the file it names from the top)
        cases = [
            (b"excludesFile = myignore", "myignore"),
            (b"excludesFile = rules/my ignore  ", "rules/my ignore"),
            (b'excludesFile = "ig#nore"', "ig#nore"),
            (b'excludesFile = "ig;nore" # a comment', "ig;nore"),
            (b"excludesfile = rules.txt ; a comment", "rules.txt"),
            (b'excludesFile = "rules/a \\"b\\""', 'rules/a "b"'),
        ]
        elsewhere = tempfile.mkdtemp(prefix="quarvel-elsewhere-")
        self.addCleanup(shutil.rmtree, elsewhere)
        for line, named in cases:
            if self.counter.wine and '"' in named:
                continue  # Windows names hold no '"'
            with self.subTest(line=line):
                tree = tempfile.mkdtemp(prefix="quarvel-setting-")
                self.addCleanup(shutil.rmtree, tree)
                git_as_user("init", "-q", tree, cwd=tree)
                with open(os.path.join(tree, ".git", "config"), "ab") as config:
                    config.write(b"[core]\n\t" + line + b"\n")
                self.write(os.path.join(tree, named), b"*.log\n!keep.log\n")
                self.make_files(tree, self.FILES)
                kept = self.git_kept(tree)
                self.assertNotIn("sub/c.log", kept)
                # From another folder, and for a folder below the top: a relative path is the top's.
                self.assertListsWhatGitKeeps(tree, kept, cwd=elsewhere)
                self.assertListsWhatGitKeeps(os.path.join(tree, "sub"),
                                             [k[len("sub/"):] for k in kept if k.startswith("sub/")], cwd=elsewhere)

    def program_home(self):
        """The home folder the program finds: HOME natively; under Wine, which sets USERPROFILE
        itself, the user's folder of the test run's own prefix."""
        if not self.counter.wine:
            return self.home
        return os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", getpass.getuser())

    def test_the_users_excludes_file_is_read_as_git_reads_it(self):
        home = self.program_home()
        os.environ["HOME"] = home  # git's, the same folder
        xdg = os.path.join(self.home, "xdg")
        user_ignore = os.path.join(home, "quarvel-user-ignore")
        repo_ignore = os.path.join(self.home, "repo-ignore")
        # (where XDG_CONFIG_HOME points, or None; files to write: below the home, or from the XDG
        # folder as "xdg/..."; the repository's core.excludesFile, or None)
        cases = [
            (xdg, {"xdg/git/ignore": b"*.log\n"}, None),
            (xdg, {"xdg/git/config": b"[core]\n\texcludesFile = %s\n" % user_ignore.encode()}, None),
            (xdg, {"xdg/git/ignore": b"*.log\n"}, repo_ignore),  # the repository's setting wins
            (xdg, {"xdg/git/config": b"[core]\n\texcludesfile = \"%s\" # a comment\n" % user_ignore.encode()},
             repo_ignore),
            # XDG_CONFIG_HOME, when set, is the place; ~/.config is not read then.
            (xdg, {".config/git/ignore": b"*.log\n", "xdg/git/ignore": b"*.tmp\n"}, None),
            (None, {".config/git/ignore": b"*.log\n"}, None),
            (None, {".gitconfig": b"[core]\nexcludesFile = ~/quarvel-user-ignore\n"}, None),
            # ~/.gitconfig is read after ~/.config/git/config: it wins.
            (None, {".gitconfig": b"[core]\nexcludesFile = ~/quarvel-user-ignore\n",
                    ".config/git/config": b"[core]\n excludesFile = %s\n" % repo_ignore.encode()}, None),
        ]
        for at, files, repo_setting in cases:
            with self.subTest(xdg=at, files=files, repository=repo_setting):
                texts = dict(files, **{user_ignore: b"*.log\n", repo_ignore: b"*.tmp\n"})
                written = [os.path.join(self.home if name.startswith("xdg/") else home, name) for name in texts]
                for path, text in zip(written, texts.values()):
                    self.write(path, text)
                    self.addCleanup(self.remove_written, path, home)
                if at is None:
                    os.environ.pop("XDG_CONFIG_HOME", None)
                else:
                    os.environ["XDG_CONFIG_HOME"] = at
                tree = tempfile.mkdtemp(prefix="quarvel-user-")
                self.addCleanup(shutil.rmtree, tree)
                git_as_user("init", "-q", tree, cwd=tree)
                if repo_setting:
                    git_as_user("config", "core.excludesFile", repo_setting, cwd=tree)
                self.make_files(tree, self.FILES)
                kept = self.git_kept(tree)
                self.assertLess(len(kept), len(self.FILES), "the case ignores something")
                self.assertListsWhatGitKeeps(tree, kept)
                for path in written:
                    self.remove_written(path, home)

    def remove_written(self, path, home):
        """A file the test wrote, and the folders made for it below a home that are left empty."""
        if not os.path.exists(path):
            return
        os.remove(path)
        folder = os.path.dirname(path)
        while folder not in (home, self.home) and not os.listdir(folder):
            os.rmdir(folder)
            folder = os.path.dirname(folder)

    def test_a_gitignore_that_is_a_link_is_not_read(self):
        git_as_user("init", "-q", self.root, cwd=self.root)
        self.write(os.path.join(self.root, "rules.txt"), b"*.log\n")
        self.link(".gitignore", "rules.txt")
        self.link("sub/.gitignore", "../rules.txt") if os.path.isdir(os.path.join(self.root, "sub")) else None
        self.make_files(self.root, self.FILES)
        self.link("sub/.gitignore", "../rules.txt")
        kept = self.git_kept(self.root)
        self.assertIn("b.log", kept)
        if self.counter.wine:
            # Wine shows a link to a file as the file itself: the program reads it as a .gitignore,
            # and lists what git lists when the file is there instead of the link.
            for link in [".gitignore", "sub/.gitignore"]:
                os.remove(os.path.join(self.root, link))
                self.write(os.path.join(self.root, link), b"*.log\n")
            kept = self.git_kept(self.root)
            self.assertNotIn("b.log", kept)
            for link, target in [(".gitignore", "rules.txt"), ("sub/.gitignore", "../rules.txt")]:
                os.remove(os.path.join(self.root, link))
                self.link(link, target)
        self.assertListsWhatGitKeeps(self.root, kept)

    def test_a_folder_reached_through_a_link_keeps_the_rules_of_its_work_tree(self):
        git_as_user("init", "-q", self.root, cwd=self.root)
        self.write(os.path.join(self.root, ".gitignore"), b"*.log\nsrc/local.c\n")
        self.make_files(self.root, ["src/" + name for name in self.FILES + ["local.c"]])
        outside = tempfile.mkdtemp(prefix="quarvel-outside-")
        self.addCleanup(shutil.rmtree, outside)
        os.symlink(os.path.join(self.root, "src"), os.path.join(outside, "linked"))
        kept = [k[len("src/"):] for k in self.git_kept(self.root) if k.startswith("src/")]
        self.assertNotIn("local.c", kept)
        self.assertListsWhatGitKeeps(os.path.join(outside, "linked"), kept)

    def test_an_ignore_file_is_no_gitignore_file(self):
        # ripgrep reads .ignore files; git does not, and neither does quarvel-count.
        git_as_user("init", "-q", self.root, cwd=self.root)
        self.write(os.path.join(self.root, ".ignore"), b"*.c\n")
        self.write(os.path.join(self.root, "sub", ".ignore"), b"*.log\n")
        self.make_files(self.root, self.FILES)
        kept = self.git_kept(self.root)
        self.assertIn("a.c", kept)
        self.assertListsWhatGitKeeps(self.root, kept)


class ExcludeTakeBackTest(IgnoreTreeTest):
    """A leading '!' in --exclude takes back, as in git: compared with git ls-files --exclude."""

    FILES = ["a/b.c", "a/x.c", "a/keep.h", "b.c", "c.c", "d.c", "e.c", "docs/x.md", "docs/y.md", "x.tmp", "y.tmp"]
    CASES = [
        ["a/*", "!a/b.c"],
        ["*.c", "!b.c"],
        ["*.c", "!b.c", "b.*"],          # the last one that matches decides
        ["docs/", "!docs/x.md"],         # a folder passed over is not entered: nothing below comes back
        ["/[b-d].c"],                    # a range takes its ends
        ["a/[b-d].c", "!a/[!b].c"],
    ]

    def git_outside(self):
        """git's options for a repository whose git folder lies outside the tree: the walk without
        --gitignore enters any .git."""
        git_dir = tempfile.mkdtemp(prefix="quarvel-git-dir-")
        self.addCleanup(shutil.rmtree, git_dir)
        git_as_user("init", "-q", "--bare", git_dir, cwd=self.root)
        return ["--git-dir=" + git_dir, "--work-tree=" + self.root]

    def test_the_last_exclusion_that_matches_decides(self):
        self.make_files()
        outside = self.git_outside()
        for patterns in self.CASES:
            with self.subTest(patterns=patterns):
                listed = git_as_user(*outside, "ls-files", "-o", "-z", *["--exclude=" + p for p in patterns], cwd=self.root)
                kept = [os.fsdecode(n) for n in listed.split(b"\0") if n]
                args = [a for p in patterns for a in ("--exclude", p)]
                self.assertEqual(self.listed(*args, "--all", "-r", "--files", self.counter.path(self.root)),
                                 self.program_paths(self.root, kept))

    def test_with_gitignore_a_take_back_keeps_what_the_ignore_files_pass_over(self):
        self.make_files()
        git_as_user("init", "-q", self.root, cwd=self.root)
        with open(os.path.join(self.root, ".gitignore"), "wb") as f:
            f.write(b"*.tmp\n[b-d].c\n")
        for patterns in [["!x.tmp"], ["!*.tmp", "y.*"], ["!c.c"]]:
            with self.subTest(patterns=patterns):
                listed = git_as_user("ls-files", "-o", "-z", "--exclude-standard",
                                     *["--exclude=" + p for p in patterns], cwd=self.root)
                kept = [os.fsdecode(n) for n in listed.split(b"\0") if n]
                self.assertNotIn("b.c", kept)
                args = [a for p in patterns for a in ("--exclude", p)]
                self.assertEqual(self.listed("--gitignore", *args, "--all", "-r", "--files", self.counter.path(self.root)),
                                 self.program_paths(self.root, kept))

    def test_a_take_back_with_nothing_before_it_is_a_usage_mistake(self):
        self.make_files()
        folder = self.counter.path(self.root)
        for args in [["--exclude", "!b.c"], ["--exclude", "!a/b.c", "--exclude", "a/"], ["--exclude", "!"]]:
            with self.subTest(args=args):
                code, out, err = self.counter.run(*args, "--all", "-r", folder)
                self.assertEqual((code, out), (2, b""), err)
                self.assertRegex(err, rb"^quarvel-count: --exclude [^\n]+\n" + re.escape(TRY_HELP) + rb"$")

    def make_files(self):
        for name in self.FILES:
            self.make(name, b"x\n")


if __name__ == "__main__":
    main(lambda counter, options: [GitignoreTest, ExcludePathTest, RepositoryTest, ExcludeTakeBackTest])
