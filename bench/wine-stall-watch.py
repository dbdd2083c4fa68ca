#!/usr/bin/env python3
"""Runs quarvel-count.exe's jobs cases under Wine over and over, by hand, with a watchdog: a run
still going after --stall seconds gets every thread's stack taken (winedbg's "bt all" for the
Windows side, gdb's for the Unix side of each of its threads) into --out, and is then ended. Also
tells, for each run, when the program ended and when its output pipes did, which a harness that
reads the output to its end sees as one.

    source scripts/wine-lib.sh; wine_prefix_temp; wine_server_start
    python3 bench/wine-stall-watch.py --exe build/windows/cli/quarvel-count.exe --minutes 40 --workers 4
    wine_stop
"""

import argparse
import os
import random
import shutil
import subprocess
import tempfile
import threading
import time

BIG_LINES = 200000


def make_trees(root):
    """The jobs tests' trees: one file under 61 names and a folder under three, the same beside a
    folder too deep to list, and 500 files in 20 folders."""
    links = os.path.join(root, "links")
    shared = os.path.join(links, "shared")
    os.makedirs(shared)
    big = os.path.join(links, "big.c")
    with open(big, "wb") as f:
        f.write(b"x\n" * BIG_LINES)
    for i in range(30):
        os.link(big, os.path.join(links, "hard%d.c" % i))
        os.symlink("big.c", os.path.join(links, "soft%d.c" % i))
    for i in range(40):
        with open(os.path.join(shared, "s%d.c" % i), "wb") as f:
            f.write(b"y\n" * i)
    os.symlink("shared", os.path.join(links, "via-a"))
    os.symlink(shared, os.path.join(links, "via-b"))
    failing = os.path.join(root, "failing")
    shutil.copytree(links, failing, symlinks=True)
    os.makedirs(os.path.join(failing, "shared", "p" * 100, "q" * 100, "r" * 60))
    for i in range(500):
        path = os.path.join(root, "many", "d%d" % (i % 20), "f%d.c" % i)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"a\n" * (i % 9))
    return [["-r", "links"], ["links"], ["-r", "links/via-a"], ["--all", "-r", "failing"], ["-r", "many"]]


def windows_path(root, relative):
    return "Z:" + os.path.join(root, relative).replace("/", "\\")


def take_stacks(process, tag):
    """Every thread's stack of a stalled run, both sides, into tag.winedbg and tag.gdb."""
    listing = subprocess.run(["winedbg", "--command", "info process"], capture_output=True, text=True).stdout
    with open(tag + ".winedbg", "w") as out:
        out.write(listing)
        for line in listing.splitlines():
            if "quarvel-count" in line:
                # Only an attach from winedbg's own prompt is let in; "winedbg PID" is refused.
                pid = line.split()[0].lstrip("=")
                commands = "attach 0x%s\ninfo thread\nbt all\ndetach\nquit\n" % pid
                out.write(subprocess.run(["winedbg"], input=commands, capture_output=True, text=True,
                                         timeout=120).stdout)
    children = subprocess.run(["pgrep", "-P", str(process.pid)], capture_output=True, text=True).stdout.split()
    with open(tag + ".gdb", "w") as out:
        for pid in [str(process.pid)] + children:
            out.write(subprocess.run(["gdb", "-p", pid, "-batch", "-ex", "thread apply all bt"],
                                     capture_output=True, text=True, timeout=120).stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--minutes", type=float, default=40)
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--stall", type=float, default=60, help="seconds after which a run counts as stalled")
    parser.add_argument("--out", default=None, help="folder for the stacks of stalled runs")
    options = parser.parse_args()
    exe = os.path.abspath(options.exe)
    root = tempfile.mkdtemp(prefix="quarvel-stall-")
    out = options.out or tempfile.mkdtemp(prefix="quarvel-stall-stacks-")
    cases = make_trees(root)
    end = time.time() + options.minutes * 60
    lock = threading.Lock()
    runs, stalls = [], []

    def work(worker):
        n = 0
        while time.time() < end:
            n += 1
            case = random.choice(cases)
            jobs = random.choice([["--jobs", "2"], ["--jobs", "8"], ["--jobs", "471"], ["--jobs", "1024"], []])
            args = ["wine", exe, *jobs, "--ext", "c", *case[:-1], windows_path(root, case[-1])]
            start = time.time()
            process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            try:
                code = process.wait(timeout=options.stall)
            except subprocess.TimeoutExpired:
                tag = os.path.join(out, "stall-%d-%d" % (worker, n))
                take_stacks(process, tag)
                process.kill()
                code = "stalled"
                with lock:
                    stalls.append((" ".join(args[2:]), tag))
            ended = time.time()
            process.communicate()
            with lock:
                runs.append((ended - start, time.time() - ended, code))

    threads = [threading.Thread(target=work, args=(w,)) for w in range(options.workers)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    shutil.rmtree(root)
    ended = sorted(r[0] for r in runs)
    pipes = sorted(r[1] for r in runs)
    print("%d runs, %d stalled (stacks in %s)" % (len(runs), len(stalls), out))
    for args, tag in stalls:
        print("  stalled: %s -> %s.*" % (args, tag))
    print("the program ended after: min %.2f s, median %.2f s, max %.2f s" % (ended[0], ended[len(ended) // 2], ended[-1]))
    print("its pipes ended after it: median %.3f s, max %.2f s; over 1 s in %d runs"
          % (pipes[len(pipes) // 2], pipes[-1], sum(1 for p in pipes if p > 1)))


if __name__ == "__main__":
    main()
