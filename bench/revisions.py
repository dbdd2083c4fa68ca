#!/usr/bin/env python3
"""quarvel-loc's revision commands, timed by hand (never by CI), each figure beside its goal:
--rev on the kernel tree in one packed commit against a count of the same files on disk (the two
run in turn, round after round: min/median/max and peak memory), --diff of two revisions that
differ in 1 % of their files against --rev (and of a revision against its files on disk against a
count of them), and --history over a long
first-parent line against git reading its distinct objects once and against checking out and
counting each commit, with the history's peak memory per distinct blob.

The repositories are made in DATA/revisions from the kernel tree that bench/run.sh unpacks; the
history is a real repository's (--history-repo, its HEAD's first-parent line) or else made from the
kernel tree by a seeded series of edits, renames and deletions."""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GIT_ENV = dict(os.environ, GIT_AUTHOR_NAME="bench", GIT_AUTHOR_EMAIL="bench@example.org", GIT_COMMITTER_NAME="bench",
               GIT_COMMITTER_EMAIL="bench@example.org", GIT_CONFIG_NOSYSTEM="1",
               # No gc in the background while the benchmark packs and times.
               GIT_CONFIG_COUNT="1", GIT_CONFIG_KEY_0="gc.auto", GIT_CONFIG_VALUE_0="0")


def git(repo, *args, **kwargs):
    return subprocess.run(["git", "-C", repo] + list(args), env=GIT_ENV, check=True, capture_output=True, **kwargs).stdout


