#!/usr/bin/env python3
"""Comment spans of YAML files by PyYAML's scanner.

The scanner passes over white space and comments between its tokens: a # in the text between two
tokens opens a comment to its line's end; a block scalar's lines and a quoted scalar over lines
are inside a token, text. Reads paths on standard input, one a line; prints per file
`OK TAB path TAB spans` (byte ranges start-end, comma separated) or `ERR TAB path TAB reason`.
"""

import yaml

from oracle_files import print_spans_of_each_file

BOM = b"\xef\xbb\xbf"


def byte_offsets(text, skip):
    """The byte offset of each character of text, and of its end, after skip bytes."""
    offsets, at = [], skip
    for ch in text:
        offsets.append(at)
        at += len(ch.encode("utf-8"))
    offsets.append(at)
    return offsets


def comment_spans(data):
    skip = len(BOM) if data.startswith(BOM) else 0
    text = data[skip:].decode("utf-8")
    offsets = byte_offsets(text, skip)
    spans, end = [], 0
    for token in yaml.scan(text, Loader=yaml.SafeLoader):
        start = token.start_mark.index
        at = end
        while at < start:
            if text[at] == "#":
                close = text.find("\n", at, start)
                close = start if close < 0 else close
                spans.append((offsets[at], offsets[close]))
                at = close
            at += 1
        end = max(end, token.end_mark.index)
    return spans


def main():
    print_spans_of_each_file(comment_spans, (yaml.YAMLError, UnicodeDecodeError, ValueError))


if __name__ == "__main__":
    main()
