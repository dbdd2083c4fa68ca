#!/usr/bin/env python3
"""Comment spans of Python files by tokenize: comments, and docstrings by the rule of docs/code-lines.md.

Reads paths on standard input, one a line; prints per file `OK TAB path TAB spans` (byte ranges
start-end, comma separated) or `ERR TAB path TAB reason`.
"""
import io
import tokenize

from oracle_files import print_spans_of_each_file

QUIET = {tokenize.NL, tokenize.COMMENT, tokenize.ENCODING}
STATEMENT_START = {tokenize.NEWLINE, tokenize.INDENT, tokenize.DEDENT}


class Offsets:
    """Turns tokenize's (row, column in characters) into byte offsets of the data."""

    def __init__(self, data, encoding):
        self.rows = data.split(b"\n")
        self.starts = [0]
        for row in self.rows:
            self.starts.append(self.starts[-1] + len(row) + 1)
        self.encoding = "utf-8" if encoding == "utf-8-sig" else encoding
        self.bom = 3 if data.startswith(b"\xef\xbb\xbf") else 0

    def __call__(self, position):
        row, column = position
        raw = self.rows[row - 1] if row <= len(self.rows) else b""
        skip = self.bom if row == 1 else 0
        text = raw[skip:].decode(self.encoding)
        return self.starts[row - 1] + skip + len(text[:column].encode(self.encoding))


def is_docstring(tokens, i, depth):
    """A string alone as a statement: nothing but a statement's start before it, nothing but an end after it."""
    before = i - 1
    while before >= 0 and tokens[before].type in QUIET:
        before -= 1
    if depth or not (before < 0 or tokens[before].type in STATEMENT_START or tokens[before].string == ";"):
        return False
    after = i + 1
    while after < len(tokens) and tokens[after].type == tokenize.COMMENT:
        after += 1
    return after == len(tokens) or tokens[after].type in (tokenize.NEWLINE, tokenize.ENDMARKER) \
        or tokens[after].string == ";"


def comment_spans(data):
    tokens = list(tokenize.tokenize(io.BytesIO(data).readline))
    offset = Offsets(data, tokens[0].string)
    spans, depth = [], 0
    for i, token in enumerate(tokens):
        if token.type == tokenize.OP and token.string in "([{":
            depth += 1
        elif token.type == tokenize.OP and token.string in ")]}":
            depth = max(0, depth - 1)
        elif token.type == tokenize.COMMENT or (token.type == tokenize.STRING and is_docstring(tokens, i, depth)):
            start, end = offset(token.start), offset(token.end)
            if data[start:end].decode(offset.encoding) != token.string:
                raise ValueError(f"the token at {token.start} is not at bytes {start}-{end}")
            spans.append((start, end))
    return spans


def main():
    print_spans_of_each_file(comment_spans, (SyntaxError, tokenize.TokenError, UnicodeDecodeError, LookupError, ValueError))


if __name__ == "__main__":
    main()
