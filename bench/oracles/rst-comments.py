#!/usr/bin/env python3
"""Comment spans of reStructuredText files by docutils' own parser.

docutils makes a comment node of ".. text" and the lines indented under it; the lines it read for
one are taken from its state machine, before and after it reads them (the node keeps no line).
Reads paths on standard input, one a line; prints per file `OK TAB path TAB spans` (byte ranges
start-end, comma separated) or `ERR TAB path TAB reason`.
"""

import docutils.core
import docutils.utils
from docutils.parsers.rst import states

from oracle_files import print_spans_of_each_file

SETTINGS = {"report_level": 5, "halt_level": 5, "file_insertion_enabled": False, "raw_enabled": False,
            "warning_stream": False, "input_encoding": "unicode"}
lines_read = []
read_comment = states.Body.comment


def comment(self, match):
    first = self.state_machine.abs_line_number()
    result = read_comment(self, match)
    lines_read.append((first, self.state_machine.abs_line_number()))
    return result


states.Body.comment = comment


def comment_spans(data):
    skip = 3 if data.startswith(b"\xef\xbb\xbf") else 0
    text = data[skip:].decode("utf-8")
    lines_read.clear()
    docutils.core.publish_doctree(text, settings_overrides=SETTINGS)
    starts = [skip]
    for row in data[skip:].split(b"\n"):
        starts.append(starts[-1] + len(row) + 1)
    spans = []
    for first, last in lines_read:
        for row in range(first, last + 1):
            start, end = starts[row - 1], starts[row] - 1
            line = data[start:end]
            if row == first:
                start += line.index(b"..")
            spans.append((start, end))
    return sorted(set(spans))


def main():
    print_spans_of_each_file(comment_spans, (UnicodeDecodeError, ValueError, docutils.utils.SystemMessage))


if __name__ == "__main__":
    main()
