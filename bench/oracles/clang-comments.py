#!/usr/bin/env python3
"""Comment spans of C and C++ files by clang's raw lexer (`clang -cc1 -dump-raw-tokens`, which keeps
comments and white space as tokens): a comment runs from its token's place to the next token's.

Run as `clang-comments.py c` or `clang-comments.py c++` (the language clang reads: C17, or C++20,
where raw strings and digit separators are). The raw lexer sees every line, the lines of `#if 0`
too, as a preprocessor that skips them still lexes them. Reads paths on standard input, one a
line; prints per file `OK TAB path TAB spans` (byte ranges start-end, comma separated) or
`ERR TAB path TAB reason`. The raw lexer gives an unterminated /* as an unknown token to the end,
which the compiler rejects; with QUARVEL_OPEN_COMMENTS set it is a comment to the end, and the
file's status `OPEN`.
"""
import os
import re
import subprocess
import sys

STANDARD = {"c": "-std=gnu17", "c++": "-std=gnu++20"}


def tokens(path, language):
    """(kind, line, column) of each raw token, in order."""
    result = subprocess.run(["clang", "-cc1", "-dump-raw-tokens", "-x", language, STANDARD[language], path],
                            capture_output=True)
    if result.returncode != 0:
        raise ValueError(result.stderr.decode("utf-8", "replace").strip().splitlines()[-1])
    out = result.stdout + result.stderr
    marker = re.compile(rb"\tLoc=<" + re.escape(path.encode()) + rb":(\d+):(\d+)>\n")
    found, record = [], 0
    for match in marker.finditer(out):
        kind = out[record:match.start()].split(b" ", 1)[0]
        found.append((kind, int(match.group(1)), int(match.group(2))))
        record = match.end()
    return found


def comment_spans(path, language):
    with open(path, "rb") as f:
        data = f.read()
    starts = [0] + [m.end() for m in re.finditer(rb"\n", data)]
    offsets = [(kind, starts[line - 1] + column - 1) for kind, line, column in tokens(path, language)]
    offsets.append((b"eof", len(data)))
    kind, at = offsets[-2] if len(offsets) > 1 else (b"eof", 0)
    open_comment = bool(os.environ.get("QUARVEL_OPEN_COMMENTS")) and kind == b"unknown" and data.startswith(b"/*", at)
    if open_comment:
        offsets[-2] = (b"comment", at)
    return open_comment, [(at, offsets[i + 1][1]) for i, (kind, at) in enumerate(offsets[:-1]) if kind == b"comment"]


def main():
    language = sys.argv[1]
    for path in sys.stdin.read().splitlines():
        try:
            open_comment, spans = comment_spans(path, language)
        except (ValueError, IndexError) as error:
            print(f"ERR\t{path}\t{type(error).__name__}: {error}")
            continue
        print(("OPEN" if open_comment else "OK") + f"\t{path}\t" + ",".join(f"{s}-{e}" for s, e in spans))


if __name__ == "__main__":
    main()
