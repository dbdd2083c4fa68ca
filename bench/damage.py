#!/usr/bin/env python3
"""How far one stray character carries a misreading, per language, on real files.

    bench/damage.py                          every language below, 200 files each, 5 strays a file
    bench/damage.py --only yaml,lua --files 50 --counter PATH

For each language it picks files of real trees (the same picks every run), copies each with one
character inserted at a random place (a quote, a bracket or a comment opener: ' " ` ( [ { # /*
and the language's own line comment), and counts the originals and the copies with
`quarvel-count --code --files --json --all`. A copy's damage is the lines whose kind the stray
changed, (|code| + |comment| + |blank|) / 2 of the differences: the stray adds no line, so each
line that moves is counted once. Printed per language: the copies, the share whose damage is at
most 50 lines, the 99th percentile and the most, and which strays made the copies of more than 50. What a compiler reads the same way (an unclosed
/* in C, a triple quote in Python) is damage here too, so the share is a floor.
"""
import argparse
import collections
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STRAYS = ["'", '"', "`", "(", "[", "{", "#", "/*"]
TREES = ["/usr/include", "/usr/lib", "/usr/share", "/etc", "/tmp/quarvel-bench/linux-source-6.1"]

# name: (extensions, its line comment)
LANGUAGES = {
    "c": ((".c", ".h"), "//"),
    "python": ((".py",), "#"),
    "perl": ((".pm", ".pl"), "#"),
    "javascript": ((".js",), "//"),
    "shell": ((".sh",), "#"),
    "yaml": ((".yaml", ".yml"), "#"),
    "html": ((".html",), "<!--"),
    "assembly": ((".S",), "#"),
    "rst": ((".rst",), ".. "),
}


def files_of(extensions, wanted, seed):
    found = []
    for tree in TREES:
        for folder, folders, names in os.walk(tree):
            folders.sort()
            for name in sorted(names):
                path = os.path.join(folder, name)
                if name.endswith(extensions) and os.path.isfile(path) and not os.path.islink(path):
                    found.append(path)
    random.Random(seed).shuffle(found)
    picked = []
    for path in found:
        with open(path, "rb") as f:
            data = f.read()
        if data and b"\0" not in data and len(data) < 2_000_000:
            picked.append((path, data))
        if len(picked) == wanted:
            break
    return picked


def splits(counter, folder):
    out = subprocess.run([counter, "--code", "--files", "--json", "--all", folder], check=True,
                         capture_output=True).stdout
    return {os.path.basename(f["path"]): (f["code"], f["comment"], f["blank"]) for f in json.loads(out)["counted"]}


def measure(counter, name, extensions, comment, files, strays_each):
    rnd = random.Random(name)
    folder = tempfile.mkdtemp(prefix="quarvel-damage-")
    try:
        copies = {}
        for i, (path, data) in enumerate(files):
            ext = next(e for e in extensions if path.endswith(e))
            with open(os.path.join(folder, f"{i}{ext}"), "wb") as f:
                f.write(data)
            for k in range(strays_each):
                stray = rnd.choice(STRAYS + [comment]).encode()
                at = rnd.randrange(len(data) + 1)
                copy = f"{i}-{k}{ext}"
                with open(os.path.join(folder, copy), "wb") as f:
                    f.write(data[:at] + stray + data[at:])
                copies[copy] = (f"{i}{ext}", stray.decode())
        counted = splits(counter, folder)
    finally:
        shutil.rmtree(folder)
    damage, over = [], collections.Counter()
    for copy, (original, stray) in copies.items():
        lines = sum(abs(a - b) for a, b in zip(counted[copy], counted[original])) // 2
        damage.append(lines)
        if lines > 50:
            over[stray] += 1
    if not damage:
        return None
    damage.sort()
    within = sum(d <= 50 for d in damage) / len(damage)
    return len(damage), within, damage[min(len(damage) - 1, int(len(damage) * 0.99))], damage[-1], over


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", help="a comma list of: " + ",".join(LANGUAGES))
    parser.add_argument("--files", type=int, default=200, help="files per language")
    parser.add_argument("--strays", type=int, default=5, help="copies per file, each with one stray")
    parser.add_argument("--counter", default=os.path.join(ROOT, "build", "native", "cli", "quarvel-count"))
    args = parser.parse_args()
    names = args.only.split(",") if args.only else list(LANGUAGES)
    print("| language | copies | damage at most 50 lines | 99th percentile | most | over 50, by stray |")
    print("|---|---:|---:|---:|---:|---|")
    for name in names:
        extensions, comment = LANGUAGES[name]
        files = files_of(extensions, args.files, name)
        result = measure(args.counter, name, extensions, comment, files, args.strays) if files else None
        if result is None:
            print(f"| {name} | 0 | | | | |")
            continue
        copies, within, p99, most, over = result
        strays = ", ".join(f"`` {s} `` {n}" for s, n in over.most_common())
        print(f"| {name} | {copies} | {within * 100:.2f} % | {p99} | {most} | {strays} |")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
