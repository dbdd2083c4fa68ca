#!/usr/bin/env python3
"""Measures quarvel-count against its floors and its peers; prints the report and, after a whole run,
writes it to docs/performance.md.

Run through bench/run.sh, which installs and builds what this needs. Every command of a section runs
once untimed (the cache is warm from then on), then the section's commands run in turn, round after
round, so that each command and its reference are timed side by side (A B A B ...). In the cold
section the page cache is dropped before every run instead (as root), on a copy of the kernel tree
that nothing else reads, and the device's own rate is measured in each round beside the counts. A time is
reported as minimum, median and maximum over the rounds; a ratio is the median of the per-round
ratios of a command to its reference, with their minimum and maximum. Peak memory is GNU time's
maxrss, the largest over the rounds.
"""

import argparse
import os
import platform
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import textwrap
import time

NOTES_MARK = "<!-- Notes below this line are kept when the script rewrites the file. -->"
SECTIONS = ["cold", "kernel", "code", "loc", "small", "big", "wine", "two", "syscalls", "classify"]
PEAK_LIMIT_KIB = 16e6 / 1024  # 16 MB
CLASSIFY_TARGET_GBPS = 2.0  # the classifier alone, one processor, files in memory


class Corpus:
    """One language's files for the classifier's part: gathered from where this machine keeps them."""

    def __init__(self, folder, language, extensions, roots, kernel=False):
        self.folder, self.language, self.extensions = folder, language, extensions
        self.roots, self.kernel = roots, kernel  # kernel: the roots are under the kernel tree


CLASSIFY_BYTES = 40 << 20  # each corpus takes files in a seeded order until it holds this much
CLASSIFY_FILE_LIMIT = 4 << 20  # larger files are left out, so that none weighs for a whole corpus
CLASSIFY_SEED = 32
CLASSIFY_CORPORA = [
    Corpus("python", "Python", ["py"], ["/usr/lib", "/usr/share"]),
    Corpus("json", "JSON", ["json"], ["/usr/lib", "/usr/share", ""], kernel=True),
    Corpus("shell", "Bourne Shell", ["sh"], ["/usr/lib", "/usr/share", "/usr/include", ""], kernel=True),
    Corpus("perl", "Perl", ["pl", "pm"], ["/usr/lib", "/usr/share"]),
    Corpus("javascript", "JavaScript", ["js"], ["/usr/lib", "/usr/share"]),
    Corpus("go", "Go", ["go"], ["/usr/lib/go-*/*"]),  # src, test, misc: links into /usr/share/go-*
    Corpus("c", "C", ["c"], [""], kernel=True),
    Corpus("headers", "C/C++ Header", ["h"], ["/usr/include", ""], kernel=True),
]


# ---- inputs ---------------------------------------------------------------------------------

def kernel_tree(data):
    """The C sources and headers of Debian's linux-source, links removed so that every counter
    sees the same files once."""
    done = os.path.join(data, ".linux-ready")
    source = sorted(n for n in os.listdir("/usr/src") if n.startswith("linux-source-") and n.endswith(".tar.xz"))[-1]
    folder = os.path.join(data, source[: -len(".tar.xz")])
    if not os.path.exists(done):
        shutil.rmtree(folder, ignore_errors=True)
        print("unpacking", source, file=sys.stderr)
        subprocess.run(["tar", "xJf", os.path.join("/usr/src", source), "-C", data], check=True)
        subprocess.run(["find", folder, "-type", "l", "-delete"], check=True)
        open(done, "w").close()
    return folder


def cold_tree(data):
    """A copy of the kernel tree that only the cold runs read, so that nothing else brings its files
    back into the cache between the drop and the run."""
    kernel = kernel_tree(data)
    folder = os.path.join(data, "cold-kernel")
    done = os.path.join(data, ".cold-kernel-ready")
    if not os.path.exists(done):
        shutil.rmtree(folder, ignore_errors=True)
        print("copying the kernel tree for the cold runs", file=sys.stderr)
        shutil.copytree(kernel, folder, symlinks=True)
        open(done, "w").close()
    return folder


def device_file(data, size):
    """A file of random bytes, at least size long, for the device's own sequential rate."""
    path = os.path.join(data, "device-rate")
    if not os.path.exists(path) or os.path.getsize(path) < size:
        print("writing %d MiB for the device's rate" % (size >> 20), file=sys.stderr)
        with open(path + ".part", "wb") as out:
            for _ in range(size >> 20):
                out.write(os.urandom(1 << 20))
            os.fsync(out.fileno())
        os.replace(path + ".part", path)
    return path


def wine_tree(data):
    """The kernel tree's fs/ and kernel/ folders, copied: small enough for Wine's slow opens."""
    kernel = kernel_tree(data)
    folder = os.path.join(data, "fs-kernel")
    done = os.path.join(data, ".fs-kernel-ready")
    if not os.path.exists(done):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for part in ("fs", "kernel"):
            shutil.copytree(os.path.join(kernel, part), os.path.join(folder, part), symlinks=True)
        open(done, "w").close()
    return folder


def small_tree(data):
    """200,000 small C files in 200 folders of 1,000, 1 to 60 lines each."""
    folder = os.path.join(data, "small")
    done = os.path.join(data, ".small-ready")
    if not os.path.exists(done):
        shutil.rmtree(folder, ignore_errors=True)
        print("making 200,000 small files", file=sys.stderr)
        rng = random.Random(5)
        lines = [b"int f%d(void) { return %d; }\n" % (i, i * 7) for i in range(60)]
        for d in range(200):
            sub = os.path.join(folder, "d%03d" % d)
            os.makedirs(sub)
            for f in range(1000):
                with open(os.path.join(sub, "f%04d.c" % f), "wb") as out:
                    out.write(b"".join(lines[: rng.randint(1, 60)]))
        open(done, "w").close()
    return folder


