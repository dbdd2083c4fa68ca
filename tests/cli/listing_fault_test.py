"""Both programs on a tree where one folder's listing fails as a damaged file system fails it: a
shim loaded before the C library makes getdents64 fail with EIO for that folder. A failure halfway
through the folder is told as a folder that cannot be listed is, never taken for its end."""

import os
import re
import subprocess
import tempfile

from harness import TreeTest, main

JOBS_CHOICES = [["--jobs", "1"], ["--jobs", "2"], ["--jobs", "8"]]
BIG_FILES = 4000  # of 32-byte entries: four times what one 32 KiB read of the listing takes

# getdents64 fails with EIO for the folder named by QUARVEL_FAIL_LISTING: from its first read when
# QUARVEL_FAIL_FIRST is set, else once the listing has read on from the start.
SHIM = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

ssize_t getdents64(int fd, void* buffer, size_t size) {
  ssize_t (*real)(int, void*, size_t) = (ssize_t (*)(int, void*, size_t))dlsym(RTLD_NEXT, "getdents64");
  const char* failing = getenv("QUARVEL_FAIL_LISTING");
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/thread-self/fd/%d", fd);
  ssize_t length = failing != NULL ? readlink(link, path, sizeof path - 1) : -1;
  if (length > 0) {
    path[length] = 0;
    if (strcmp(path, failing) == 0 && (getenv("QUARVEL_FAIL_FIRST") != NULL || lseek(fd, 0, SEEK_CUR) != 0)) {
      errno = EIO;
      return -1;
    }
  }
  return real(fd, buffer, size);
}
"""

LOC_TOTAL = re.compile(rb"^Total\s+(\d+)\s", re.MULTILINE)
COUNT_TOTAL = re.compile(rb"^Total Line Count : (\d+)$", re.MULTILINE)


class ListingFaultTest(TreeTest):
    """A folder of more entries than one read of its listing takes, beside files, a hard link, a
    link to a file and a linked folder, each file of one line."""

    loc = None
    shim = None

    @classmethod
    def setUpClass(cls):
        folder = tempfile.mkdtemp(prefix="quarvel-shim-")
        cls.addClassCleanup(lambda: subprocess.run(["rm", "-r", folder], check=True))
        source = os.path.join(folder, "shim.c")
        with open(source, "w") as f:
            f.write(SHIM)
        cls.shim = os.path.join(folder, "shim.so")
        subprocess.run(["cc", "-shared", "-fPIC", "-o", cls.shim, source, "-ldl"], check=True)

    def setUp(self):
        super().setUp()
        self.root = os.path.realpath(self.root)  # as the listing's handle names it
        for i in range(BIG_FILES):
            self.make("big/file_%05d.c" % i, b"x;\n")
        self.make("src/a.c", b"a;\n")
        self.make("src/linked/b.c", b"b;\n")
        self.hard_link("src/hard.c", "src/a.c")
        self.link("src/to_file.c", "a.c")
        self.link("src/to_folder", "linked")
        self.big = os.path.join(self.root, "big")

    def run_failing(self, program, *args, first=False):
        environment = dict(os.environ, LD_PRELOAD=self.shim, QUARVEL_FAIL_LISTING=self.big,
                           ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0")
        if first:
            environment["QUARVEL_FAIL_FIRST"] = "1"
        done = subprocess.run(program + list(args) + [self.root], env=environment, capture_output=True, timeout=300)
        return done.returncode, done.stdout, done.stderr

    def programs(self):
        """Each program, with what it is asked; the total its report shows, that of the tree but
        the big folder, and what each file of that folder adds (quarvel-count counts the lines of
        the tree's every path, quarvel-loc each file once); the text it tells before "cannot list"."""
        return [("quarvel-count", self.counter.command + ["-r", "--ext", "c"], COUNT_TOTAL, 10, 2,
                 b"An unknown error occurred while accessing %s.\n" % self.big.encode()),
                ("quarvel-loc", self.loc.command, LOC_TOTAL, 2, 1, b"")]

    def test_a_listing_that_fails_halfway_ends_the_count_and_says_where(self):
        for name, program, _, _, _, first_line in self.programs():
            for jobs in JOBS_CHOICES:
                with self.subTest(program=name, jobs=jobs):
                    told = (first_line + b"%s: cannot list %s: Input/output error\n%s: the count stopped at %s\n"
                            % (name.encode(), self.big.encode(), name.encode(), self.big.encode()))
                    self.assertEqual(self.run_failing(program, *jobs), (1, b"", told))

    def test_with_keep_going_the_rest_is_counted_and_the_status_tells_the_failure(self):
        for name, program, total, rest, each, _ in self.programs():
            whole = rest + BIG_FILES * each
            out = subprocess.run(program + [self.root], capture_output=True, check=True).stdout
            self.assertEqual(int(total.search(out).group(1)), whole)
            for jobs in JOBS_CHOICES:
                with self.subTest(program=name, jobs=jobs):
                    status, out, err = self.run_failing(program, "--keep-going", *jobs)
                    self.assertEqual(status, 1)
                    self.assertIn(b"%s: cannot list %s: Input/output error\n%s: passed over %s\n"
                                  % (name.encode(), self.big.encode(), name.encode(), self.big.encode()), err)
                    # The rest of the tree counts, the folder's entries past the failure cannot.
                    self.assertIn(int(total.search(out).group(1)), range(rest, whole))

    def test_a_listing_that_fails_at_its_first_read_is_a_folder_that_cannot_be_listed(self):
        for name, program, _, _, _, _ in self.programs():
            for jobs in JOBS_CHOICES:
                with self.subTest(program=name, jobs=jobs):
                    # quarvel-count, as the dialog, takes a folder it cannot list for an empty one
                    # unless every name is asked for.
                    every = ["--all"] if name == "quarvel-count" else []
                    status, out, err = self.run_failing(program, *every, *jobs, first=True)
                    self.assertEqual((status, out), (1, b""))
                    self.assertTrue(err.endswith(b"%s: cannot list %s: Input/output error\n%s: the count stopped at %s\n"
                                                 % (name.encode(), self.big.encode(), name.encode(), self.big.encode())),
                                    err)


def choose_cases(counter, options):
    """quarvel-count is --exe, quarvel-loc --loc-exe: both native, as the shim is."""
    ListingFaultTest.loc = type(counter)(os.path.abspath(options.loc_exe), None)
    return [ListingFaultTest]


if __name__ == "__main__":
    main(choose_cases, lambda parser: parser.add_argument("--loc-exe", required=True))
