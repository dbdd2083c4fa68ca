#!/usr/bin/env python3
"""quarvel-loc and quarvel-count on a tree deeper than a path the system takes in one call: the
native programs, or the Windows programs under Wine."""

import os
import resource
import subprocess

from harness import Counter, main, total_line
from loc_test import JOBS_CHOICES, LocTree, text_table


class DepthTree(LocTree):
    """A chain of one-letter folders whose path is far longer than one system call takes natively
    (PATH_MAX), and past the dialog's 260 characters under Wine: at its bottom a file, a hard link
    to it and a link to it; part-way a link to a folder beside the chain."""

    DEPTH_NATIVE = 5000
    DEPTH_WINE = 200  # Wine reaches its files by their POSIX paths, which stop at PATH_MAX

    def setUp(self):
        super().setUp()
        self.make("side/s.c", b"int y;\nint z;\n")
        depth = self.DEPTH_WINE if self.loc.wine else self.DEPTH_NATIVE
        # Made and removed through each folder's handle: no call names the whole path.
        folder = os.open(self.folder("chain"), os.O_RDONLY)
        self.addCleanup(subprocess.run, ["rm", "-rf", os.path.join(self.root, "chain")], check=True)
        for level in range(depth):
            if level == depth // 2:
                os.symlink(os.path.join(self.root, "side"), "side-link", dir_fd=folder)
            os.mkdir("d", dir_fd=folder)
            below = os.open("d", os.O_RDONLY, dir_fd=folder)
            os.close(folder)
            folder = below
        with open(os.open("f.c", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=folder), "wb") as f:
            f.write(b"int x;\n")
        os.link("f.c", "hard.c", src_dir_fd=folder, dst_dir_fd=folder)
        os.symlink("f.c", "link.c", dir_fd=folder)
        # git reads no ignore file that is a link.
        with open(os.open("rules", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=folder), "wb") as f:
            f.write(b"hard.c\n")
        os.symlink("rules", ".gitignore", dir_fd=folder)
        os.close(folder)


class DepthTest(DepthTree):
    def test_both_programs_count_the_whole_chain_with_every_jobs(self):
        # quarvel-loc counts each file once: f.c and s.c; quarvel-count every name of them.
        top = self.loc.path(self.root)
        for jobs in JOBS_CHOICES:
            with self.subTest(jobs=jobs):
                self.assertEqual(text_table(self.loc_ok(*jobs, top))[1], (2, 3, 3, 0, 0))
                self.assertEqual(self.count.run(*jobs, "--ext", "c", "-r", top), (0, total_line(3 * 2 + 2 * 3), b""))



class DepthNativeTest(DepthTree):
    """Natively only: Windows has no limit on open files to lower, and under Wine a link to a file
    is a plain file."""

    def test_an_ignore_file_that_is_a_link_is_not_read_at_any_depth(self):
        self.assertEqual(self.count.run("--gitignore", "--ext", "c", "-r", self.root), (0, total_line(3 * 2 + 2 * 3), b""))

    def test_a_few_handles_are_enough_for_any_depth(self):
        for handles in [8]:
            for jobs in [["-j", "1"], []]:
                limits = {resource.RLIMIT_NOFILE: handles}
                with self.subTest(handles=handles, jobs=jobs):
                    code, out, _ = self.loc.run(*jobs, self.root, limits=limits)
                    self.assertEqual((code, text_table(out.decode())[1]), (0, (2, 3, 3, 0, 0)))
                    code, out, _ = self.count.run(*jobs, "--ext", "c", "-r", self.root, limits=limits)
                    self.assertEqual((code, out), (0, total_line(3 * 2 + 2 * 3)))


def choose_cases(counter, options):
    """quarvel-loc is --exe; quarvel-count --count-exe, run the same way."""
    LocTree.loc = counter
    LocTree.count = Counter(os.path.abspath(options.count_exe), counter.command[0] if counter.wine else None)
    return [DepthTest] + ([] if counter.wine else [DepthNativeTest])


if __name__ == "__main__":
    def add_options(parser):
        parser.add_argument("--count-exe", required=True, help="quarvel-count")

    main(choose_cases, add_options)