def big_files(data):
    """Four 1 GiB files: 80-byte lines, 4 KiB lines, nothing but line feeds, and no line break."""
    folder = os.path.join(data, "big")
    done = os.path.join(data, ".big-ready")
    blocks = {
        "lines80.c": (b"x" * 79 + b"\n") * 13108,
        "lines4k.c": (b"y" * 4095 + b"\n") * 256,
        "newlines.c": b"\n" * (1 << 20),
        "oneline.c": b"z" * (1 << 20),
    }
    if not os.path.exists(done):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        print("making four 1 GiB files", file=sys.stderr)
        for name, block in blocks.items():
            block = block[: 1 << 20]
            with open(os.path.join(folder, name), "wb") as out:
                for _ in range(1024):
                    out.write(block)
        open(done, "w").close()
    return folder


def corpus_candidates(corpus, kernel):
    """The regular files of the corpus's roots with its extensions, each once by its real path, sorted.
    A root may be a link; links below it are not followed."""
    import glob
    roots = [os.path.join(kernel, r) if corpus.kernel and not r.startswith("/") else r for r in corpus.roots]
    suffixes = tuple("." + e for e in corpus.extensions)
    found = set()
    for pattern in roots:
        for root in sorted(glob.glob(pattern.rstrip("/"))):
            for folder, _, names in os.walk(root):
                for name in names:
                    path = os.path.realpath(os.path.join(folder, name))
                    if name.endswith(suffixes) and os.path.isfile(path) and \
                            0 < os.path.getsize(path) <= CLASSIFY_FILE_LIMIT:
                        found.add(path)
    return sorted(found)


def classify_fingerprint():
    """What the corpora are made from: a change to it gathers them again."""
    return repr([CLASSIFY_BYTES, CLASSIFY_FILE_LIMIT, CLASSIFY_SEED] + [vars(c) for c in CLASSIFY_CORPORA])


def classify_corpora(data):
    """Each language's corpus, copied into data/classify/<folder>, flat: a seeded choice of its
    candidates up to CLASSIFY_BYTES. Returns the folders, by corpus."""
    base = os.path.join(data, "classify")
    done = os.path.join(data, ".classify-ready")
    folders = {c.folder: os.path.join(base, c.folder) for c in CLASSIFY_CORPORA}
    ready = False
    if os.path.exists(done):
        with open(done) as f:
            ready = f.read() == classify_fingerprint()
    if not ready:
        kernel = kernel_tree(data)
        shutil.rmtree(base, ignore_errors=True)
        for corpus in CLASSIFY_CORPORA:
            print("gathering the %s files for the classifier" % corpus.language, file=sys.stderr)
            candidates = corpus_candidates(corpus, kernel)
            random.Random(CLASSIFY_SEED).shuffle(candidates)
            os.makedirs(folders[corpus.folder])
            total = 0
            for i, path in enumerate(candidates):
                if total >= CLASSIFY_BYTES:
                    break
                extension = path.rsplit(".", 1)[1]
                shutil.copyfile(path, os.path.join(folders[corpus.folder], "%05d.%s" % (i, extension)))
                total += os.path.getsize(path)
        with open(done, "w") as f:
            f.write(classify_fingerprint())
    return folders


# ---- commands and their timing --------------------------------------------------------------

def drop_page_cache():
    """Every clean page of the cache goes, the files' data and the folders' and inodes' blocks."""
    os.sync()
    with open("/proc/sys/vm/drop_caches", "w") as f:
        f.write("3\n")


class Command:
    def __init__(self, name, shell, summary=None, once=False, cold=False):
        # once: timed in the first round alone, for a peer too slow to repeat (cloc); cold: the page
        # cache is dropped before each run
        self.name, self.shell, self.summary, self.once, self.cold = name, shell, summary, once, cold
        self.times, self.peak_kib, self.output, self.stderr_lines = [], 0, "", 0

    def run(self):
        """One run: wall time by the clock, peak memory by GNU time, standard error's lines kept."""
        if self.cold:
            drop_page_cache()
        with tempfile.NamedTemporaryFile() as rss, tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            start = time.perf_counter()
            done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss.name, "sh", "-c", self.shell],
                                  stdout=out, stderr=err)
            elapsed = time.perf_counter() - start
            if done.returncode != 0:
                err.seek(0)
                raise SystemExit("failed (%d): %s\n%s" % (done.returncode, self.shell, err.read(2000).decode()))
            with open(rss.name) as f:
                self.peak_kib = max(self.peak_kib, int(f.read().split()[-1]))
            out.seek(0)
            err.seek(0)
            self.output = out.read().decode("utf-8", "replace")
            self.stderr_lines = max(self.stderr_lines, err.read().count(b"\n"))
        return self.timed(elapsed)

    def timed(self, elapsed):
        return elapsed

    def result(self):
        """What the command found: the total of quarvel-count, the floor's files and line feeds, the
        line feeds wc counted."""
        if self.summary:
            return self.summary(self.output)
        lines = self.output.strip().splitlines()
        return lines[-1].strip() if lines else ""


class DeviceRead(Command):
    """fio reading as many bytes as a count reads, from one file, 1 MiB at a time with O_DIRECT and
    32 in flight: what the device needs for those bytes at its own sequential rate. Its time is fio's
    own, without its start."""

    def __init__(self, path, size):
        Command.__init__(self, "device: fio, 1 MiB O_DIRECT reads, 32 in flight, the same bytes",
                         "fio --name=seq --filename=%s --rw=read --bs=1M --iodepth=32 --direct=1 --ioengine=libaio "
                         "--size=%d --output-format=json" % (q(path), size))
        self.rates = []

    def timed(self, elapsed):
        import json
        read = json.loads(self.output[self.output.index("{"):])["jobs"][0]["read"]
        self.rates.append(read["bw_bytes"] / 1e9)
        return read["io_bytes"] / read["bw_bytes"]

    def result(self):
        return "%.2f GB/s (%.2f–%.2f)" % (statistics.median(self.rates), min(self.rates), max(self.rates))