def kernel_repository(data, kernel):
    """The kernel tree as one commit, packed by git gc, and a branch that changes 1 % of its files."""
    repo = os.path.join(data, "kernel")
    if os.path.exists(os.path.join(repo, ".ready")):
        return repo
    shutil.rmtree(repo, ignore_errors=True)
    git(data, "init", "-q", repo)
    # The tree's own .gitignore would leave files out that a count on disk counts.
    git(repo, "--work-tree", kernel, "add", "-A", "-f")
    git(repo, "commit", "-q", "-m", "kernel")
    git(repo, "branch", "kernel")
    files = git(repo, "ls-files", "-z").decode(errors="surrogateescape").split("\0")[:-1]
    chosen = random.Random(1).sample(files, len(files) // 100)
    stream = ["commit refs/heads/one-percent", "committer bench <bench@example.org> 1700000000 +0000", "data 11",
              "one percent", "from refs/heads/kernel"]
    for path in chosen:
        stream += ["M 100644 inline %s" % path, "data 24", "/* one line more 0001 */"]
    git(repo, "fast-import", "--quiet", input=("\n".join(stream) + "\n").encode(errors="surrogateescape"))
    git(repo, "gc", "-q")
    open(os.path.join(repo, ".ready"), "w").close()
    return repo


def made_history(repo, commits):
    """A first-parent line of commits on the kernel commit, each editing, renaming or deleting a
    few files, by a seeded series: the branch "history"."""
    if git(repo, "branch", "--list", "history").strip():
        return "history"
    files = git(repo, "ls-files", "-z").decode(errors="surrogateescape").split("\0")[:-1]
    files = [f for f in files if f.endswith((".c", ".h"))]
    rng = random.Random(2)
    stream = []
    for n in range(commits):
        stream += ["commit refs/heads/history", "committer bench <bench@example.org> %d +0000" % (1500000000 + n * 3600),
                   "data 8", "edit %03d" % (n % 1000)]
        if n == 0:
            stream.append("from refs/heads/kernel")
        for _ in range(rng.randint(1, 4)):
            kind = rng.random()
            path = rng.choice(files)
            if kind < 0.85:
                body = ("/* edit %d */\nint edit_%d(void) { return %d; }\n" % (n, n, rng.randint(0, 9))).encode()
                stream += ["M 100644 inline %s" % path, "data %d" % len(body), body.decode()]
            elif kind < 0.95:
                new = path + ".moved.c"
                stream.append('R "%s" "%s"' % (path, new))
                files[files.index(path)] = new
            elif len(files) > 100:
                stream.append("D %s" % path)
                files.remove(path)
    git(repo, "fast-import", "--quiet", input=("\n".join(stream) + "\n").encode(errors="surrogateescape"))
    git(repo, "gc", "-q")
    return "history"


def timed(command, runs, prepare=None):
    """The best wall time of the runs, each after prepare() when given; a string is a shell's command line."""
    best = None
    for _ in range(runs):
        if prepare:
            prepare()
        started = time.perf_counter()
        subprocess.run(command, shell=isinstance(command, str), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        took = time.perf_counter() - started
        best = took if best is None else min(best, took)
    return best


def run_once(command):
    """The wall time of one run and its peak resident memory in KiB."""
    started = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    took = time.perf_counter() - started
    if os.waitstatus_to_exitcode(status) != 0:
        raise subprocess.CalledProcessError(os.waitstatus_to_exitcode(status), command)
    return took, usage.ru_maxrss


def interleaved(commands, runs):
    """Each named command run in turn, round after round, so that the machine's load falls on all
    alike: for each, its wall times and its peak memory of each run, sorted."""
    times = {name: [] for name in commands}
    peaks = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            took, kib = run_once(command)
            times[name].append(took)
            peaks[name].append(kib)
    return {name: sorted(t) for name, t in times.items()}, {name: sorted(k) for name, k in peaks.items()}


def spread(values, unit="s"):
    """min/median/max."""
    return "%.2f/%.2f/%.2f %s" % (values[0], statistics.median(values), values[-1], unit)


def peak_kib(command):
    done = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    return int(done.stderr.split()[-1])


def checkout_and_count(loc, repo, commits, sample):
    """The way users count a history today: each commit checked out and counted; a sample of the
    commits timed and the mean scaled to all of them."""
    step = max(1, len(commits) // sample)
    taken = commits[::step][:sample]
    total = 0.0
    for commit in taken:
        folder = tempfile.mkdtemp(prefix="quarvel-bench-checkout-")
        try:
            started = time.perf_counter()
            archive = subprocess.Popen(["git", "-C", repo, "archive", commit], stdout=subprocess.PIPE)
            subprocess.run(["tar", "-x", "-C", folder], stdin=archive.stdout, check=True)
            archive.wait()
            subprocess.run([loc, "--no-ignore", folder], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            total += time.perf_counter() - started
        finally:
            shutil.rmtree(folder)
    return total / len(taken) * len(commits)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--loc", required=True, help="quarvel-loc")
    parser.add_argument("--data", required=True, help="where the repositories are made")
    parser.add_argument("--kernel", required=True, help="the kernel tree unpacked")
    parser.add_argument("--history-repo", help="a real repository whose HEAD's first-parent line is the history")
    parser.add_argument("--commits", type=int, default=5000, help="commits of the made history")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--sample", type=int, default=10, help="commits checked out and counted, to scale up")
    parser.add_argument("--before", help="another quarvel-loc (the build before a change) whose --rev runs in turn with --loc's")
    parser.add_argument("--rev-only", action="store_true", help="the --rev figures alone")
    args = parser.parse_args()
    loc, runs = os.path.abspath(args.loc), args.runs
    data = os.path.join(args.data, "revisions")
    os.makedirs(data, exist_ok=True)
    kernel = kernel_repository(data, os.path.abspath(args.kernel))
    rows = []

    def row(what, value, goal, met):
        rows.append("| %s | %s | %s | %s |" % (what, value, goal, "yes" if met else "**no**"))

    # The cache of blob measures kept between runs lies in DATA; the figures of a first run are
    # taken with --no-cache, and those of a run after another with the cache the first one left.
    os.environ["XDG_CACHE_HOME"] = os.path.join(data, "cache")
    shutil.rmtree(os.environ["XDG_CACHE_HOME"], ignore_errors=True)
    # --rev and the count of the same files on disk, interleaved; the ratio is of the medians.
    commands = {"rev all": [loc, "--rev", "kernel", "--repo", kernel, "--no-cache"], "disk all": [loc, "--no-ignore", args.kernel],
                "rev one": [loc, "--rev", "kernel", "--repo", kernel, "--jobs", "1", "--no-cache"],
                "disk one": [loc, "--no-ignore", "--jobs", "1", args.kernel]}
    if args.before:
        for jobs in ("all", "one"):
            commands["before " + jobs] = [os.path.abspath(args.before)] + commands["rev " + jobs][1:]
    times, peaks = interleaved(commands, runs)
    for jobs, goal in (("all", 2), ("one", 2.5)):
        rev, disk = statistics.median(times["rev " + jobs]), statistics.median(times["disk " + jobs])
        row("--rev HEAD / the count on disk, %s (min/median/max)" % ("all processors" if jobs == "all" else "--jobs 1"),
            "%s / %s = %.1f×" % (spread(times["rev " + jobs]), spread(times["disk " + jobs]), rev / disk), "≤ %g×" % goal,
            rev <= goal * disk)
    kernel_blobs = len(set(line.split()[2] for line in git(kernel, "ls-tree", "-r", "kernel").decode().splitlines()))
    for jobs in ("all", "one"):
        peak = statistics.median(peaks["rev " + jobs]) * 1024
        per_blob = max(0, peak - 32 * 2 ** 20) / kernel_blobs
        row("--rev HEAD's peak memory beyond 32 MiB per distinct blob (%d blobs), %s" % (
            kernel_blobs, "all processors" if jobs == "all" else "--jobs 1"),
            "%s: %.0f bytes" % (spread([k / 1024 for k in peaks["rev " + jobs]], "MiB"), per_blob), "≤ 64 bytes", per_blob <= 64)
        if args.before:
            row("--rev HEAD, the build before → this one, %s" % ("all processors" if jobs == "all" else "--jobs 1"),
                "%s, %s → %s, %s" % (spread(times["before " + jobs]), spread([k / 1024 for k in peaks["before " + jobs]], "MiB"),
                                     spread(times["rev " + jobs]), spread([k / 1024 for k in peaks["rev " + jobs]], "MiB")),
                "faster, smaller", statistics.median(times["rev " + jobs]) < statistics.median(times["before " + jobs]))
    if args.rev_only:
        return report(rows, kernel)
    rev_new = timed([loc, "--rev", "one-percent", "--repo", kernel, "--no-cache"], runs)
    diff = timed([loc, "--diff", "kernel", "one-percent", "--repo", kernel, "--no-cache"], runs)
    row("--diff of 1 % of the files / --rev", "%.2f s / %.2f s = %.0f %%" % (diff, rev_new, 100 * diff / rev_new), "≤ 10 %",
        diff <= 0.1 * rev_new)
    # Each run of a --diff after a --rev of OLD finds the cache as that --rev left it: OLD's blob
    # measures and folder sums, none of NEW's folders.
    subprocess.run([loc, "--rev", "kernel", "--repo", kernel], check=True, capture_output=True)
    cache, kept = os.environ["XDG_CACHE_HOME"], os.environ["XDG_CACHE_HOME"] + ".after-rev"
    shutil.rmtree(kept, ignore_errors=True)
    shutil.copytree(cache, kept)

    def cache_after_rev():
        shutil.rmtree(cache)
        shutil.copytree(kept, cache)
    diff_command = [loc, "--diff", "kernel", "one-percent", "--repo", kernel]
    diff_kept = timed(diff_command, runs, cache_after_rev)
    row("--diff after a --rev of OLD (the cache kept) / --rev", "%.2f s / %.2f s = %.0f %%" % (
        diff_kept, rev_new, 100 * diff_kept / rev_new), "≤ 10 %", diff_kept <= 0.1 * rev_new)
    diff_again = timed(diff_command, runs)
    row("--diff again (NEW's folders kept too) / --rev", "%.2f s / %.2f s = %.0f %%" % (
        diff_again, rev_new, 100 * diff_again / rev_new), "≤ 10 %", diff_again <= 0.1 * rev_new)
    # A folder side: OLD against the files it was made from, every one the same, beside a count of them.
    diff_folder = timed(diff_command[:3] + [os.path.abspath(args.kernel), "--no-ignore"] + diff_command[4:], runs)
    row("--diff of OLD against its files on disk / the count on disk", "%.2f s / %.2f s = %.1f×" % (
        diff_folder, folder_all, diff_folder / folder_all), "—", True)

    history_repo = os.path.abspath(args.history_repo) if args.history_repo else kernel
    line = "HEAD" if args.history_repo else made_history(kernel, args.commits)
    commits = git(history_repo, "rev-list", "--first-parent", "--reverse", line).decode().split()
    history_command = [loc, "--repo", history_repo, "--history=" + line, "-o", "csv", "--no-cache"]
    history = timed(history_command, runs)
    floor_command = "git -C %s rev-list --objects --first-parent %s | cut -d' ' -f1 | git -C %s cat-file --batch" % (
        history_repo, line, history_repo)
    floor = timed(floor_command, runs)
    scaled = checkout_and_count(loc, history_repo, commits, args.sample)
    row("--history of %d commits / checking out and counting each" % len(commits),
        "%.1f s / %.0f s: %.0f× faster" % (history, scaled, scaled / history), "≥ 100× faster", scaled >= 100 * history)
    row("--history / git reading the line's distinct objects once", "%.1f s / %.1f s = %.1f×" % (history, floor, history / floor),
        "≤ 2×", history <= 2 * floor)
    kept_command = history_command[:-1]
    subprocess.run(kept_command, check=True, capture_output=True)
    history_kept = timed(kept_command, runs)
    row("--history again, the cache kept / the first", "%.1f s / %.1f s = %.0f %%" % (
        history_kept, history, 100 * history_kept / history), "less than the first", history_kept < history)
    objects = git(history_repo, "rev-list", "--objects", "--first-parent", line).decode().split("\n")
    kinds = git(history_repo, "cat-file", "--batch-check=%(objecttype)",
                input="\n".join(o.split(" ")[0] for o in objects if o).encode()).decode().split()
    blobs = kinds.count("blob")
    peak = peak_kib(history_command) * 1024
    per_blob = max(0, peak - 32 * 2 ** 20) / max(1, blobs)
    row("--history's peak memory beyond 32 MiB, per distinct blob (%d blobs)" % blobs,
        "%.0f MiB: %.0f bytes" % (peak / 2 ** 20, per_blob), "≤ 64 bytes", per_blob <= 64)

    report(rows, kernel)


def report(rows, kernel):
    print("| measure | figure | goal | met |\n|---|---|---|---|")
    print("\n".join(rows))
    files = git(kernel, "ls-tree", "-r", "kernel").count(b"\n")
    print("\n%d processors; the kernel commit holds %d files." % (os.cpu_count(), files))


if __name__ == "__main__":
    sys.exit(main())
