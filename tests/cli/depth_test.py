#!/usr/bin/env python3
"""quarvel-loc and quarvel-count on trees deeper than a path the system takes in one call: the
native programs, or the Windows programs under Wine."""

import errno
import os
import resource
import subprocess

from harness import Counter, main, total_line
from loc_test import JOBS_CHOICES, LocTree, text_table

# f.c, and s.c beside the chain: quarvel-loc counts each file once; quarvel-count every name of
# them (f.c, its hard link and its link; s.c by its path and through the link to its folder).
LOC_TOTAL = (2, 3, 3, 0, 0)
COUNT_TOTAL = 3 * 2 + 2 * 3


# A chain of folders named "d" whose every folder holds RULED_FILES (one line each) and a .gitignore
# of RULES, the top's with TOP_RULES before and the bottom's with BOTTOM_RULES after: a name's
# pattern holds at any depth, one anchored to its folder there only, one of two parts a folder
# down only, "**" at every depth but the top's own, and the deepest file's word decides.
RULED_FILES = ["a.c", "b.gen.c", "s.c", "own.c", "child.c"]
RULES = b"/own.c\nd/child.c\n"
TOP_RULES = b"*.gen.c\n**/d/s.c\n"
BOTTOM_RULES = b"!b.gen.c\n"


def kept_in_ruled_chain(depth):
    """What git keeps of a ruled chain depth folders below its top, as paths from the top."""
    below = ["d/" * level for level in range(depth + 1)]
    return {"a.c", "s.c", "child.c"} | {folder + "a.c" for folder in below} | {below[-1] + "b.gen.c"}


class DepthTree(LocTree):
    """A chain of folders below "chain": at its bottom a file, a hard link to it, a link to it and
    an ignore file that is a link; half-way a link to a folder beside the chain."""

    def make_chain(self, name, depth):
        self.make("side/s.c", b"int y;\nint z;\n")
        # Made and removed through each folder's handle: no call names the whole path.
        folder = os.open(self.folder("chain"), os.O_RDONLY)
        self.addCleanup(subprocess.run, ["rm", "-rf", os.path.join(self.root, "chain")], check=True)
        for level in range(depth):
            if level == depth // 2:
                os.symlink(os.path.join(self.root, "side"), "side-link", dir_fd=folder)
            os.mkdir(name, dir_fd=folder)
            below = os.open(name, os.O_RDONLY, dir_fd=folder)
            os.close(folder)
            folder = below
        for file_name, content in [("f.c", b"int x;\n"), ("rules", b"hard.c\n")]:
            with open(os.open(file_name, os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=folder), "wb") as f:
                f.write(content)
        os.link("f.c", "hard.c", src_dir_fd=folder, dst_dir_fd=folder)
        os.symlink("f.c", "link.c", dir_fd=folder)
        os.symlink("rules", ".gitignore", dir_fd=folder)  # git reads no ignore file that is a link
        os.close(folder)

    def make_ruled_chain(self, depth):
        """A ruled chain at the root, in a repository of its own."""
        subprocess.run(["git", "init", "-q", self.root], check=True)
        folder = os.open(self.root, os.O_RDONLY)
        self.addCleanup(subprocess.run, ["rm", "-rf", os.path.join(self.root, "d")], check=True)
        for level in range(depth + 1):
            rules = (TOP_RULES if level == 0 else b"") + RULES + (BOTTOM_RULES if level == depth else b"")
            for name, content in [(".gitignore", rules)] + [(name, b"int x;\n") for name in RULED_FILES]:
                with open(os.open(name, os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=folder), "wb") as f:
                    f.write(content)
            if level < depth:
                os.mkdir("d", dir_fd=folder)
                below = os.open("d", os.O_RDONLY, dir_fd=folder)
                os.close(folder)
                folder = below
        os.close(folder)

    def make_deep_chain(self):
        # Under Wine past the dialog's 260 characters: Wine reaches its files by their POSIX paths,
        # which stop at PATH_MAX.
        self.make_chain("d", 200 if self.loc.wine else 5000)