class ClassifierRun(Command):
    """The benchmark's classifier driver on one corpus: its time is the driver's own, of the
    classification alone, the files already in memory, divided by its passes over them."""

    def __init__(self, name, shell, passes):
        Command.__init__(self, name, shell)
        self.passes = passes

    def timed(self, elapsed):
        return float(self.output.split()[-1]) / self.passes

    def result(self):
        fields = self.output.split()
        return "code %s comment %s blank %s" % (fields[5], fields[7], fields[9])


def corpus_bytes(output):
    return int(output.split()[3])


class Pair:
    def __init__(self, command, reference, target=None):
        self.command, self.reference, self.target = command, reference, target  # target: ratio at most

    def ratios(self):
        return [a / b for a, b in zip(self.command.times, self.reference.times)]


class Section:
    def __init__(self, key, title, label, commands, pairs):
        self.key, self.title, self.label, self.commands, self.pairs = key, title, label, commands, pairs
        self.about = ""

    def measure(self, runs):
        print("==", self.title, file=sys.stderr)
        for command in self.commands:  # untimed: warms the cache, and Wine
            if not command.once and not command.cold:
                command.run()
        for round_ in range(runs):
            for command in self.commands:
                if round_ == 0 or not command.once:
                    command.times.append(command.run())
        for command in self.commands:
            print("  %-44s %7.3f s  %6.1f MiB" % (command.name, statistics.median(command.times),
                                                   command.peak_kib / 1024), file=sys.stderr)


def q(path):
    return "'" + path.replace("'", "'\\''") + "'"


def wine_path(path):
    return "Z:" + path.replace("/", "\\")


class Tools:
    def __init__(self, args):
        self.native, self.floor = q(os.path.abspath(args.native)), q(os.path.abspath(args.floor))
        self.loc = q(os.path.abspath(args.loc))
        self.classify = q(os.path.abspath(args.classify))
        wine_run = "WINEDEBUG=-all %s " % q(os.path.abspath("scripts/wine-run"))
        self.windows = wine_run + q(os.path.abspath(args.windows))
        self.floor_win = wine_run + q(os.path.abspath(args.floor_win))


def wc_line_feeds(output):
    """The sum of wc's per-file lines (each batch of files ends with its own total)."""
    counts = [line.split(None, 1) for line in output.splitlines()]
    return "%d line feeds" % sum(int(c[0]) for c in counts if len(c) == 2 and c[1] != "total")


def cell(text):
    return text.replace("|", "\\|")


def native_section(key, title, label, tools, folder, quarvel_options, floor_options, find_filter, nproc, prefix=""):
    """The floors, quarvel-count and xargs -P wc -l on one input, with nproc threads for the many-thread
    commands; quarvel-count's default takes the processors it may run on, as nproc does."""
    folder_q = q(folder)
    floor1 = Command("floor, 1 thread", "%s%s %s --jobs 1 %s" % (prefix, tools.floor, floor_options, folder_q))
    quarvel1 = Command("quarvel-count --jobs 1", "%s%s --jobs 1 %s %s" % (prefix, tools.native, quarvel_options,
                                                                          folder_q))
    floorn = Command("floor, %d threads" % nproc, "%s%s %s --jobs %d %s" % (prefix, tools.floor, floor_options, nproc,
                                                                           folder_q))
    floor_tables = Command("floor, %d threads, a table of handles each" % nproc, "%s%s %s --jobs %d --own-tables %s" % (
        prefix, tools.floor, floor_options, nproc, folder_q))
    quarveln = Command("quarvel-count (default: %d jobs)" % nproc,
                       "%s%s %s %s" % (prefix, tools.native, quarvel_options, folder_q))
    xargs = Command("find | xargs -P%d -n1000 wc -l" % nproc, "%sfind %s -type f %s -print0 | %sxargs -0 -P%d -n1000 "
                    "wc -l" % (prefix, folder_q, find_filter, prefix, nproc), wc_line_feeds)
    commands = [floor1, quarvel1, floorn, floor_tables, quarveln, xargs]
    pairs = [Pair(quarvel1, floor1, 1.08), Pair(quarveln, floorn), Pair(quarveln, floor_tables, 1.1),
             Pair(quarveln, xargs, 0.5)]
    return Section(key, title, label, commands, pairs)


def cold_section(tools, folder, device, size, nproc):
    """The kernel tree with the page cache dropped before every run: the floors, quarvel-count's
    default and other --jobs values, and the device reading the same bytes at its sequential rate."""
    folder_q = q(folder)
    floor = Command("floor, 64 threads, files read ahead 16 at a time (cold floor)",
                    "%s --ext c,h --jobs 64 --willneed %s" % (tools.floor, folder_q), cold=True)
    floorn = Command("floor, %d threads" % nproc, "%s --ext c,h --jobs %d %s" % (tools.floor, nproc, folder_q),
                     cold=True)
    quarveln = Command("quarvel-count (default: %d jobs)" % nproc, "%s --ext c,h -r %s" % (tools.native, folder_q),
                       cold=True)
    others = [Command("quarvel-count --jobs %d" % jobs, "%s --jobs %d --ext c,h -r %s" % (tools.native, jobs, folder_q),
                      cold=True) for jobs in (1, 32, 64)]
    fio = DeviceRead(device, size)
    commands = [fio, floor, floorn, quarveln] + others
    pairs = [Pair(quarveln, floor, 1.2), Pair(quarveln, fio, 1.3), Pair(floor, fio), Pair(others[1], floor),
             Pair(others[2], floor)]
    return Section("cold", "Kernel tree, cold: the page cache dropped before each run", "Cold kernel tree", commands,
                   pairs)


