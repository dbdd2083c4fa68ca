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
most 50 lines, the 99th percentile and the most, and which strays made the copies of more than 50.

What a compiler reads the same way (an unclosed /* in C) is damage in that share too, so it is a
floor. Beside it, for the languages bench/tokenizers.py has a tokenizer of (run bench/tokenizers.sh
once to install them), each copy of more than 50 is read by that tokenizer too, and its damage
beyond the tokenizer's own reading is what ours differs from the tokenizer on the copy, by the same
sum: where the tokenizer accepts the copy; where it stops at an unterminated comment or JavaScript
template literal (read as running to the end, as a compiler reads it); or, for JavaScript, where
acorn's parser rejects the copy and its tokenizer alone reads it through (`lexed`: a stray /* that
a later */ closes, then a syntax error). A copy the tokenizer rejects otherwise (an unterminated
string) keeps its whole damage. The second share is of copies whose damage beyond the tokenizer is
at most 50 lines; the last column says how the tokenizer read the copies of more than 50. --keep
leaves those copies, and their originals, for a look.
"""
import argparse
import collections
import importlib.util
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STRAYS = ["'", '"', "`", "(", "[", "{", "#", "/*"]
_spec = importlib.util.spec_from_file_location("tokenizers", os.path.join(ROOT, "bench", "tokenizers.py"))
tokenizers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(tokenizers)
TREES = ["/usr/include", "/usr/lib", "/usr/share", "/etc", "/tmp/quarvel-bench/linux-source-6.1"]

# name: (extensions, its line comment); the tokenizer is bench/tokenizers.py's of the same name, where it has one
LANGUAGES = {
    "c": ((".c", ".h"), "//"),
    "python": ((".py",), "#"),
    "perl": ((".pm", ".pl"), "#"),
    "ruby": ((".rb",), "#"),
    "php": ((".php",), "//"),
    "javascript": ((".js",), "//"),
    "shell": ((".sh",), "#"),
    "yaml": ((".yaml", ".yml"), "#"),
    "html": ((".html",), "<!--"),
    "css": ((".css",), "//"),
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


def moved(split, other):
    """The lines whose kind differs between two splits of the same lines."""
    return sum(abs(a - b) for a, b in zip(split, other)) // 2


def tokenizer_splits(language, folder, copies):
    """Per copy the tokenizer's split, and how it read the copy: accepted, open (stopped at an
    unterminated comment or template, which then runs to the end), lexed (by the tokenizer alone,
    where the parser rejects it) or rejected."""
    os.environ["QUARVEL_OPEN_COMMENTS"] = "1"
    try:
        given, _ = tokenizers.oracle_input([os.path.join(folder, c) for c in copies], os.path.join(folder, "oracle"))
        lines = tokenizers.run_oracle(language, sorted(given)) if given else []
    finally:
        del os.environ["QUARVEL_OPEN_COMMENTS"]
    found = {}
    for line in lines:
        status, path, rest = line.split("\t", 2)
        copy = os.path.basename(given[path])
        if status == "ERR":
            found[copy] = ("rejected", None)
            continue
        spans = [tuple(int(x) for x in s.split("-")) for s in rest.split(",") if s]
        kinds = tokenizers.line_kinds(tokenizers.counted_data(given[path]), spans)
        how = {"OK": "accepted", "OPEN": "open", "LEXED": "lexed"}[status]
        found[copy] = (how, tuple(kinds.count(k) for k in tokenizers.FIELDS))
    return found


def measure(counter, name, extensions, comment, files, strays_each, keep):
    rnd = random.Random(name)
    language = tokenizers.LANGUAGES.get(name)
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
        damage = {copy: moved(counted[copy], counted[original]) for copy, (original, _) in copies.items()}
        over = [copy for copy in copies if damage[copy] > 50]
        read = tokenizer_splits(language, folder, over) if language and over else {}
        if keep:
            os.makedirs(keep, exist_ok=True)
            for copy in over:
                for kept in (copy, copies[copy][0]):
                    shutil.copyfile(os.path.join(folder, kept), os.path.join(keep, f"{name}-{kept}"))
    finally:
        shutil.rmtree(folder)
    if not damage:
        return None
    beyond, readings, strays = dict(damage), collections.Counter(), collections.Counter()
    for copy in over:
        strays[copies[copy][1]] += 1
        how, split = read.get(copy, ("no tokenizer", None))
        readings[how] += 1
        if split is not None:
            beyond[copy] = moved(counted[copy], split)
    share = lambda lines: sum(d <= 50 for d in lines.values()) / len(lines)
    ordered = sorted(damage.values())
    return (len(ordered), share(damage), share(beyond) if language else None,
            ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))], ordered[-1], strays, readings)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", help="a comma list of: " + ",".join(LANGUAGES))
    parser.add_argument("--files", type=int, default=200, help="files per language")
    parser.add_argument("--strays", type=int, default=5, help="copies per file, each with one stray")
    parser.add_argument("--keep", metavar="DIR", help="leave the copies of more than 50 and their originals here")
    parser.add_argument("--counter", default=os.path.join(ROOT, "build", "native", "cli", "quarvel-count"))
    args = parser.parse_args()
    names = args.only.split(",") if args.only else list(LANGUAGES)
    print("| language | copies | damage at most 50 lines | beyond the tokenizer, at most 50 | 99th percentile "
          "| most | over 50, by stray | over 50, the tokenizer |")
    print("|---|---:|---:|---:|---:|---:|---|---|")
    for name in names:
        extensions, comment = LANGUAGES[name]
        files = files_of(extensions, args.files, name)
        result = measure(args.counter, name, extensions, comment, files, args.strays, args.keep) if files else None
        if result is None:
            print(f"| {name} | 0 | | | | | | |")
            continue
        copies, within, beyond, p99, most, strays, readings = result
        beyond = "—" if beyond is None else f"{beyond * 100:.2f} %"
        strays = ", ".join(f"`` {s} `` {n}" for s, n in strays.most_common())
        readings = ", ".join(f"{how} {n}" for how, n in readings.most_common())
        print(f"| {name} | {copies} | {within * 100:.2f} % | {beyond} | {p99} | {most} | {strays} | {readings} |")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
