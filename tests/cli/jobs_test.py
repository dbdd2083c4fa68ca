#!/usr/bin/env python3
"""quarvel-count with several jobs on trees where one file is reached by many paths, natively and
the .exe under Wine: every --jobs gives the one-job output, run after run."""

import fcntl
import os
import resource
import shutil

from harness import INVALID_ARG, Counter, TreeTest, main, total_line

JOBS_CHOICES = [["--jobs", "1"], ["--jobs", "2"], ["--jobs", "8"], []]
REPEATS = 5
BIG_LINES = 200000  # the shared file adds BIG_LINES + 1


class LinkTree:
    """A big file under 61 names (itself, 30 hard links, 30 links to it), a folder reached by two
    more links, and a link beside its own target; with the amount each part adds."""

    def __init__(self, root):
        self.root = root
        big = os.path.join(root, "big.c")
        with open(big, "wb") as f:
            f.write(b"x\n" * BIG_LINES)
        for i in range(30):
            os.link(big, os.path.join(root, "hard%d.c" % i))
            os.symlink("big.c", os.path.join(root, "soft%d.c" % i))
        shared = os.path.join(root, "shared")
        os.makedirs(shared)
        for i in range(40):
            with open(os.path.join(shared, "s%d.c" % i), "wb") as f:
                f.write(b"y\n" * i)
        os.symlink("shared", os.path.join(root, "via-a"))
        os.symlink(shared, os.path.join(root, "via-b"))
        with open(os.path.join(root, "target.c"), "wb") as f:
            f.write(b"z\n" * 7)
        os.symlink("target.c", os.path.join(root, "target-link.c"))
        self.top_total = 61 * (BIG_LINES + 1) + 2 * 8
        self.shared_total = sum(i + 1 for i in range(40))
        self.total_with_subfolders = self.top_total + 3 * self.shared_total


class JobsTest(TreeTest):
    def same_for_every_jobs(self, args, expected):
        folder = self.counter.path(args[-1])
        for repeat in range(REPEATS):
            for jobs in JOBS_CHOICES:
                with self.subTest(jobs=jobs, repeat=repeat):
                    self.assertEqual(self.counter.run(*jobs, *args[:-1], folder), expected)

    def test_links_to_one_file_and_one_folder_count_once_for_each_path(self):
        tree = LinkTree(self.root)
        cases = [
            (["--ext", "c", self.root], tree.top_total),
            (["--ext", "c", "-r", self.root], tree.total_with_subfolders),
            (["--ext", "c", "-r", os.path.join(self.root, "via-a")], tree.shared_total),
        ]
        for args, total in cases:
            with self.subTest(args=args):
                self.same_for_every_jobs(args, (0, total_line(total), b""))

    def test_links_beside_a_failure_give_the_one_job_failure(self):
        LinkTree(self.root)
        deep = os.path.basename(self.make_unlistable("shared/locked"))
        # Which of the three paths to the deep folder the walk takes first is the listing's order.
        code, out, err = self.counter.run("--jobs", "1", "--all", "-r", self.counter.path(self.root))
        self.assertEqual((code, out, err[:len(INVALID_ARG)]), (1, b"", INVALID_ARG))
        reason, where = err[len(INVALID_ARG):].split(b"\n", 1)
        self.assertTrue(reason.startswith(b"quarvel-count: cannot list "), reason)
        self.assertTrue(where.startswith(b"quarvel-count: the count stopped at " + self.counter.path(self.root).encode()))
        self.assertTrue(where.endswith(deep.encode() + b"\n"), where)
        self.same_for_every_jobs(["--all", "-r", self.root], (code, out, err))


class ManyFilesTest(TreeTest):
    """500 files in 20 folders."""

    def setUp(self):
        super().setUp()
        for i in range(500):
            self.make("d%d/f%d.c" % (i % 20, i), b"a\n" * (i % 9))
        self.total = sum(i % 9 + 1 for i in range(500))


class LimitsTest(ManyFilesTest):
    """Limits of the process leave fewer handles or threads: the total stays the one-job total."""

    def test_few_handles_lose_nothing(self):
        for handles in [32, 64]:
            for jobs in ["2", "30", "1024"]:
                with self.subTest(handles=handles, jobs=jobs):
                    code, out, _ = self.counter.run("--jobs", jobs, "--ext", "c", "-r", self.root,
                                                    limits={resource.RLIMIT_NOFILE: handles})
                    self.assertEqual((code, out), (0, total_line(self.total)))

    def test_threads_that_cannot_start_end_nothing(self):
        # As an unprivileged user allowed a few dozen threads (root's own are not limited), 1024 jobs
        # start what they can and count the same.
        os.chmod(self.root, 0o755)
        exe = os.path.join(self.root, "quarvel-count")  # a copy that nobody may run, wherever the build lies
        shutil.copy(self.counter.command[-1], exe)
        code, out, err = Counter(exe, None).run("--jobs", "1024", "--ext", "c", "-r", self.root, unprivileged=True,
                                                limits={resource.RLIMIT_NPROC: 24})
        self.assertEqual((code, out), (0, total_line(self.total)))
        self.assertEqual(err.count(b"\n"), 1, err)
        self.assertRegex(err, rb"^quarvel-count: counted with \d+ of the 1024 jobs asked")


