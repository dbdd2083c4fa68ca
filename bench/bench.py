#!/usr/bin/env python3
"""Measures quarvel-count against its floor and its peers on three inputs; writes the table.

Run through bench/run.sh, which installs and builds what this needs. Every input is counted warm
(read once before the timed runs); each figure is the median of the runs, peak memory is GNU
time's maxrss.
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
import time

NPROC = os.cpu_count()
NOTES_MARK = "<!-- Notes below this line are kept when the script rewrites the file. -->"
GIB = 1 << 30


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


# ---- measuring ------------------------------------------------------------------------------

class Tool:
    def __init__(self, name, command, runs, threads):
        self.name, self.command, self.runs, self.threads = name, command, runs, threads
        self.times, self.peak_kib, self.output = [], 0, b""

    @property
    def median(self):
        return statistics.median(self.times)


def measure(tool):
    """Runs the shell command tool.runs times; wall time by the clock, peak memory by GNU time."""
    with tempfile.NamedTemporaryFile() as rss, tempfile.TemporaryFile() as out:
        for _ in range(tool.runs):
            out.seek(0)
            out.truncate()
            start = time.perf_counter()
            done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss.name, "sh", "-c", tool.command],
                                  stdout=out, stderr=subprocess.DEVNULL)
            tool.times.append(time.perf_counter() - start)
            if done.returncode != 0:
                raise SystemExit("failed (%d): %s" % (done.returncode, tool.command))
            with open(rss.name) as f:
                tool.peak_kib = max(tool.peak_kib, int(f.read().split()[-1]))
        out.seek(0)
        tool.output = out.read()
    print("%-28s %8.3f s  %7.1f MiB" % (tool.name, tool.median, tool.peak_kib / 1024), file=sys.stderr)


def q(path):
    return "'" + path.replace("'", "'\\''") + "'"


def wine_path(path):
    return "Z:" + path.replace("/", "\\")


def tools_for(args, folder, quarvel_options, floor_options, find_filter):
    listing = "find %s -type f %s -print0" % (q(folder), find_filter)
    runs = args.runs
    native = q(os.path.abspath(args.native))
    windows = "WINEDEBUG=-all %s %s" % (q(os.path.abspath("scripts/wine-run")), q(os.path.abspath(args.windows)))
    return [
        Tool("floor, 1 thread", "%s %s --jobs 1 %s" % (q(args.floor), floor_options, q(folder)), runs, 1),
        Tool("floor, %d threads" % NPROC, "%s %s --jobs %d %s" % (q(args.floor), floor_options, NPROC, q(folder)), runs,
             NPROC),
        Tool("quarvel-count --jobs 1", "%s --jobs 1 %s %s" % (native, quarvel_options, q(folder)), runs, 1),
        Tool("quarvel-count, %d jobs" % NPROC, "%s %s %s" % (native, quarvel_options, q(folder)), runs, NPROC),
        Tool("find | xargs wc -l", "%s | xargs -0 wc -l" % listing, runs, 1),
        Tool("find | xargs -P%d wc -l" % NPROC, "%s | xargs -0 -P %d -n 500 wc -l" % (listing, NPROC), runs, NPROC),
        Tool("cloc --processes=%d" % NPROC, "cloc --quiet --processes=%d %s" % (NPROC, q(folder)), args.cloc_runs,
             NPROC),
        Tool("quarvel-count.exe --jobs 1, Wine", "%s --jobs 1 %s %s" % (windows, quarvel_options,
                                                                        q(wine_path(folder))), args.wine_runs, 1),
        Tool("quarvel-count.exe, %d jobs, Wine" % NPROC, "%s %s %s" % (windows, quarvel_options, q(wine_path(folder))),
             args.wine_runs, NPROC),
    ]


def total_of(tool):
    text = tool.output.decode("utf-8", "replace")
    for line in text.splitlines():
        if line.startswith("Total Line Count : "):
            return int(line.split(":")[1])
    raise SystemExit("no total from %s: %r" % (tool.name, text[:200]))


# ---- checks ---------------------------------------------------------------------------------

def expected_kernel_total(folder):
    """Line feeds as wc -l counts them, one per file, one per non-empty file not ending in LF: the
    amount of text without NUL and 0x1A bytes, which the kernel's sources do not hold."""
    listing = subprocess.run("find %s -type f -name '*.[ch]' -print0" % q(folder), shell=True, check=True,
                             capture_output=True).stdout
    names = [n for n in listing.split(b"\0") if n]
    wc = subprocess.run(["wc", "-l", "--files0-from=-"], input=listing, capture_output=True, check=True).stdout
    line_feeds = int(wc.splitlines()[-1].split()[0])
    unended = 0
    for name in names:
        with open(name, "rb") as f:
            f.seek(0, os.SEEK_END)
            if f.tell() > 0:
                f.seek(-1, os.SEEK_END)
                unended += f.read(1) != b"\n"
    return line_feeds + len(names) + unended, len(names), line_feeds, unended


# ---- report ---------------------------------------------------------------------------------

