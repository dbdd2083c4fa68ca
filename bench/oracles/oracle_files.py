"""What the Python oracles share: read the paths on standard input, one a line, and print per
file `OK TAB path TAB spans` (byte ranges start-end, comma separated) or `ERR TAB path TAB reason`
(the error's type and the first line of its text)."""
import sys


def print_spans_of_each_file(comment_spans, refusals):
    """comment_spans(bytes) gives a file's spans; an error of the types in refusals is the
    tokenizer's refusal of that file."""
    for path in sys.stdin.read().splitlines():
        try:
            with open(path, "rb") as f:
                spans = comment_spans(f.read())
        except refusals as error:
            reason = str(error).splitlines()[0] if str(error) else ""
            print(f"ERR\t{path}\t{type(error).__name__}: {reason}")
            continue
        print(f"OK\t{path}\t" + ",".join(f"{s}-{e}" for s, e in spans))
