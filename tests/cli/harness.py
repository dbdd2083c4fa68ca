"""What the command-line tests share: quarvel-count run as the tests run it (the native program, or
the Windows program under Wine), fresh folder trees to run it on, and the command line of a test
script."""

import argparse
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest
import unittest.mock

INVALID_ARG = b"An invalid argument was encountered.\n"
TRY_HELP = b"Try 'quarvel-count --help' for more information.\n"
WINE_VOLUME_NOTE = re.compile(rb"wine: Read access denied for device [^\n]*(\n|$)")
NOBODY = 65534


def total_line(total):
    return b"Total Line Count : %d\n" % total


class Counter:
    """Runs the program under test and turns folders into the paths it understands."""

    def __init__(self, exe, wine_run, as_nobody=False):
        self.command = [wine_run, exe] if wine_run else [exe]
        self.wine = bool(wine_run)
        self.as_nobody = as_nobody  # every run is unprivileged

    def copy_for_nobody(self, folder):
        """The native program copied into folder, which nobody may enter, wherever the build lies;
        it always runs as nobody."""
        exe = os.path.join(folder, os.path.basename(self.command[-1]))
        shutil.copy(self.command[-1], exe)
        return Counter(exe, None, as_nobody=True)

    def awkward_names(self):
        """Folder names that JSON must escape; POSIX names may be any bytes, Windows names not."""
        names = ["\u00fcber \U0001F600 'x'".encode()]
        if not self.wine:
            names += [b'quote " back \\ tab \t', b"bad \xff\xfe utf-8"]
        return names

    def path(self, posix_path):
        # Wine's drive Z: is the POSIX root.
        return "Z:" + posix_path.replace("/", "\\") if self.wine else posix_path

    def start(self, *args, cwd=None, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, limits=None,
              unprivileged=False):
        """The program, started; limits: resource limits of its process; unprivileged: run as
        nobody where the tests run as root."""

        unprivileged = unprivileged or self.as_nobody

        def restrict():
            if unprivileged and os.geteuid() == 0:
                os.setgroups([])
                os.setgid(NOBODY)
                os.setuid(NOBODY)
            for kind, value in (limits or {}).items():
                resource.setrlimit(kind, (value, value))

        return subprocess.Popen(self.command + list(args), stdin=stdin, cwd=cwd, stdout=stdout,
                                stderr=subprocess.PIPE, preexec_fn=restrict if limits or unprivileged else None)

    def run(self, *args, cwd=None, stdin=None, stdout=subprocess.PIPE, limits=None, unprivileged=False):
        """Exit status, stdout and the program's own stderr of one run; stdin: the bytes it reads
        there, if any."""
        process = self.start(*args, cwd=cwd, stdin=subprocess.DEVNULL if stdin is None else subprocess.PIPE,
                             stdout=stdout, limits=limits, unprivileged=unprivileged)
        out, err = process.communicate(stdin, timeout=300)
        return process.returncode, out or b"", self.program_errors(err)

    def run_with_stdout_closed(self, *args):
        done = subprocess.run(["sh", "-c", 'exec "$@" >&-', "sh"] + self.command + list(args),
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
        return done.returncode, done.stdout, self.program_errors(done.stderr)

    def program_errors(self, err):
        # Wine tells on stderr, at every volume query of a drive that maps a POSIX folder, that it
        # cannot read the volume's serial number; Windows itself prints nothing.
        return WINE_VOLUME_NOTE.sub(b"", err) if self.wine else err


class TreeTest(unittest.TestCase):
    """A test on a fresh folder of its own, self.root, removed at its end."""

    counter = None

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="quarvel-cli-")
        self.addCleanup(shutil.rmtree, self.root)
        # The programs' lasting caches go to a folder of the test's own, never the user's home.
        self.cache = tempfile.mkdtemp(prefix="quarvel-cache-")
        self.addCleanup(shutil.rmtree, self.cache)
        environment = unittest.mock.patch.dict(os.environ, {"XDG_CACHE_HOME": self.cache})
        environment.start()
        self.addCleanup(environment.stop)

    def make(self, relative, content=b""):
        """A file of the tree with that content, and the folders above it."""
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
        return path

    def folder(self, relative=""):
        path = os.path.join(self.root, relative) if relative else self.root
        os.makedirs(path, exist_ok=True)
        return path

    def make_unlistable(self, relative):
        """A folder that a walk finds but cannot list, below folders that can be listed. Under Wine
        its name ends in a dot, which Windows' paths drop; natively nobody may read it, and the
        test's runs go as nobody from here on (root lists any folder)."""
        if self.counter.wine:
            return self.folder(relative + ".")
        path = self.folder(relative)
        programs = tempfile.mkdtemp(prefix="quarvel-exe-")
        self.addCleanup(shutil.rmtree, programs)
        for folder in (programs, self.root):
            os.chmod(folder, 0o755)
        os.chmod(path, 0)
        self.counter = self.counter.copy_for_nobody(programs)
        return path

    def link(self, relative, target):
        path = os.path.join(self.root, relative)
        os.symlink(target, path)
        return path

    def hard_link(self, relative, existing):
        os.link(os.path.join(self.root, existing), os.path.join(self.root, relative))


def main(choose_cases, add_options=None):
    """Runs a test script: --exe names the program, --wine the Wine launcher to run it through;
    choose_cases(counter, options) gives the test classes that apply; names on the command line
    (a class, or class.test) run only those."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--wine", help="run the program through this Wine launcher")
    if add_options:
        add_options(parser)
    parser.add_argument("--shard", default="1/1", help="K/N: only every Nth test, from the Kth, so that a "
                        "long script runs as N tests side by side, each well inside its time limit")
    parser.add_argument("names", nargs="*", help="only these tests: CLASS or CLASS.TEST")
    options = parser.parse_args()
    TreeTest.counter = Counter(os.path.abspath(options.exe), options.wine and os.path.abspath(options.wine))
    shard, shards = (int(part) for part in options.shard.split("/"))
    chosen = []
    for case in choose_cases(TreeTest.counter, options):
        for test in unittest.defaultTestLoader.loadTestsFromTestCase(case):
            name = test.id().split(".", 1)[1]
            if not options.names or any(name == n or name.startswith(n + ".") for n in options.names):
                chosen.append(test)
    suite = unittest.TestSuite(chosen[shard - 1::shards])
    if suite.countTestCases() == 0:
        sys.exit("no test chosen: a run of none would pass whatever the program does")
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