def cloc_sums(output):
    """cloc's blank, comment and code sums, from its CSV's SUM line."""
    for line in output.splitlines():
        fields = line.split(",")
        if len(fields) >= 5 and fields[1] == "SUM":
            return "blank %s comment %s code %s" % (fields[2], fields[3], fields[4])
    return "no sums"


def code_section(tools, folder, nproc):
    """What --code costs beside the plain count, one job and every processor, with cloc's one process
    beside them (timed once: it takes minutes)."""
    folder_q = q(folder)
    floor1 = Command("floor, 1 thread", "%s --ext c,h --jobs 1 %s" % (tools.floor, folder_q))
    plain1 = Command("quarvel-count --jobs 1", "%s --jobs 1 --ext c,h -r %s" % (tools.native, folder_q))
    code1 = Command("quarvel-count --jobs 1 --code", "%s --jobs 1 --code --ext c,h -r %s" % (tools.native, folder_q))
    plainn = Command("quarvel-count (default: %d jobs)" % nproc, "%s --ext c,h -r %s" % (tools.native, folder_q))
    coden = Command("quarvel-count --code (default: %d jobs)" % nproc,
                    "%s --code --ext c,h -r %s" % (tools.native, folder_q))
    cloc = Command("cloc --skip-uniqueness (one process, one run)",
                   "cloc --skip-uniqueness --quiet --csv --include-lang=C,'C/C++ Header' %s" % folder_q, cloc_sums,
                   once=True)
    commands = [floor1, plain1, code1, plainn, coden, cloc]
    pairs = [Pair(code1, plain1, 2.5), Pair(coden, plainn, 2.0)]
    return Section("code", "Code, comment and blank lines: the kernel tree with --code", "--code", commands, pairs)


def loc_sums(output):
    """quarvel-loc's total row: files, lines, code, comments, blanks."""
    rows = [line.split() for line in output.splitlines() if line.startswith("Total ")]
    return "files %s lines %s code %s comments %s blanks %s" % tuple(rows[-1][1:]) if rows else "no total"


def known_extensions(tools):
    """Every extension the table of languages knows, as --ext takes them."""
    listing = subprocess.run("%s --languages" % tools.native, shell=True, check=True, capture_output=True, text=True)
    # A line a language: its name, then its extensions, its file names and its interpreters, by tabs.
    # A two-part extension (d.ts) ends in one of its own (ts), which --ext takes instead.
    return ",".join(ext for line in listing.stdout.splitlines() for ext in line.split("\t")[1].split()
                    if "." not in ext)


def loc_section(tools, folder, nproc):
    """quarvel-loc beside quarvel-count --code on the same files: every extension of a known language,
    hidden ones too, no ignore files (Debian's linux-source ignores its whole top level in .gitignore).
    quarvel-loc takes the same --ext, since it also finds languages by file name and first line."""
    folder_q = q(folder)
    extensions = known_extensions(tools)
    count1 = Command("quarvel-count --jobs 1 --code", "%s --jobs 1 --code --ext %s -r %s" % (tools.native, extensions,
                                                                                          folder_q))
    loc1 = Command("quarvel-loc --jobs 1", "%s --jobs 1 --no-ignore --hidden --ext %s %s" % (tools.loc, extensions,
                                                                                           folder_q), loc_sums)
    countn = Command("quarvel-count --code (default: %d jobs)" % nproc,
                     "%s --code --ext %s -r %s" % (tools.native, extensions, folder_q))
    locn = Command("quarvel-loc (default: %d jobs)" % nproc,
                   "%s --no-ignore --hidden --ext %s %s" % (tools.loc, extensions, folder_q), loc_sums)
    # As a user runs it: every language it finds, by extension, file name and first line.
    found1 = Command("quarvel-loc --jobs 1, every language found", "%s --jobs 1 %s" % (tools.loc, folder_q), loc_sums)
    foundn = Command("quarvel-loc (default: %d jobs), every language found" % nproc, "%s %s" % (tools.loc, folder_q),
                     loc_sums)
    commands = [count1, loc1, countn, locn, found1, foundn]
    pairs = [Pair(loc1, count1, 1.1), Pair(locn, countn, 1.1), Pair(found1, loc1), Pair(foundn, locn)]
    return Section("loc", "quarvel-loc beside quarvel-count --code: the kernel tree, every known language", "quarvel-loc",
                   commands, pairs)


def loc_checks(section):
    """quarvel-loc's lines + files are quarvel-count's total, and both split the lines alike."""
    checks = []
    counts = [c for c in section.commands if c.name.startswith("quarvel-count")]
    for loc in (c for c in section.commands if c.name.startswith("quarvel-loc") and "every language" not in c.name):
        fields = loc.result().split()
        files, lines, code = int(fields[1]), int(fields[3]), int(fields[5])
        for count in counts:
            split = count.output.splitlines()[-1]
            same = quarvel_total(count) == lines + files and split.startswith("Code : %d " % code)
            checks.append("%s: `%s` lines %d + files %d %s `%s` (%s; %s)" % (
                section.title, loc.name, lines, files, "agree with" if same else "**differ** from", count.name,
                quarvel_total(count), split))
    return checks


def wine_section(tools, folder, nproc):
    path = q(wine_path(folder))
    native = Command("floor, 1 thread (native)", "%s --ext c,h --jobs 1 %s" % (tools.floor, q(folder)))
    floor_win = Command("Windows floor (Wine)", "%s --ext c,h %s" % (tools.floor_win, path))
    exe1 = Command("quarvel-count.exe --jobs 1 (Wine)", "%s --jobs 1 --ext c,h -r %s" % (tools.windows, path))
    exen = Command("quarvel-count.exe (default: %d jobs, Wine)" % nproc, "%s --ext c,h -r %s" % (tools.windows, path))
    commands = [native, floor_win, exe1, exen]
    pairs = [Pair(exe1, floor_win, 1.2), Pair(exen, floor_win), Pair(floor_win, native)]
    return Section("wine", "Wine: the kernel tree's fs/ and kernel/", "Wine, fs/ and kernel/", commands, pairs)