class DepthTest(DepthTree):
    def test_both_programs_count_the_whole_chain_with_every_jobs(self):
        self.make_deep_chain()
        top = self.loc.path(self.root)
        for jobs in [JOBS_CHOICES[0], JOBS_CHOICES[-2], JOBS_CHOICES[-1]]:
            with self.subTest(jobs=jobs):
                self.assertEqual(text_table(self.loc_ok(*jobs, "--no-ignore", top))[1], LOC_TOTAL)
                self.assertEqual(self.count.run(*jobs, "--ext", "c", "-r", top), (0, total_line(COUNT_TOTAL), b""))


    def test_the_ignore_rules_hold_at_every_depth_of_a_deep_chain(self):
        # Paths past PATH_MAX natively: "d/" 2,500 times.
        depth = 200 if self.loc.wine else 2500
        self.make_ruled_chain(depth)
        kept = len(kept_in_ruled_chain(depth))
        ignored = len(RULED_FILES) * (depth + 1) - kept
        summary = b"quarvel-loc: %d ignored, %d hidden passed over (--verbose names them)\n" % (ignored, depth + 1)
        top = self.loc.path(self.root)
        for jobs in [JOBS_CHOICES[0], JOBS_CHOICES[-2], JOBS_CHOICES[-1]]:
            with self.subTest(jobs=jobs):
                code, out, err = self.loc.run(*jobs, top)
                self.assertEqual((code, text_table(out.decode())[1], err), (0, (kept, kept, kept, 0, 0), summary))
                self.assertEqual(self.count.run(*jobs, "--gitignore", "--ext", "c", "-r", top),
                                 (0, total_line(2 * kept), b""))


class DepthNativeTest(DepthTree):
    """Natively only: Windows has no limit on open files to lower, and under Wine a link to a file
    is a plain file."""

    def test_a_few_handles_are_enough_for_any_depth(self):
        self.make_deep_chain()
        limits = {resource.RLIMIT_NOFILE: 8}
        for jobs in [JOBS_CHOICES[0], JOBS_CHOICES[-1]]:
            with self.subTest(jobs=jobs):
                code, out, _ = self.loc.run(*jobs, "--no-ignore", self.root, limits=limits)
                self.assertEqual((code, text_table(out.decode())[1]), (0, LOC_TOTAL))
                code, out, _ = self.count.run(*jobs, "--ext", "c", "-r", self.root, limits=limits)
                self.assertEqual((code, out), (0, total_line(COUNT_TOTAL)))

    def test_git_keeps_what_the_deep_chain_expects_of_a_ruled_chain(self):
        self.make_ruled_chain(6)
        listed = subprocess.run(["git", "ls-files", "-o", "--exclude-standard", "-z"], cwd=self.root,
                                stdout=subprocess.PIPE, check=True).stdout
        self.assertEqual({os.fsdecode(name) for name in listed.split(b"\0") if name.endswith(b".c")}, kept_in_ruled_chain(6))
        code, out, _ = self.count.run("--gitignore", "--ext", "c", "-r", "--files", self.root)
        counted = {os.path.relpath(line.split(b"\t", 1)[1].decode(), self.root) for line in out.splitlines()[:-1]}
        self.assertEqual((code, counted), (0, kept_in_ruled_chain(6)))

    def test_an_ignore_file_that_is_a_link_is_not_read_past_one_call(self):
        self.make_chain("n" * 250, 20)
        for jobs in [JOBS_CHOICES[0], JOBS_CHOICES[-1]]:
            with self.subTest(jobs=jobs):
                self.assertEqual(self.count.run(*jobs, "--gitignore", "--ext", "c", "-r", self.root),
                                 (0, total_line(COUNT_TOTAL), b""))


class DepthMemoryTest(DepthTree):
    """Natively and without sanitizers, whose shadow memory no such limit leaves room for: the
    one-thread walk holds each folder's own part of a deep path, not the whole path again for each
    folder (5,000 deep, that took over 256 MiB)."""

    LIMITS = {resource.RLIMIT_AS: 64 * 1024 * 1024}

    def test_a_deep_chain_counts_in_little_memory(self):
        self.make_deep_chain()
        code, out, err = self.loc.run("-j", "1", "--no-ignore", self.root, limits=self.LIMITS)
        self.assertEqual(code, 0, err[-300:])
        self.assertEqual(text_table(out.decode())[1], LOC_TOTAL)
        code, out, err = self.count.run("-j", "1", "--gitignore", "--ext", "c", "-r", self.root, limits=self.LIMITS)
        self.assertEqual((code, out), (0, total_line(COUNT_TOTAL)), err[-300:])


