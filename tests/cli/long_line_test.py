#!/usr/bin/env python3
"""quarvel-loc on files of one long line, as minified sources and data are: the native program or
the Windows program under Wine. A line's memory must not grow with it."""

import resource

from harness import main
from loc_test import LocTree, text_table

MIB = 1 << 20


def write_line(path, head, unit, size, tail):
    """head, then unit repeated up to size bytes, then tail: written a piece at a time."""
    piece = unit * (MIB // len(unit))
    with open(path, "wb") as f:
        f.write(head)
        for _ in range(size // len(piece)):
            f.write(piece)
        f.write(tail)


class LongLineTest(LocTree):
    """Lines some MiB long, with what decides how they count at their far ends: (code, comments,
    blanks) of each file."""

    CASES = [
        ("code.c", b"", b"a=1;", 4 * MIB, b"", (1, 0, 0)),
        ("code-then-comment.c", b"int x;", b" x = x + 1;", 4 * MIB, b"// the end\n", (1, 0, 0)),
        ("comment.c", b"/*", b" text ", 4 * MIB, b"*/\n/* still\nopen */\n", (0, 3, 0)),
        ("comment-then-code.c", b"/*", b" text ", 4 * MIB, b"*/ int y;\n", (1, 0, 0)),
        ("comment-left-open.c", b"int z; /*", b" text ", 4 * MIB, b"\n*/\nint w;\n", (2, 1, 0)),
        ("string.c", b'char* s = "', b"x /* no comment */ ", 4 * MIB, b'";\n/* a comment */\n', (1, 1, 0)),
        ("blank.c", b"", b" \t ", 3 * MIB, b"\n// one\n", (0, 1, 1)),
        ("line-comment.c", b"// ", b"/* x", 4 * MIB, b"\nint v;\n", (1, 1, 0)),
        ("bundle.js", b"/*! a licence */", b'var a="x//y",b=1/2,r=/[/]+/g;function f(c){return c+`${a}`}', 4 * MIB,
         b"\n// the end\n", (1, 1, 0)),
        ("regex-at-end.js", b"x = y", b" / 2", 4 * MIB, b" /* open\n*/\n", (1, 1, 0)),
        ("data.json", b"[", b'{"id":1,"name":"a /* b */ c"},', 4 * MIB, b"{}]", (1, 0, 0)),
    ]

    def test_each_line_counts_as_its_ends_decide(self):
        for name, head, unit, size, tail, split in self.CASES:
            write_line(self.folder() + "/" + name, head, unit, size, tail)
        out = self.loc_ok("--by-file", "--no-ignore", self.loc.path(self.root))
        for name, head, unit, size, tail, split in self.CASES:
            with self.subTest(name=name):
                # Lines, code, comments and blanks, then the language and the path.
                row = [line.split() for line in out.splitlines() if line.endswith(self.shown("/" + name))]
                self.assertEqual(len(row), 1, out)
                self.assertEqual(tuple(int(n) for n in row[0][1:4]), split)


class LongLineMemoryTest(LocTree):
    """Natively and without sanitizers, whose shadow memory no such limit leaves room for: lines
    of 256 MiB counted in an address space of 128 MiB."""

    LIMITS = {resource.RLIMIT_AS: 128 * MIB}

    def test_a_long_line_counts_in_little_memory(self):
        cases = [("minified.c", b"", b"a=1;", b"", (1, 1, 1, 0, 0)),
                 ("minified.json", b"[", b'{"id":1,"name":"a b"},', b"{}]", (1, 1, 1, 0, 0)),
                 ("bundle.js", b"/*! a licence */", b'var a="x",b=1/2,r=/[/]+/g;function f(c){return c+"//"}', b"",
                  (1, 1, 1, 0, 0))]
        for name, head, unit, tail, total in cases:
            with self.subTest(name=name):
                path = self.make(name)
                write_line(path, head, unit, 256 * MIB, tail)
                code, out, err = self.loc.run("-j", "1", path, limits=self.LIMITS)
                self.assertEqual(code, 0, err)
                self.assertEqual(text_table(out.decode())[1], total)


def choose_cases(counter, options):
    LocTree.loc = counter
    native = not counter.wine and not options.sanitized
    return [LongLineTest] + ([LongLineMemoryTest] if native else [])


if __name__ == "__main__":
    def add_options(parser):
        parser.add_argument("--sanitized", action="store_true",
                            help="the program is built with sanitizers: no limit on its memory")

    main(choose_cases, add_options)