class ClassifySection(Section):
    """Each language's corpus: the classifier alone by the benchmark's driver, and quarvel-count --code
    --jobs 1 end to end over the same folder, both on one processor."""

    def __init__(self, tools, folders, cpu):
        self.corpora = []  # (corpus, the driver's command, quarvel-count's)
        for corpus in CLASSIFY_CORPORA:
            folder = folders[corpus.folder]
            size = sum(e.stat().st_size for e in os.scandir(folder))
            passes = -(-CLASSIFY_BYTES // size)  # a small corpus is classified again, up to CLASSIFY_BYTES
            driver = ClassifierRun("classifier alone: %s" % corpus.language, "taskset -c %d %s %s %s %d" % (
                cpu, tools.classify, q(corpus.language), q(folder), passes), passes)
            count = Command("quarvel-count --code --jobs 1: %s" % corpus.language,
                            "taskset -c %d %s --code --jobs 1 -r --ext %s %s" % (
                                cpu, tools.native, ",".join(corpus.extensions), q(folder)))
            self.corpora.append((corpus, driver, count))
        commands = [c for _, driver, count in self.corpora for c in (driver, count)]
        Section.__init__(self, "classify", "The classifier, language by language, on processor %d" % cpu,
                         "Classifier", commands, [])
        mib = CLASSIFY_BYTES >> 20
        self.about = (
            "Each language's files: this machine's files of its extensions, each at most %d MiB, in a seeded "
            "order (seed %d), taken until they hold %d MiB or run out, copied into `BENCH_DIR/classify`. "
            "\"Classifier\" is `bench/classify.cpp`, built against the engine's library, with the files read "
            "into memory first: the time of a pass of the classifier over them, after one untimed pass (a "
            "corpus smaller than %d MiB is passed over as many times as make %d MiB, and the time divided). "
            "The other columns are `quarvel-count --code --jobs 1` over the folder, from the cache. Both run "
            "under `taskset -c %d`, interleaved; rates are the corpus's bytes over each round's time." % (
                CLASSIFY_FILE_LIMIT >> 20, CLASSIFY_SEED, mib, mib, mib, cpu))

    def rates(self, command, size):
        return [size / t / 1e9 for t in command.times]

    def table(self):
        out = ["", "## " + self.title, "", self.about, "",
               "| Language | Files | MB | Passes | Classifier GB/s min | median | max | quarvel-count --code --jobs 1 "
               "GB/s min | median | max | Target |", "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
        for corpus, driver, count in self.corpora:
            files, size = int(driver.output.split()[1]), corpus_bytes(driver.output)
            row = [corpus.language, "{:,}".format(files), "%.1f" % (size / 1e6), "%d" % driver.passes]
            for command in (driver, count):
                rates = self.rates(command, size)
                row += ["%.2f" % min(rates), "**%.2f**" % statistics.median(rates), "%.2f" % max(rates)]
            out.append("| %s | ≥ %.1f GB/s |" % (" | ".join(cell(r) for r in row), CLASSIFY_TARGET_GBPS))
        return out

    def targets(self):
        rows = []
        for corpus, driver, _ in self.corpora:
            median = statistics.median(self.rates(driver, corpus_bytes(driver.output)))
            rows.append("| %s: %s, the classifier alone ≥ %.1f GB/s | %.2f GB/s | %s |" % (
                self.label, cell(corpus.language), CLASSIFY_TARGET_GBPS, median,
                "met" if median >= CLASSIFY_TARGET_GBPS else "**missed**"))
        return rows

    def checks(self):
        """The driver and quarvel-count split each corpus alike."""
        checks = []
        for corpus, driver, count in self.corpora:
            split = count.output.strip().splitlines()[-1].split()
            same = driver.result() == "code %s comment %s blank %s" % (split[2], split[5], split[8])
            checks.append("%s: %s: the driver's %s %s `%s`" % (self.label, cell(corpus.language), driver.result(),
                                                             "agrees with" if same else "**differs** from",
                                                             " ".join(split)))
        return checks


# ---- system calls ---------------------------------------------------------------------------

def strace_counts(shell):
    """Calls by name of one run under strace -c -f."""
    with tempfile.NamedTemporaryFile() as log:
        subprocess.run("strace -c -f -o %s %s" % (q(log.name), shell), shell=True, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        text = open(log.name).read()
    calls = {}
    for line in text.splitlines():
        fields = line.split()
        if len(fields) in (5, 6) and fields[3].isdigit() and fields[-1] != "total":
            calls[fields[-1]] = int(fields[3])
    return calls


def syscall_table(tools, folder, files):
    print("== system calls", file=sys.stderr)
    counted = [
        ("quarvel-count --jobs 1", strace_counts("%s --jobs 1 --ext c,h -r %s" % (tools.native, q(folder)))),
        ("quarvel-count (default: %d jobs)" % len(os.sched_getaffinity(0)),
         strace_counts("%s --ext c,h -r %s" % (tools.native, q(folder)))),
        ("floor, 1 thread", strace_counts("%s --ext c,h --jobs 1 %s" % (tools.floor, q(folder)))),
    ]
    names = sorted(set().union(*(c for _, c in counted)),
                   key=lambda n: (-max(c.get(n, 0) for _, c in counted), n))
    out = ["", "## System calls per file", "",
           "`strace -c -f` over one run on the kernel tree (%s files); calls of a name divided by the files. "
           "Names that every command makes fewer than 0.01 times a file are summed under \"other\"." %
           "{:,}".format(files), "",
           "| System call | " + " | ".join(name for name, _ in counted) + " |",
           "|---|" + "---:|" * len(counted)]
    other = [0] * len(counted)
    for name in names:
        per_file = [c.get(name, 0) / files for _, c in counted]
        if max(per_file) < 0.01:
            other = [o + c.get(name, 0) for o, (_, c) in zip(other, counted)]
            continue
        out.append("| %s | %s |" % (name, " | ".join("%.2f" % v for v in per_file)))
    out.append("| other | %s |" % " | ".join("%.2f" % (o / files) for o in other))
    out.append("| **all** | %s |" % " | ".join("**%.2f**" % (sum(c.values()) / files) for _, c in counted))
    out.append("| calls in the run | %s |" % " | ".join("{:,}".format(sum(c.values())) for _, c in counted))
    for name, c in counted:
        print("  %-44s %.2f calls a file" % (name, sum(c.values()) / files), file=sys.stderr)
    return out


# ---- checks ---------------------------------------------------------------------------------

def floor_counts(command):
    """files, bytes and line feeds from the floor's line."""
    fields = command.result().split()
    return int(fields[1]), int(fields[3]), int(fields[5])


def floor_counts_of(tools, folder):
    """files, bytes and line feeds of the C files of folder, by one run of the floor."""
    fields = subprocess.run("%s --ext c,h %s" % (tools.floor, q(folder)), shell=True, check=True,
                            capture_output=True, text=True).stdout.split()
    return int(fields[1]), int(fields[3]), int(fields[5])


def quarvel_total(command):
    """The total line, which --code follows with the split."""
    prefix = "Total Line Count : "
    totals = [line for line in command.output.splitlines() if line.startswith(prefix)]
    if not totals:
        raise SystemExit("no total from %s: %r" % (command.name, command.output[:200]))
    return int(totals[-1][len(prefix):])


def unended_files(folder, find_filter):
    """Non-empty files not ending in a line feed: each adds one line more than its line feeds."""
    listing = subprocess.run("find %s -type f %s -print0" % (q(folder), find_filter), shell=True, check=True,
                             capture_output=True).stdout
    count = 0
    for name in filter(None, listing.split(b"\0")):
        with open(name, "rb") as f:
            f.seek(0, os.SEEK_END)
            if f.tell() > 0:
                f.seek(-1, os.SEEK_END)
                count += f.read(1) != b"\n"
    return count


def section_checks(section, folder, find_filter):
    """Every count of the section gives one total, and natively it is line feeds + files + unended files
    (the inputs hold no NUL or 0x1A bytes, which would end a file's count early)."""
    floor = next(c for c in section.commands if c.name.startswith("floor"))
    files, _, line_feeds = floor_counts(floor)
    unended = unended_files(folder, find_filter)
    expected = line_feeds + files + unended
    checks = []
    totals = [(c.name, quarvel_total(c)) for c in section.commands if c.name.startswith("quarvel")]
    for name, total in totals:
        if total != expected:
            checks.append("%s: `%s` gives %d, expected %d line feeds + %d files + %d not ending in one = %d: "
                          "**differ**" % (section.title, name, total, line_feeds, files, unended, expected))
    if len(checks) < len(totals):
        checks.append("%s: %s give %d = %d line feeds + %d files + %d not ending in a line feed" % (
            section.title, ", ".join("`%s`" % n for n, t in totals if t == expected), expected, line_feeds, files,
            unended))
    for command in section.commands:
        if command.name.startswith("floor") or command.name.startswith("Windows floor"):
            if floor_counts(command)[0] != files or floor_counts(command)[2] != line_feeds:
                checks.append("%s: `%s` found %s: **differ** from the one-thread floor" % (
                    section.title, command.name, command.result()))
        if command.summary is wc_line_feeds and command.result() != "%d line feeds" % line_feeds:
            checks.append("%s: `%s` found %s, the floor %d: **differ**" % (
                section.title, cell(command.name), command.result(), line_feeds))
    return checks


# ---- report ---------------------------------------------------------------------------------

def proactive_reclaim():
    """DAMON's schemes that page out what has not been touched for a while: on such a machine a file
    read a minute ago may be out of the cache again, and a warm run is partly cold."""
    import glob

    def read(path):
        with open(path) as f:
            return f.read().strip()

    found = []
    for kdamond in glob.glob("/sys/kernel/mm/damon/admin/kdamonds/*/"):
        try:
            if read(kdamond + "state") != "on":
                continue
            for context in glob.glob(kdamond + "contexts/*/"):
                aggregation_us = int(read(context + "monitoring_attrs/intervals/aggr_us"))
                for scheme in glob.glob(context + "schemes/*/"):
                    if read(scheme + "action") == "pageout":
                        idle_s = int(read(scheme + "access_pattern/age/min")) * aggregation_us / 1e6
                        found.append("DAMON pages out memory untouched for %g s" % idle_s)
        except (OSError, ValueError):
            continue
    return "; ".join(found) if found else "none seen"


def machine_facts(data):
    def first(path, key):
        with open(path) as f:
            for line in f:
                if line.startswith(key):
                    return line.split(":", 1)[1].strip()
        return "?"

    def run(*command):
        return subprocess.run(command, capture_output=True, text=True).stdout.strip().splitlines()[0]

    avx2 = "avx2" in first("/proc/cpuinfo", "flags").split()
    return [
        ("CPU", "%s, %d logical processors" % (first("/proc/cpuinfo", "model name"), os.cpu_count())),
        ("Memory", first("/proc/meminfo", "MemTotal")),
        ("System", "%s, Linux %s" % (run("sh", "-c", ". /etc/os-release; echo $PRETTY_NAME"), platform.release())),
        ("File system of the data", run("stat", "-f", "-c", "%T", data)),
        ("Compilers", "%s; %s" % (run("g++", "--version"), run("i686-w64-mingw32-gcc-posix", "--version"))),
        ("Wine", run("wine", "--version")),
        ("Load average (1, 5, 15 min) before the run", " ".join(open("/proc/loadavg").read().split()[:3])),
        ("Floors' line-feed scan", "AVX2, 32 bytes a step" if avx2 else "a byte at a time (no AVX2)"),
        ("Proactive reclaim", proactive_reclaim()),
    ]


def seconds(values):
    return "%.3f | %.3f | %.3f" % (min(values), statistics.median(values), max(values))


def ratio_text(values):
    return "%.2f | %.2f–%.2f" % (statistics.median(values), min(values), max(values))


def section_table(section):
    out = ["", "## " + section.title, "", section.about, "",
           "| Command | Min s | Median s | Max s | Peak MiB | Stderr lines | Result |",
           "|---|---:|---:|---:|---:|---:|---|"]
    for c in section.commands:
        out.append("| %s | %s | %.1f | %d | %s |" % (cell(c.name), seconds(c.times), c.peak_kib / 1024, c.stderr_lines,
                                                      cell(c.result())))
    out += ["", "| Command | Reference | Ratio (median) | Min–max | Target |", "|---|---|---:|---:|---:|"]
    for p in section.pairs:
        out.append("| %s | %s | %s | %s |" % (cell(p.command.name), cell(p.reference.name),
                                              ratio_text(p.ratios()), "≤ %.2f" % p.target if p.target else "—"))
    return out


def target_rows(sections):
    """Each ratio with a target, and the peak memory of every count and stderr of the Windows one."""
    rows = []

    def row(what, value, ok):
        rows.append("| %s | %s | %s |" % (what, value, "met" if ok else "**missed**"))

    for section in sections:
        if isinstance(section, ClassifySection):
            rows += section.targets()
        for p in section.pairs:
            if p.target:
                median = statistics.median(p.ratios())
                row("%s: %s / %s ≤ %.2f" % (section.label, cell(p.command.name), cell(p.reference.name), p.target),
                    "%.2f" % median, median <= p.target)
        for c in section.commands:
            if c.name.startswith("quarvel") and not isinstance(section, ClassifySection):
                row("%s: %s, peak memory < 16 MB" % (section.label, c.name), "%.1f MB" % (c.peak_kib * 1024 / 1e6),
                    c.peak_kib < PEAK_LIMIT_KIB)
            if c.name.startswith("quarvel-count.exe"):
                row("%s: %s, nothing on standard error" % (section.label, c.name),
                    "%d lines" % c.stderr_lines, c.stderr_lines == 0)
    return rows


def report(args, facts, sections, syscalls, checks):
    out = ["# Performance of quarvel-count", "",
           "Written by `bench/run.sh` (run by hand; never by CI) from one whole run of it. Parts of it run "
           "alone print their tables and leave this file as it is: `bench/run.sh --only kernel --runs 5`, "
           "`--only wine,syscalls`, `--skip-wine` (parts: %s; `bench/run.sh --help`)." % ", ".join(SECTIONS),
           "",
           "Every command of a table runs once untimed, so the files are in the page cache, then %d rounds "
           "(%d under Wine) in which the commands run in turn: a command and its reference are timed side by "
           "side. Times are minimum, median and maximum over the rounds. A ratio is a command's time over its "
           "reference's in the same round: the median of the rounds, and the lowest and highest. Peak memory "
           "is GNU time's maxrss, the largest resident set among the command's processes; stderr lines are "
           "the most any round wrote. The cold table's runs (%d rounds) each start with the page cache dropped "
           "instead." % (args.runs, args.wine_runs, args.cold_runs),
           "",
           "The floors are reference programs of the benchmark (`bench/floor.c`, `bench/floor-win.c`), not "
           "part of the product: the one-thread floor walks with `openat`/`fdopendir`/`readdir`, takes each "
           "entry's type from the listing, opens each file relative to its folder, reads 64 KiB at a time and "
           "counts line feeds 32 bytes a step; with N threads it lists several folders at once, after making "
           "room in the table of handles for what its threads may hold; with a table of handles each "
           "(`--own-tables`), each thread takes its own as it starts (`unshare(CLONE_FILES)`) and opens the "
           "folders it lists or reads files of by their paths. The Windows "
           "floor does the same on one thread in Win32 calls (`FindFirstFileExW` with basic information and "
           "large fetch, `CreateFileW` without sharing and a `GetFileType` check, 64 KiB `ReadFile`s, no "
           "volume query) under the same Wine as `quarvel-count.exe`.",
           "", "## Machine", "", "| | |", "|---|---|"]
    out += ["| %s | %s |" % fact for fact in facts]
    for section in sections:
        out += section.table() if isinstance(section, ClassifySection) else section_table(section)
    if syscalls:
        out += syscalls
    out += ["", "## Targets", "", "| Target | Measured | |", "|---|---:|---|"] + target_rows(sections)
    out += ["", "## Checks", ""] + ["- " + c for c in checks]
    return out


def wrap(lines):
    """Prose wrapped at 100 columns; headings and tables as they are."""
    out = []
    for line in lines:
        if line.startswith(("|", "#")) or not line:
            out.append(line)
        else:
            indent = "  " if line.startswith("- ") else ""
            out += textwrap.wrap(line, 100, subsequent_indent=indent, break_on_hyphens=False, break_long_words=False)
    return out


def write_report(path, lines):
    """Rewrites the file from lines, keeping what stands below the notes mark."""
    notes = "\n"
    if os.path.exists(path):
        with open(path) as f:
            text = f.read()
        if NOTES_MARK in text:
            notes = text.split(NOTES_MARK, 1)[1]
    with open(path, "w") as f:
        f.write("\n".join(lines + ["", NOTES_MARK]) + notes)


def main():
    parser = argparse.ArgumentParser(description="the benchmark of quarvel-count; run it through bench/run.sh")
    parser.add_argument("--native", required=True)
    parser.add_argument("--loc", required=True)
    parser.add_argument("--windows", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--floor-win", required=True)
    parser.add_argument("--classify", required=True, help="the benchmark's classifier driver (bench/classify.cpp)")
    parser.add_argument("--data", required=True)
    parser.add_argument("--out", help="the report to rewrite after a whole run")
    parser.add_argument("--runs", type=int, default=7, help="timed rounds of each native table (default 7)")
    parser.add_argument("--wine-runs", type=int, default=5, help="timed rounds under Wine (default 5)")
    parser.add_argument("--cold-runs", type=int, default=3, help="timed rounds of the cold part (default 3)")
    parser.add_argument("--only", default=",".join(SECTIONS),
                        help="comma list of the parts to run: %s (default: all)" % ",".join(SECTIONS))
    parser.add_argument("--skip-wine", action="store_true", help="leave out the part under Wine")
    args = parser.parse_args()
    only = [s for s in args.only.split(",") if s]
    unknown = set(only) - set(SECTIONS)
    if unknown:
        parser.error("no such part: %s (parts: %s)" % (", ".join(sorted(unknown)), ", ".join(SECTIONS)))
    if args.skip_wine and "wine" in only:
        only.remove("wine")
    whole = set(only) == set(SECTIONS)

    tools, nproc = Tools(args), len(os.sched_getaffinity(0))  # what nproc says
    kernel_filter = "-name '*.[ch]'"
    plan = []
    if "cold" in only:
        if os.geteuid() != 0:
            parser.error("the cold part drops the page cache, which only root may: run it as root, or --only others")
        cold = cold_tree(args.data)
        size = (floor_counts_of(tools, cold)[1] + (1 << 20) - 1) >> 20 << 20  # whole MiB, as fio reads
        plan.append((cold_section(tools, cold, device_file(args.data, size), size, nproc), cold, kernel_filter,
                     args.cold_runs))
    if "kernel" in only:
        kernel = kernel_tree(args.data)
        plan.append((native_section("kernel", "Kernel tree", "Kernel tree", tools, kernel, "--ext c,h -r", "--ext c,h", kernel_filter,
                                    nproc), kernel, kernel_filter, args.runs))
    if "code" in only:
        kernel = kernel_tree(args.data)
        plan.append((code_section(tools, kernel, nproc), kernel, kernel_filter, args.runs))
    if "loc" in only:
        kernel = kernel_tree(args.data)
        plan.append((loc_section(tools, kernel, nproc), kernel, None, args.runs))
    if "small" in only:
        small = small_tree(args.data)
        plan.append((native_section("small", "200,000 small files", "Small files", tools, small, "--ext c -r", "--ext c",
                                    "-name '*.c'", nproc), small, "-name '*.c'", args.runs))
    if "big" in only:
        big = big_files(args.data)
        plan.append((native_section("big", "Four 1 GiB files", "Big files", tools, big, "--all", "--all", "", nproc), big, "",
                     args.runs))
    if "wine" in only:
        fs_kernel = wine_tree(args.data)
        plan.append((wine_section(tools, fs_kernel, nproc), fs_kernel, kernel_filter, args.wine_runs))
    if "two" in only:
        kernel = kernel_tree(args.data)
        plan.append((native_section("two", "Kernel tree on 2 processors (taskset -c 0,1)", "2 processors", tools, kernel,
                                    "--ext c,h -r", "--ext c,h", kernel_filter, 2, prefix="taskset -c 0,1 "),
                     kernel, kernel_filter, args.runs))

    if "classify" in only:
        cpu = max(os.sched_getaffinity(0))
        plan.append((ClassifySection(tools, classify_corpora(args.data), cpu), None, None, args.runs))

    facts, sections, checks = machine_facts(args.data), [], []
    for section, folder, find_filter, runs in plan:
        section.measure(runs)
        if section.key == "classify":
            sections.append(section)
            checks += section.checks()
            continue
        if section.key == "loc":
            section.about = "%s, quarvel-count's total is lines + files." % section.commands[1].result()
            sections.append(section)
            checks += loc_checks(section)
            continue
        floor = floor_counts(next(c for c in section.commands if c.name.startswith("floor")))
        section.about = "%s files, %.2f GB, %s line feeds." % ("{:,}".format(floor[0]), floor[1] / 1e9,
                                                               "{:,}".format(floor[2]))
        if section.key == "two":
            section.about += (" The floor and xargs take their thread counts from `nproc`, and "
                              "`quarvel-count` its default, from the processors taskset gives.")
        if section.key == "cold":
            fio = section.commands[0]
            section.about += (" Each run starts with the page cache dropped (`echo 3 > /proc/sys/vm/drop_caches`), "
                              "on a copy of the tree that nothing else reads. The device read %s GB/s in 1 MiB O_DIRECT "
                              "reads, 32 in flight (median of the rounds, lowest and highest: %s); its row is the time "
                              "it needs for the tree's bytes at that rate, measured in each round." % (
                                  "%.2f" % statistics.median(fio.rates), fio.result()))
        if section.key == "wine":
            section.about += (" The first row, the native floor on the same files, shows what Wine's "
                              "listings and opens cost.")
        sections.append(section)
        checks += section_checks(section, folder, find_filter)

    syscalls = None
    if "syscalls" in only:
        kernel = kernel_tree(args.data)
        syscalls = syscall_table(tools, kernel, floor_counts_of(tools, kernel)[0])

    lines = wrap(report(args, facts, sections, syscalls, checks))
    if whole and args.out:
        write_report(args.out, lines)
        print("wrote", args.out, file=sys.stderr)
    else:
        print("\n".join(lines))
        if args.out:
            print("a partial run: %s left as it was" % args.out, file=sys.stderr)


if __name__ == "__main__":
    main()