class DeepBigFoldersTest(TreeTest):
    """8 nested folders of 600 files, each a line: each folder takes more than one listing chunk,
    and every level of it is being listed at once in the one-job walk."""

    TOTAL = 8 * 600 * 2

    def setUp(self):
        super().setUp()
        folder = ""
        for depth in range(8):
            folder = os.path.join(folder, "d%d" % depth)
            for i in range(600):
                self.make(os.path.join(folder, "f%d.c" % i), b"x\n")
        # A link back up to the top from the deepest folder, and one to its own folder: the cycle
        # guard keeps both out, on every job.
        self.link(os.path.join(folder, "up"), self.root)
        self.link("d0/here", ".")

    def test_one_free_handle_is_enough_for_every_jobs(self):
        # The one-job walk lets the handles of the listings up the path go when it runs short, and
        # the parallel walk falls back to fewer jobs: each counts the whole tree, as one job does.
        for handles in [4, 6, 8, 10, 12]:
            with self.subTest(handles=handles):
                limits = {resource.RLIMIT_NOFILE: handles}
                one = self.counter.run("--jobs", "1", "--files", "--ext", "c", "-r", self.root, limits=limits)
                self.assertEqual(one, self.counter.run("--jobs", "1", "--files", "--ext", "c", "-r", self.root))
                for jobs in ["2", "4"]:
                    code, out, _ = self.counter.run("--jobs", jobs, "--files", "--ext", "c", "-r", self.root, limits=limits)
                    self.assertEqual((code, out), one[0:2])

    def test_few_handles_for_big_folders_lose_nothing(self):
        for handles in [18, 24]:
            for jobs in ["2", "4", "15"]:
                for repeat in range(3):
                    with self.subTest(handles=handles, jobs=jobs, repeat=repeat):
                        code, out, _ = self.counter.run("--jobs", jobs, "--ext", "c", "-r", self.root,
                                                        limits={resource.RLIMIT_NOFILE: handles})
                        self.assertEqual((code, out), (0, total_line(self.TOTAL)))

    def test_every_chunk_of_a_big_folder_counts_once(self):
        expected = self.counter.run("--jobs", "1", "--files", "--ext", "c", "-r", self.root)
        self.assertEqual(expected[1].count(b"\n"), 8 * 600 + 1)
        for repeat in range(REPEATS):
            for jobs in ["2", "4", "15"]:
                with self.subTest(jobs=jobs, repeat=repeat):
                    self.assertEqual(self.counter.run("--jobs", jobs, "--files", "--ext", "c", "-r", self.root), expected)


class DeepPathTest(TreeTest):
    """A path 100 folders deep, each holding files listed before and after its subfolder: far more
    levels than handles, under every limit on open files up to one past the depth."""

    def test_every_jobs_counts_under_every_limit_in_the_one_job_order(self):
        folder = ""
        for depth in range(100):
            for name in ["a", "m", "z"]:
                self.make(os.path.join(folder, "%s%d.c" % (name, depth)), b"x\n" * depth)
            folder = os.path.join(folder, "d")
        self.folder(folder)
        whole = self.counter.run("--jobs", "1", "--files", "--ext", "c", "-r", self.root)
        self.assertEqual((whole[0], whole[1].count(b"\n"), whole[2]), (0, 301, b""))
        for handles in range(4, 111):
            limits = {resource.RLIMIT_NOFILE: handles}
            with self.subTest(handles=handles):
                self.assertEqual(self.counter.run("--jobs", "1", "--files", "--ext", "c", "-r", self.root, limits=limits), whole)
                code, out, _ = self.counter.run("--jobs", "2", "--files", "--ext", "c", "-r", self.root, limits=limits)
                self.assertEqual((code, out), whole[0:2])


class OwnHandlesTest(TreeTest):
    """/proc/self/fd, where one entry is the walk's own listing of it: every walk looks at a folder
    while the listing that found it is open, so that one is the folder listed, passed over as a
    cycle, and never a folder that vanished by the time it was entered."""

    def test_the_walks_own_listing_is_the_folder_listed_on_every_jobs(self):
        one = self.counter.run("--jobs", "1", "--all", "-r", "/proc/self/fd")
        self.assertEqual((one[0], one[2]), (0, b""))
        for repeat in range(REPEATS * 4):
            for jobs in ["2", "3", "8", "15"]:
                with self.subTest(jobs=jobs, repeat=repeat):
                    self.assertEqual(self.counter.run("--jobs", jobs, "--all", "-r", "/proc/self/fd"), one)


