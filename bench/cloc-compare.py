#!/usr/bin/env python3
"""Compares the code, comment and blank lines the engine counts with cloc's, run by hand.

    bench/cloc-compare.py                      both trees, the table on standard output
    bench/cloc-compare.py --only python --worst 20
    bench/cloc-compare.py --counter build/native/cli/quarvel-count

The sets: (a) the C files and headers of the kernel source, unpacked from
/usr/src/linux-source-6.1.tar.xz under --data (default /tmp/quarvel-cloc); (b) the Python standard
library, /usr/lib/python3.*. Both programs count the same list of files; cloc with
--skip-uniqueness, so that it counts copies too; ours is quarvel-count --code --files --json (by
default the native build's). --worst N lists the N files where the two differ most, to find out
why.
"""
import argparse
import glob
import json
import os
import subprocess
import sys
import tarfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KERNEL_TAR = "/usr/src/linux-source-6.1.tar.xz"
FIELDS = ("blank", "comment", "code")


def kernel_trees(data):
    tree = os.path.join(data, "linux-source-6.1")
    if not os.path.isdir(tree):
        os.makedirs(data, exist_ok=True)
        print(f"unpacking {KERNEL_TAR} into {data}", file=sys.stderr)
        with tarfile.open(KERNEL_TAR) as tar:
            tar.extractall(data)
    return [tree], (".c", ".h")


def python_trees(_data):
    return sorted(glob.glob("/usr/lib/python3.*")), (".py",)


def walk(tree, suffixes):
    found = []
    for folder, folders, names in os.walk(tree):
        folders.sort()
        for name in sorted(names):
            path = os.path.join(folder, name)
            if name.endswith(suffixes) and os.path.isfile(path) and not os.path.islink(path):
                found.append(path)
    return found


def ours_by_counter(counter, trees, suffixes, files):
    """Each file's split, from the per-file objects of quarvel-count --code --files --json."""
    extensions = ",".join(suffix.lstrip(".") for suffix in suffixes)
    result = subprocess.run([counter, "--code", "--files", "--json", "--ext", extensions, "-r", *trees],
                            capture_output=True, text=True, check=True)
    report = json.loads(result.stdout)
    wanted = set(files)
    counts = {}
    for folder in report.get("folders", [report]):
        for item in folder["counted"]:
            if item["path"] in wanted:
                counts[item["path"]] = {k: int(item[k]) for k in FIELDS}
    return counts


def cloc_counts(files, list_path):
    with open(list_path, "w") as f:
        f.writelines(p + "\n" for p in files)
    # By default cloc passes over a file whose filters take longer than a second per thousand
    # lines, which on a busy machine leaves out other files in each run; a few files take it
    # minutes, so the bound is a generous one.
    out = subprocess.run(["cloc", "--skip-uniqueness", "--timeout=20", "--by-file", "--csv", "--quiet", "--processes=8",
                          f"--list-file={list_path}"], capture_output=True, text=True, check=True).stdout
    # cloc quotes no field: a name with a comma in it (include/dt-bindings/clock/actions,s500-cmu.h)
    # is whatever lies between the language and the three counts.
    counts = {}
    for line in out.splitlines():
        row = line.split(",")
        if len(row) < 5 or row[0] in ("language", "SUM") or not all(x.isdigit() for x in row[-3:]):
            continue
        counts[",".join(row[1:-3])] = {"blank": int(row[-3]), "comment": int(row[-2]), "code": int(row[-1])}
    return counts


def sums(counts, paths):
    total = {k: 0 for k in FIELDS}
    for p in paths:
        for k in FIELDS:
            total[k] += counts[p][k]
    total["code+comment"] = total["code"] + total["comment"]
    return total


def percent(ours, theirs):
    return 0.0 if theirs == 0 else 100.0 * (ours - theirs) / theirs


def report(name, ours, theirs, worst):
    both = sorted(set(ours) & set(theirs))
    only_cloc = len(theirs) - len(both)
    mine, cloc = sums(ours, both), sums(theirs, both)
    print(f"\n### {name}\n")
    print(f"Files: {len(both)} counted by both; {only_cloc} by cloc only; {len(ours) - len(both)} by ours only.\n")
    print("| | ours | cloc | difference |")
    print("|---|---:|---:|---:|")
    for k in FIELDS + ("code+comment",):
        print(f"| {k} | {mine[k]} | {cloc[k]} | {percent(mine[k], cloc[k]):+.2f} % |")
    if worst:
        print(f"\nThe {worst} files that differ most (ours - cloc, blank comment code):\n")
        rows = []
        for p in both:
            d = [ours[p][k] - theirs[p][k] for k in FIELDS]
            if any(d):
                rows.append((sum(abs(x) for x in d), p, d))
        for _, p, d in sorted(rows, reverse=True)[:worst]:
            print(f"    {d[0]:+6d} {d[1]:+6d} {d[2]:+6d}  {p}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", choices=("kernel", "python"), help="one set only")
    parser.add_argument("--data", default="/tmp/quarvel-cloc", help="where the kernel is unpacked")
    parser.add_argument("--counter", default=os.path.join(ROOT, "build", "native", "cli", "quarvel-count"),
                        help="the quarvel-count to run with --code (default: the native build's)")
    parser.add_argument("--worst", type=int, default=0, help="list the files that differ most")
    args = parser.parse_args()

    sets = [("kernel", "C files and headers of the kernel source 6.1", kernel_trees),
            ("python", "The Python standard library", python_trees)]
    for key, name, trees_of in sets:
        if args.only and args.only != key:
            continue
        trees, suffixes = trees_of(args.data)
        files = [f for tree in trees for f in walk(tree, suffixes)]
        list_path = os.path.join(args.data, f"{key}-files.txt")
        os.makedirs(args.data, exist_ok=True)
        ours = ours_by_counter(args.counter, trees, suffixes, files)
        report(name, ours, cloc_counts(files, list_path), args.worst)


if __name__ == "__main__":
    main()
