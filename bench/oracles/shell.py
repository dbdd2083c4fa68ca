#!/usr/bin/env python3
"""Comment spans of shell scripts by shfmt's syntax tree (shfmt --to-json, bash dialect).

Reads paths on standard input, one a line; prints per file `OK TAB path TAB spans` (byte ranges
start-end, comma separated) or `ERR TAB path TAB reason`. Every comment of the tree is a node with
a Hash position (only comments have one); heredoc bodies and strings hold none.
"""
import json
import subprocess
import sys


def comments(node):
    if isinstance(node, dict):
        if "Hash" in node:  # an empty comment's node has no Text
            yield node
        for value in node.values():
            yield from comments(value)
    elif isinstance(node, list):
        for value in node:
            yield from comments(value)


def main():
    for path in sys.stdin.read().splitlines():
        with open(path, "rb") as f:
            result = subprocess.run(["shfmt", "-ln", "bash", "--to-json"], stdin=f, capture_output=True)
        if result.returncode != 0:
            reason = result.stderr.decode("utf-8", "replace").strip().splitlines()
            print(f"ERR\t{path}\t{reason[0] if reason else 'shfmt failed'}")
            continue
        spans = sorted((c["Hash"]["Offset"], c["End"]["Offset"]) for c in comments(json.loads(result.stdout)))
        print(f"OK\t{path}\t" + ",".join(f"{s}-{e}" for s, e in spans))


if __name__ == "__main__":
    main()