def machine_facts(data):
    def first(path, key):
        with open(path) as f:
            for line in f:
                if line.startswith(key):
                    return line.split(":", 1)[1].strip()
        return "?"

    def run(*command):
        return subprocess.run(command, capture_output=True, text=True).stdout.strip().splitlines()[0]

    return [
        ("CPU", "%s, %d logical processors" % (first("/proc/cpuinfo", "model name"), NPROC)),
        ("Memory", first("/proc/meminfo", "MemTotal")),
        ("System", "%s, Linux %s" % (run("sh", "-c", ". /etc/os-release; echo $PRETTY_NAME"), platform.release())),
        ("File system of the data", run("stat", "-f", "-c", "%T", data)),
        ("Compilers", "%s; %s" % (run("g++", "--version"), run("i686-w64-mingw32-g++-posix", "--version"))),
        ("Wine", run("wine", "--version")),
    ]


def ratio(a, b):
    return a.median / b.median


def write_report(path, inputs, facts, checks):
    old_notes = ""
    if os.path.exists(path):
        with open(path) as f:
            text = f.read()
        if NOTES_MARK in text:
            old_notes = text.split(NOTES_MARK, 1)[1]
    out = ["# Performance of quarvel-count", "",
           "Written by `bench/run.sh` (run by hand; never by CI). Every input is read once before it",
           "is timed, so all figures are with the files in the page cache. Each time is the median of",
           "the runs (5 unless the table says otherwise); peak memory is GNU time's maxrss, the largest",
           "resident set of the command's processes. Ratios: to the floor of the same thread count,",
           "and the speed-up of `quarvel-count` with every processor over `xargs -P wc -l`.", "",
           "## Machine", "", "| | |", "|---|---|"]
    out += ["| %s | %s |" % fact for fact in facts]
    targets = []
    for title, files, tools in inputs:
        floor1, floorn = tools[0], tools[1]
        q1, qn, xargs_p = tools[2], tools[3], tools[5]
        out += ["", "## " + title, "", files, "",
                "| Command | Runs | Median s | vs floor | Peak MiB | Total |", "|---|---:|---:|---:|---:|---:|"]
        for tool in tools:
            floor = floor1 if tool.threads == 1 else floorn
            total = ""
            if tool.name.startswith("quarvel"):
                total = "%d" % total_of(tool)
            out.append("| %s | %d | %.3f | %.2f× | %.1f | %s |" % (tool.name.replace("|", "\\|"), len(tool.times), tool.median,
                                                                   ratio(tool, floor), tool.peak_kib / 1024, total))
        targets.append((title, ratio(q1, floor1), ratio(qn, floorn), ratio(xargs_p, qn),
                        max(q1.peak_kib, qn.peak_kib) / 1024))
    out += ["", "## Targets", "",
            "| Input | --jobs 1 / floor (≤ 1.2) | all jobs / floor (≤ 1.3) | xargs -P / all jobs (≥ 2) | peak MiB (< 16) |",
            "|---|---:|---:|---:|---:|"]
    for title, r1, rn, speedup, peak in targets:
        def mark(ok):
            return "" if ok else " **miss**"
        out.append("| %s | %.2f%s | %.2f%s | %.2f%s | %.1f%s |" % (
            title, r1, mark(r1 <= 1.2), rn, mark(rn <= 1.3), speedup, mark(speedup >= 2), peak, mark(peak < 16)))
    out += ["", "## Checks", ""] + ["- " + c for c in checks]
    out += ["", NOTES_MARK]
    with open(path, "w") as f:
        f.write("\n".join(out) + (old_notes if old_notes else "\n"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True)
    parser.add_argument("--windows", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--wine-runs", type=int, default=3)
    parser.add_argument("--cloc-runs", type=int, default=1)
    args = parser.parse_args()
    kernel, small, big = kernel_tree(args.data), small_tree(args.data), big_files(args.data)
    plan = [
        ("Kernel tree", kernel, "--ext c,h -r", "--ext c,h", "-name '*.[ch]'"),
        ("200,000 small files", small, "--ext c -r", "--ext c", "-name '*.c'"),
        ("Four 1 GiB files", big, "--all", "--all", ""),
    ]
    inputs, checks = [], []
    for title, folder, quarvel_options, floor_options, find_filter in plan:
        print("==", title, file=sys.stderr)
        tools = tools_for(args, folder, quarvel_options, floor_options, find_filter)
        subprocess.run(tools[0].command, shell=True, stdout=subprocess.DEVNULL, check=True)  # warm the cache
        for tool in tools:
            measure(tool)
        totals = {tool.name: total_of(tool) for tool in tools if tool.name.startswith("quarvel")}
        same = len(set(totals.values())) == 1
        checks.append("%s: quarvel-count gives %s with 1 and %d jobs, natively and under Wine%s" % (
            title, ", ".join("%s %d" % (name, v) for name, v in totals.items()) if not same else "%d" % totals[tools[2].name],
            NPROC, "" if same else ": **differ**"))
        files = tools[0].output.decode().split()
        inputs.append((title, "%s files, %.2f GB read by the floor, counted with `%s`." % (
            "{:,}".format(int(files[1])), int(files[3]) / 1e9, quarvel_options), tools))
        if title == "Kernel tree":
            expected, count, line_feeds, unended = expected_kernel_total(folder)
            got = totals[tools[2].name]
            checks.append("Kernel tree: %d line feeds (wc -l) + %d files + %d files not ending in a line feed = %d; "
                          "quarvel-count: %d%s" % (line_feeds, count, unended, expected, got,
                                                    "" if got == expected else " **differ**"))
    write_report(args.out, inputs, machine_facts(args.data), checks)
    print("wrote", args.out, file=sys.stderr)


if __name__ == "__main__":
    main()