# Address-space limits from where the programs load to where a deep chain counts on every jobs:
# across them memory runs out in the workers' start, their listings, the merge and the tree's end.
SPACE_LIMITS_MIB = range(16, 76, 3)
OUT_OF_MEMORY = (b"Out of memory.\n", os.strerror(errno.ENOMEM).encode())


class OutOfMemoryTest(DepthTree):
    """Natively and without sanitizers: a parallel count that runs out of memory anywhere ends as the
    programs' other failures do, or counts what it would without a limit; never a signal."""

    def make_wide_tree(self):
        """40 folders of 25 files, each with a hard link, a link to a file and a link to a folder
        beside them."""
        self.make("wide/shared/s.c", b"int s;\n")
        for i in range(40):
            for j in range(25):
                self.make("wide/w%d/f%d.c" % (i, j), b"int a;\n" * (j % 4 + 1))
            self.hard_link("wide/w%d/hard.c" % i, "wide/w%d/f0.c" % i)
            self.link("wide/w%d/link.c" % i, "f1.c")
            self.link("wide/w%d/shared" % i, "../shared")

    def assert_counts_or_runs_out(self, counter, args, every_jobs=(["-j", "2"], ["-j", "8"], []),
                                  limits_mib=SPACE_LIMITS_MIB, other_limits=None):
        expected = counter.run("-j", "1", *args)
        self.assertEqual(expected[0], 0, expected[2][-300:])
        for jobs in every_jobs:
            for mib in limits_mib:
                with self.subTest(program=counter.command[-1], jobs=jobs, mib=mib, other_limits=other_limits):
                    limits = {resource.RLIMIT_AS: mib << 20, **(other_limits or {})}
                    code, out, err = counter.run(*jobs, *args, limits=limits)
                    if code == 0:
                        self.assertEqual(out, expected[1])
                    else:
                        self.assertEqual((code, out), (1, b""), err[-300:])
                        self.assertTrue(any(text in err for text in OUT_OF_MEMORY), err[-300:])

    def test_running_out_of_memory_ends_the_count_without_a_signal(self):
        self.make_deep_chain()
        self.make_wide_tree()
        for top in [os.path.join(self.root, "chain"), os.path.join(self.root, "wide")]:
            self.assert_counts_or_runs_out(self.loc, ["--no-ignore", top])
            self.assert_counts_or_runs_out(self.count, ["--ext", "c", "-r", top])

    def test_few_handles_as_memory_runs_out_end_the_count_without_a_signal(self):
        self.make_deep_chain()
        top = os.path.join(self.root, "chain")
        for handles in [6, 10]:
            for counter, args in [(self.loc, ["--no-ignore", top]), (self.count, ["--ext", "c", "-r", top])]:
                self.assert_counts_or_runs_out(counter, args, every_jobs=[[]], limits_mib=SPACE_LIMITS_MIB[::2],
                                               other_limits={resource.RLIMIT_NOFILE: handles})


def choose_cases(counter, options):
    """quarvel-loc is --exe; quarvel-count --count-exe, run the same way."""
    LocTree.loc = counter
    LocTree.count = Counter(os.path.abspath(options.count_exe), counter.command[0] if counter.wine else None)
    native = [] if counter.wine else [DepthNativeTest] + ([] if options.sanitized else [DepthMemoryTest, OutOfMemoryTest])
    return [DepthTest] + native


if __name__ == "__main__":
    def add_options(parser):
        parser.add_argument("--count-exe", required=True, help="quarvel-count")
        parser.add_argument("--sanitized", action="store_true",
                            help="the programs are built with sanitizers: no limit on their memory")

    main(choose_cases, add_options)
