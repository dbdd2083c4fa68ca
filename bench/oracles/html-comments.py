#!/usr/bin/env python3
"""Comment spans of HTML files: HTML's comments by Python's html.parser, a <script>'s by acorn
(through javascript.js, with $ACORN), a <style>'s by tinycss2.

A file that is not UTF-8 is read as Latin-1, a byte a character. The HTML tokenizer hands over each script and style element's text whole, as a browser reads it:
up to its end tag. A script of a type that names no script (text/template) is text of the page,
as ours reads it. Reads paths on standard input, one a line; prints per file
`OK TAB path TAB spans` (byte ranges start-end, comma separated) or `ERR TAB path TAB reason`.
With QUARVEL_OPEN_COMMENTS set, a comment left open gives `OPEN TAB path TAB spans`: a `<!--`
without its `-->` runs to the end of the file, as the HTML standard reads it (html.parser reads it
as text), and a script's unterminated `/*` to the end of its script; a script that only acorn's
tokenizer reads (javascript.js's `LEXED`) is read so.
"""
import html.parser
import os
import subprocess
import sys
import tempfile

import tinycss2

JAVASCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "javascript.js")
SCRIPT_TYPES = ("script", "module", "json")
OPEN_COMMENTS = bool(os.environ.get("QUARVEL_OPEN_COMMENTS"))


class Page(html.parser.HTMLParser):
    """The comments of the page, and the text of each script and style element, by character offset."""

    def __init__(self, text):
        super().__init__(convert_charrefs=False)
        self.text = text
        self.line_starts = [0]
        for i, ch in enumerate(text):
            if ch == "\n":
                self.line_starts.append(i + 1)
        self.comments, self.blocks, self.element = [], [], None
        self.closing = self.open = False

    def char_offset(self):
        line, column = self.getpos()
        return self.line_starts[line - 1] + column

    def parse_comment(self, i, report=1):
        j = super().parse_comment(i, report)
        if j > i:
            self.comments.append((i, j))
        elif j < 0 and self.closing and OPEN_COMMENTS:
            # At the end the parser's buffer holds only what it has not yet read.
            start = len(self.text) - len(self.rawdata) + i
            self.comments.append((start, len(self.text)))
            self.open = True
            return len(self.rawdata)
        return j

    def close(self):
        self.closing = True
        super().close()

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            kind = dict(attrs).get("type") or ""
            wanted = tag == "style" or not kind or any(word in kind.lower() for word in SCRIPT_TYPES)
            self.element = tag if wanted else None

    def handle_endtag(self, tag):
        self.element = None

    def handle_data(self, data):
        if self.element is not None and data.strip():
            self.blocks.append((self.element, self.char_offset(), data))


def style_comments(css):
    """Character ranges of the comments of a style sheet, by tinycss2's tokens."""
    starts = [0]
    for i, ch in enumerate(css):
        if ch == "\n":
            starts.append(i + 1)
    spans = []

    def walk(tokens):
        for token in tokens:
            if token.type == "comment":
                start = starts[token.source_line - 1] + token.source_column - 1
                end = css.find("*/", start + 2)
                spans.append((start, len(css) if end < 0 else end + 2))
            for field in ("content", "arguments"):
                if isinstance(getattr(token, field, None), list):
                    walk(getattr(token, field))

    walk(tinycss2.parse_component_value_list(css, skip_comments=False))
    return spans


def script_comments(scripts):
    """Character ranges of each script's comments, by acorn: one node for every script of the run."""
    folder = tempfile.mkdtemp(prefix="quarvel-scripts-")
    try:
        paths = []
        for n, script in enumerate(scripts):
            path = os.path.join(folder, f"{n}.js")
            with open(path, "w", encoding="utf-8") as f:
                f.write(script)
            paths.append(path)
        out = subprocess.run(["node", JAVASCRIPT], input="".join(p + "\n" for p in paths), capture_output=True,
                             text=True, check=True).stdout
        found = {}
        for line in out.splitlines():
            status, path, rest = (line.split("\t") + [""])[:3]
            n = int(os.path.basename(path)[:-3])
            if status not in ("OK", "OPEN", "LEXED"):
                found[n] = rest
                continue
            data = scripts[n].encode("utf-8")
            found[n] = (status == "OPEN", [(len(data[:int(s)].decode("utf-8")), len(data[:int(e)].decode("utf-8")))
                                           for s, e in (span.split("-") for span in rest.split(",") if span)])
        return found
    finally:
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)


def main():
    pages = []
    for path in sys.stdin.read().splitlines():
        try:
            with open(path, "rb") as f:
                data = f.read()
            skip = 3 if data.startswith(b"\xef\xbb\xbf") else 0
            try:
                encoding = "utf-8"
                text = data[skip:].decode(encoding)
            except UnicodeDecodeError:
                encoding = "latin-1"  # as javascript.js reads such a file: a byte a character
                text = data[skip:].decode(encoding)
            page = Page(text)
            page.feed(text)
            page.close()
            pages.append((path, skip, encoding, page))
        except (AssertionError, ValueError) as error:
            print(f"ERR\t{path}\t{type(error).__name__}: {error}")
    scripts = [(p, b) for p, (_, _, _, page) in enumerate(pages) for b in page.blocks if b[0] == "script"]
    found = script_comments([block[2] for _, block in scripts])
    by_block = {(p, block[1]): found[n] for n, (p, block) in enumerate(scripts)}
    for p, (path, skip, encoding, page) in enumerate(pages):
        spans, error, open_comment = list(page.comments), None, page.open
        for kind, start, content in page.blocks:
            inner = by_block[(p, start)] if kind == "script" else (False, style_comments(content))
            if isinstance(inner, str):
                error = f"a script acorn rejects: {inner}"
                break
            open_comment = open_comment or inner[0]
            spans += [(start + s, start + e) for s, e in inner[1]]
        if error:
            print(f"ERR\t{path}\t{error}")
            continue
        text = page.text
        prefix = [skip]
        for ch in text:
            prefix.append(prefix[-1] + len(ch.encode(encoding)))
        print(("OPEN" if open_comment else "OK") + f"\t{path}\t" + ",".join(f"{prefix[s]}-{prefix[e]}" for s, e in sorted(spans)))


if __name__ == "__main__":
    main()