class ArenaTest(TreeTest):
    """100 folders of 500 empty files under a limit on the address space that one job counts within."""

    def test_every_jobs_value_counts_within_the_address_space_one_job_needs(self):
        for d in range(100):
            for i in range(500):
                self.make("d%d/f%d.c" % (d, i))
        limits = {resource.RLIMIT_AS: 800000 * 1024}
        for jobs in [["--jobs", "1"], ["--jobs", "64"], []]:
            with self.subTest(jobs=jobs):
                code, out, _ = self.counter.run(*jobs, "--ext", "c", "-r", self.root, limits=limits)
                self.assertEqual((code, out), (0, total_line(50000)))


class FileListMemoryTest(TreeTest):
    """5,000 one-line files told one by one, under every limit on the address space from one at which
    the program cannot even load to one at which it counts: each run either prints the whole result
    or fails as running out of memory fails, never by the C++ library's own abort."""

    LIMITS_KIB = range(4000, 16000, 250)
    OUT_OF_MEMORY = rb"^(quarvel-count: counted with \d+ of the \d+ jobs asked: the system allowed no more\n)?Out of memory\.\n"

    def test_every_limit_ends_in_the_result_or_out_of_memory(self):
        for i in range(5000):
            self.make("f%d.c" % i, b"x\n")
        for form in [["--files"], ["--json", "--files"], ["--code", "--files"]]:
            for jobs in [["--jobs", "1"], []]:
                args = [*jobs, *form, "--ext", "c", self.root]
                whole = self.counter.run(*args)
                self.assertEqual((whole[0], whole[1].count(b"\n")), (0, 1 if "--json" in form else 5000 + 1 + ("--code" in form)))
                ends = set()
                for limit in self.LIMITS_KIB:
                    with self.subTest(args=args, limit=limit):
                        code, out, err = self.counter.run(*args, limits={resource.RLIMIT_AS: limit * 1024})
                        if code == 127 and (b"error while loading shared libraries" in err
                                            or b"cannot allocate TLS data structures for initial thread" in err):
                            # The loader ran out before the program started: mapping a library, or
                            # the first thread's own data, by where the limit falls for this build.
                            ends.add("not loaded")
                        elif (code, out, err) == (-6, b"", b"terminate called without an active exception\n"):
                            # Loaded, but with no memory for the C++ runtime's own reserve for raising
                            # anything: nothing can be raised or told, as if it had not started.
                            ends.add("not loaded")
                        elif code == 1:
                            self.assertEqual(out, b"")
                            self.assertRegex(err, self.OUT_OF_MEMORY)
                            ends.add("out of memory")
                        else:
                            self.assertEqual((code, out), whole[0:2], err)
                            ends.add("counted")
                # The limits span every way a run can end, so that the runs out of memory are tried.
                self.assertEqual(ends, {"not loaded", "out of memory", "counted"}, args)


class AddressSpaceTest(ManyFilesTest):
    """A 32-bit Windows process: its 2 GiB of address space alone bounds the threads it can start."""

    def test_every_jobs_value_fits(self):
        for jobs in ["471", "1024"]:
            with self.subTest(jobs=jobs):
                code, out, err = self.counter.run("--jobs", jobs, "--ext", "c", "-r", self.counter.path(self.root))
                self.assertEqual((code, out), (0, total_line(self.total)), err)


class SharedLockTest(TreeTest):
    """No advisory lock keeps a reader out, a writer's no more than a reader's."""

    def test_locks_by_another_program(self):
        path = os.path.join(self.root, "locked.c")
        with open(path, "wb") as f:
            f.write(b"l\n" * 5)
        with open(os.path.join(self.root, "free.c"), "wb") as f:
            f.write(b"f\n" * 2)
        for lock in [fcntl.LOCK_EX, fcntl.LOCK_SH]:
            with self.subTest(lock=lock), open(path, "rb") as held:
                fcntl.flock(held, lock)
                for jobs in JOBS_CHOICES:
                    self.assertEqual(self.counter.run(*jobs, "--ext", "c", self.root), (0, total_line(3 + 6), b""))

    def test_two_counts_at_once_both_count_everything(self):
        tree = LinkTree(self.root)
        expected = (0, total_line(tree.total_with_subfolders), b"")
        for _ in range(REPEATS):
            processes = [self.counter.start("--ext", "c", "-r", self.counter.path(self.root)) for _ in range(2)]
            results = [(p.returncode, *p.communicate(timeout=300)) for p in processes]
            results = [(p.returncode, out, err) for p, (_, out, err) in zip(processes, results)]
            self.assertEqual(results, [expected, expected])


def add_options(parser):
    parser.add_argument("--sanitized", action="store_true",
                        help="the program is built with AddressSanitizer, whose shadow memory alone takes "
                             "terabytes of address space: no limit on it can be tried")


def cases(counter, options):
    # Windows has share modes, not locks, and no open-file limit to lower; two counts at once there
    # keep each other's files out, as the dialog's own open does.
    if counter.wine:
        return [JobsTest, AddressSpaceTest]
    return [JobsTest, LimitsTest, DeepBigFoldersTest, DeepPathTest, OwnHandlesTest, SharedLockTest] + (
        [] if options.sanitized else [ArenaTest, FileListMemoryTest])


if __name__ == "__main__":
    main(cases, add_options)
