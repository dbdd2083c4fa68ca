#!/usr/bin/env python3
"""Comment spans of CSS files by tinycss2's tokens, as html-comments.py reads a <style>.

A file that is not UTF-8 is read as Latin-1, a byte a character. Reads paths on standard input,
one a line; prints per file `OK TAB path TAB spans` (byte ranges start-end, comma separated).
"""
import importlib.util
import os
import sys

_spec = importlib.util.spec_from_file_location(
    "html_comments", os.path.join(os.path.dirname(os.path.abspath(__file__)), "html-comments.py"))
html_comments = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(html_comments)


def main():
    for path in sys.stdin.read().splitlines():
        with open(path, "rb") as f:
            data = f.read()
        skip = 3 if data.startswith(b"\xef\xbb\xbf") else 0
        try:
            encoding, text = "utf-8", data[skip:].decode("utf-8")
        except UnicodeDecodeError:
            encoding, text = "latin-1", data[skip:].decode("latin-1")
        prefix = [skip]
        for ch in text:
            prefix.append(prefix[-1] + len(ch.encode(encoding)))
        spans = html_comments.style_comments(text)
        print(f"OK\t{path}\t" + ",".join(f"{prefix[s]}-{prefix[e]}" for s, e in spans))


if __name__ == "__main__":
    main()
