#!/usr/bin/env python3
"""Compares quarvel-count --code, file by file, with each language's own tokenizer and with cloc.

    bench/tokenizers.sh [OPTION]...            installs the tokenizers, then runs this
    bench/tokenizers.py --only perl --worst 10 --explain    the files where ours differs most, and
                                                           the first line where each does
    bench/tokenizers.py --counter PATH         the quarvel-count to measure (default: the native build's)
    bench/tokenizers.py --lines python FILE    the tokenizer's kind of each line of one file

Each oracle in bench/oracles/ reads paths on standard input and prints, per file, where the
tokenizer finds comment text (comments, docstrings, POD, =begin blocks) as byte ranges, or that it
rejects the file. Everything else that is not white space is code, so the lines are marked here,
by the rules of docs/code-lines.md, the same for every language: the lines are the count's (LF
ends a line, the first 0x1A ends the data), a line with any text outside comment text is code, a
line with only comment text and white space is comment, the rest is blank; a `#!` first line is
comment; a UTF-8 byte order mark is no text. The oracles read the data as the count does: a copy
in --data is made of a file with a 0x1A or a lone CR (that one a space, so that no tokenizer
ends a line there); files with a NUL are left out.

Ours counts the chosen files through a folder of links to them (under --data), with
`--code --files --json --all`, so that its own detection picks each file's language; cloc counts
the same files from a list. Per language it prints: files compared, files where ours and where
cloc equal the tokenizer exactly, and each summed column with its difference in %.
"""
import argparse
import concurrent.futures
import glob
import importlib.util
import json
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ORACLES = os.path.join(ROOT, "bench", "oracles")
FIELDS = ("code", "comment", "blank")
WHITE = b" \t\r\v\f"
BOM = b"\xef\xbb\xbf"
BENCH_DIR = os.environ.get("BENCH_DIR", "/tmp/quarvel-bench")
NPM = os.path.join(BENCH_DIR, "npm", "node_modules")
CORPORA = os.path.join(BENCH_DIR, "corpora")
os.environ.setdefault("ACORN", os.path.join(NPM, "acorn", "dist", "acorn.js"))
os.environ.setdefault("TYPESCRIPT", os.path.join(NPM, "typescript"))
os.environ.setdefault("WEB_TREE_SITTER", os.path.join(NPM, "web-tree-sitter"))
os.environ.setdefault("LUAPARSE", os.path.join(NPM, "luaparse"))
os.environ.setdefault("SOLIDITY_PARSER", os.path.join(NPM, "@solidity-parser", "parser"))
os.environ.setdefault("VUE_COMPILER_DOM", os.path.join(NPM, "@vue", "compiler-dom"))
os.environ.setdefault("POSTCSS", os.path.join(NPM, "postcss"))

_spec = importlib.util.spec_from_file_location("cloc_compare", os.path.join(ROOT, "bench", "cloc-compare.py"))
cloc_compare = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(cloc_compare)


class Language:
    def __init__(self, name, tokenizer, oracle, trees, extensions, names=(), interpreters=(), not_hash_bang=None):
        self.name, self.tokenizer, self.oracle = name, tokenizer, oracle
        self.not_hash_bang = not_hash_bang  # a first line that begins so is code: Rust's #![attribute]
        self.trees, self.extensions, self.names, self.interpreters = trees, extensions, names, interpreters

    def wants(self, path):
        """By extension or name; a file without an extension by the interpreter its #! line names."""
        name = os.path.basename(path)
        if name.endswith(self.extensions) or name in self.names:
            return True
        if not self.interpreters or "." in name:
            return False
        try:
            with open(path, "rb") as f:
                first = f.readline(200)
        except OSError:
            return False
        words = first[2:].split() if first.startswith(b"#!") else []
        if words and os.path.basename(words[0]) == b"env" and len(words) > 1:
            words = words[1:]
        return bool(words) and os.path.basename(words[0]).decode("latin-1") in self.interpreters


def trees(*patterns):
    return lambda: sorted(p for pattern in patterns for p in glob.glob(pattern) if os.path.isdir(p))


def tree_sitter(grammar):
    wasm = os.path.join(NPM, "tree-sitter-wasms", "out", f"tree-sitter-{grammar}.wasm")
    return ["node", os.path.join(ORACLES, "tree-sitter.js"), wasm]


def clang(language):
    return ["python3", os.path.join(ORACLES, "clang-comments.py"), language]


# javac's scanner is jdk.compiler's, reached through the packages it does not export.
JDK = "/usr/lib/jvm/java-17-openjdk-amd64/bin"
JAVAC_EXPORTS = [f"--add-exports=jdk.compiler/com.sun.tools.javac.{p}=ALL-UNNAMED" for p in ("file", "parser", "util")]
JAVAC_SCANNER = [os.path.join(JDK, "java"), *JAVAC_EXPORTS, "-cp", os.path.join(BENCH_DIR, "java-lexer"), "JavaComments"]

KOTLIN_LEXER = [os.path.join(JDK, "java"), "-cp", "/usr/share/java/kotlin-compiler.jar:" + os.path.join(BENCH_DIR, "kotlin-lexer"),
                "KotlinComments"]

GHC_LIBDIR = "/usr/lib/ghc"  # Debian's ghc --print-libdir

# The kernel's core folders, C no one here wrote; and the C++ of the npm packages and googletest.
KERNEL_C = [os.path.join(BENCH_DIR, "linux-source-6.1", folder)
            for folder in ("block", "crypto", "fs", "init", "ipc", "kernel", "lib", "mm", "net", "security")]
NPM_CPP = (NPM, "/usr/src/googletest")


LANGUAGES = {
    "python": Language("Python", "tokenize", ["python3", os.path.join(ORACLES, "python.py")],
                       trees("/usr/lib/python3.*", "/usr/lib/python3/dist-packages", "/usr/bin", "/usr/sbin"), (".py",),
                       (), ("python", "python3", "python3.11")),
    "go": Language("Go", "go/scanner", [os.path.join(BENCH_DIR, "go-comments")],
                   trees("/usr/lib/go-*/src"), (".go",)),
    "ruby": Language("Ruby", "Ripper", ["ruby", os.path.join(ORACLES, "ruby.rb")],
                     trees("/usr/lib/ruby", "/usr/bin"), (".rb", ".rake", ".gemspec"), ("Rakefile", "Gemfile"), ("ruby",)),
    "perl": Language("Perl", "PPI", ["perl", os.path.join(ORACLES, "perl.pl")],
                     trees("/usr/share/perl", "/usr/share/perl5", "/usr/lib/x86_64-linux-gnu/perl*", "/usr/bin", "/usr/sbin"),
                     (".pl", ".pm", ".t"), (), ("perl",)),
    "javascript": Language("JavaScript", "acorn", ["node", os.path.join(ORACLES, "javascript.js")],
                           trees("/usr/lib/node_modules"), (".js", ".mjs", ".cjs"), (), ("node", "nodejs")),
    "php": Language("PHP", "token_get_all", ["php", os.path.join(ORACLES, "php.php")],
                    trees("/usr/share/php", "/usr/lib/google-cloud-sdk"), (".php",), (), ("php",)),
    "shell": Language("Shell", "shfmt", ["python3", os.path.join(ORACLES, "shell.py")],
                      trees("/usr/bin", "/usr/sbin", "/etc", "/usr/lib", "/usr/share"),
                      (".sh", ".bash"), (), ("sh", "bash", "dash")),
    "yaml": Language("YAML", "PyYAML's scanner", ["python3", os.path.join(ORACLES, "yaml-comments.py")],
                     trees("/usr/share", "/usr/lib", "/etc"), (".yaml", ".yml")),
    # Debian's Python, where python3-docutils and python3-tinycss2 are.
    "rst": Language("reStructuredText", "docutils", ["/usr/bin/python3", os.path.join(ORACLES, "rst-comments.py")],
                    trees(os.path.join(BENCH_DIR, "linux-source-6.1", "Documentation"), "/usr/share", "/usr/lib"),
                    (".rst",)),
    "html": Language("HTML", "html.parser, acorn, tinycss2", ["/usr/bin/python3", os.path.join(ORACLES, "html-comments.py")],
                     trees("/usr/share", "/usr/lib"), (".html", ".htm")),
    "c": Language("C", "clang's raw lexer", clang("c"), trees(*KERNEL_C), (".c",)),
    "cpp": Language("C++", "clang's raw lexer", clang("c++"), trees(*NPM_CPP), (".cpp", ".cc", ".cxx")),
    "header": Language("C/C++ Header", "clang's raw lexer (C++)", clang("c++"), trees(*NPM_CPP), (".h", ".hpp", ".hh")),
    "tsx": Language("TSX", "typescript 5", ["node", os.path.join(ORACLES, "typescript.js"), "tsx"], trees(NPM), (".tsx",)),
    "java": Language("Java", "javac 17's scanner", JAVAC_SCANNER, trees(os.path.join(CORPORA, "jdk"), NPM), (".java",)),
    "csharp": Language("C#", "tree-sitter-c-sharp", tree_sitter("c_sharp"), trees(os.path.join(CORPORA, "gtk-sharp"), NPM),
                       (".cs",)),
    "rust": Language("Rust", "rustc_lexer 1.63", [os.path.join(BENCH_DIR, "rust-comments")], trees("/usr/src/rustc-*"), (".rs",),
                     not_hash_bang=b"#!["),
    "css": Language("CSS", "tinycss2", ["/usr/bin/python3", os.path.join(ORACLES, "css-comments.py")],
                    trees("/usr/share", "/usr/lib", NPM), (".css",)),
    "lua": Language("Lua", "luaparse 0.3.1 (Lua 5.3)", ["node", os.path.join(ORACLES, "lua.js")], trees("/usr/share/nmap", "/usr/share/lua"),
                    (".lua", ".nse"), (), ("lua",)),
    "kotlin": Language("Kotlin", "kotlinc 1.3's lexer", KOTLIN_LEXER, trees(NPM), (".kt", ".kts")),
    "swift": Language("Swift", "tree-sitter-swift", tree_sitter("swift"), trees(NPM), (".swift",)),
    "haskell": Language("Haskell", "GHC 9.0's lexer", [os.path.join(BENCH_DIR, "haskell-comments"), GHC_LIBDIR],
                        trees("/usr/lib/hugs"), (".hs",)),
    "ocaml": Language("OCaml", "OCaml 4.13's lexer (compiler-libs)", [os.path.join(BENCH_DIR, "ocaml-comments")],
                      trees(os.path.join(CORPORA, "ocaml"), "/usr/lib/ocaml"), (".ml", ".mli")),
    "elisp": Language("Emacs Lisp", "Emacs 28's reader", ["emacs", "--batch", "-Q", "-l", os.path.join(ORACLES, "elisp-comments.el")],
                      trees(os.path.join(CORPORA, "emacs")), (".el",)),
    "vue": Language("Vue", "@vue/compiler-dom; typescript, postcss inside", ["node", os.path.join(ORACLES, "vue.js")], trees(NPM),
                    (".vue",)),
    "toml": Language("TOML", "tree-sitter-toml", tree_sitter("toml"), trees("/usr/src/rustc-*", "/usr/share", "/usr/lib", NPM),
                     (".toml",)),
    "solidity": Language("Solidity", "@solidity-parser/parser 0.20.2", ["node", os.path.join(ORACLES, "solidity.js")], trees(NPM), (".sol",)),
}


def walk(language):
    found, seen = [], set()
    for tree in language.trees():
        for folder, folders, names in os.walk(tree):
            folders.sort()
            for name in sorted(names):
                path = os.path.join(folder, name)
                if os.path.islink(path) or not os.path.isfile(path) or not language.wants(path):
                    continue
                identity = os.stat(path)
                if (identity.st_dev, identity.st_ino) not in seen:
                    seen.add((identity.st_dev, identity.st_ino))
                    found.append(path)
    return found


def counted_data(path):
    """The bytes the count reads: up to the first 0x1A."""
    with open(path, "rb") as f:
        data = f.read()
    end = data.find(b"\x1a")
    return data if end < 0 else data[:end]


def line_kinds(data, spans, not_hash_bang=None):
    """Each line's kind, 'code', 'comment' or 'blank', from the comment text's byte ranges."""
    if data.startswith(b"#!") and not (not_hash_bang and data.startswith(not_hash_bang)):
        end = data.find(b"\n")
        spans = [(0, len(data) if end < 0 else end)] + list(spans)
    spans = sorted(spans)
    kinds, start, k = [], 0, 0
    while start < len(data):
        end = data.find(b"\n", start)
        end = len(data) if end < 0 else end
        has_code = has_comment = False
        pos = len(BOM) if start == 0 and data.startswith(BOM) else start
        while pos < end:
            while k < len(spans) and spans[k][1] <= pos:
                k += 1
            if k < len(spans) and spans[k][0] <= pos:
                stop = min(spans[k][1], end)
                has_comment = has_comment or bool(data[pos:stop].translate(None, WHITE))
            else:
                stop = min(spans[k][0], end) if k < len(spans) else end
                has_code = has_code or bool(data[pos:stop].translate(None, WHITE))
            pos = stop
        kinds.append("code" if has_code else "comment" if has_comment else "blank")
        start = end + 1
    return kinds


def oracle_input(files, data_dir):
    """The path each oracle reads for each file: the file itself, or a copy of the data the count reads."""
    copies = os.path.join(data_dir, "copies")
    shutil.rmtree(copies, ignore_errors=True)
    given, binary = {}, []
    for i, path in enumerate(files):
        data = counted_data(path)
        if b"\0" in data:
            binary.append(path)
            continue
        read = re.sub(rb"\r(?!\n)", b" ", data)
        if len(read) != os.path.getsize(path) or read != data:
            os.makedirs(copies, exist_ok=True)
            copy = os.path.join(copies, f"{i}-{os.path.basename(path)}")
            with open(copy, "wb") as f:
                f.write(read)
            given[copy] = path
        else:
            given[path] = path
    return given, binary


def run_oracle(language, paths):
    result = subprocess.run(language.oracle, input="".join(p + "\n" for p in paths),
                            capture_output=True, text=True, errors="surrogateescape")
    if result.returncode != 0:
        sys.exit(f"{language.oracle[-1]} failed ({result.returncode}): {result.stderr[-2000:]}")
    return result.stdout.splitlines()


def oracle_counts(language, given, jobs):
    """Per file the tokenizer's split, and the files it rejects with its reason."""
    paths = sorted(given)
    chunks = [paths[i::jobs] for i in range(jobs)]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        lines = [line for out in pool.map(lambda c: run_oracle(language, c), chunks) for line in out]
    counts, rejected = {}, {}
    for line in lines:
        status, path, rest = line.split("\t", 2)
        original = given[path]
        if status == "ERR":
            rejected[original] = rest
            continue
        spans = [tuple(int(x) for x in s.split("-")) for s in rest.split(",") if s]
        kinds = line_kinds(counted_data(original), spans, language.not_hash_bang)
        counts[original] = {k: kinds.count(k) for k in FIELDS}
    return counts, rejected


def ours_counts(counter, files, data_dir):
    """Ours through a folder of links named as the files, so that its own detection chooses."""
    mirror = os.path.join(data_dir, "links")
    shutil.rmtree(mirror, ignore_errors=True)
    original = {}
    for path in files:
        link = os.path.join(mirror, path.lstrip("/"))
        os.makedirs(os.path.dirname(link), exist_ok=True)
        os.symlink(path, link)
        original[os.path.abspath(link)] = path
    result = subprocess.run([counter, "--code", "--files", "--json", "--all", "-r", mirror],
                            capture_output=True, text=True, check=True, errors="surrogateescape")
    report = json.loads(result.stdout)
    counts = {}
    for folder in report.get("folders", [report]):
        for item in folder["counted"]:
            counts[original[item["path"]]] = {k: int(item[k]) for k in FIELDS}
    return counts


def cloc_counts(files, data_dir):
    """cloc's split of each file; one it does not list (no language it knows, or empty) counts nothing."""
    counts = cloc_compare.cloc_counts(files, os.path.join(data_dir, "cloc-files.txt"))
    return {p: counts.get(p, {k: 0 for k in FIELDS}) for p in files}, sum(p not in counts for p in files)


def percent(value, truth):
    return "+0.00 %" if value == truth else f"{100.0 * (value - truth) / max(truth, 1):+.2f} %"


def report(language, truth, ours, cloc_listed, rejected, binary, worst, explained):
    cloc, unlisted = cloc_listed
    files = sorted(truth)
    exact = lambda counts: sum(counts[p] == truth[p] for p in files)
    total = lambda counts, k: sum(counts[p][k] for p in files)
    n = max(len(files), 1)
    print(f"\n### {language.name} ({language.tokenizer})\n")
    print(f"Files: {len(files)} compared; {len(rejected)} the tokenizer rejects; {len(binary)} with a NUL; "
          f"{unlisted} cloc does not list.\n")
    print(f"| | {language.tokenizer} | ours | difference | cloc | difference |")
    print("|---|---:|---:|---:|---:|---:|")
    print(f"| files exact | {len(files)} | {exact(ours)} | {100.0 * exact(ours) / n:.2f} % "
          f"| {exact(cloc)} | {100.0 * exact(cloc) / n:.2f} % |")
    for k in FIELDS:
        t, o, c = total(truth, k), total(ours, k), total(cloc, k)
        print(f"| {k} | {t} | {o} | {percent(o, t)} | {c} | {percent(c, t)} |")
    missed = [f"{100.0 * exact(ours) / n:.2f} % of files exact"] if exact(ours) < 0.99 * len(files) else []
    missed += ["fewer exact files than cloc"] if exact(ours) < exact(cloc) else []
    missed += [f"{k} {percent(total(ours, k), total(truth, k))}" for k in FIELDS
               if abs(total(ours, k) - total(truth, k)) > 0.005 * total(truth, k)]
    print("\nGoals (99 % of files exact, no fewer than cloc, each column within 0.5 %): "
          + ("met." if not missed else "not met: " + "; ".join(missed) + "."))
    if worst:
        rows = []
        for p in files:
            d = [ours[p][k] - truth[p][k] for k in FIELDS]
            if any(d):
                rows.append((sum(abs(x) for x in d), p, d))
        print(f"\nFiles where ours differs most ({len(rows)} differ; ours - {language.tokenizer}, code comment blank):\n")
        for _, p, d in sorted(rows, reverse=True)[:worst]:
            print(f"    {d[0]:+6d} {d[1]:+6d} {d[2]:+6d}  {p}")
        if explained:
            print("\nThe first line where each differs:\n")
            for _, p, d in sorted(rows, reverse=True)[:worst]:
                explained(p)
        for p, reason in sorted(rejected.items())[:worst]:
            print(f"    rejected: {p}: {reason}")


def tokenizer_lines(language, path, data_dir):
    given, binary = oracle_input([path], data_dir)
    if binary:
        sys.exit(f"{path} holds a NUL")
    (line,) = run_oracle(language, list(given))
    status, _, rest = line.split("\t", 2)
    if status == "ERR":
        sys.exit(f"{path}: rejected: {rest}")
    spans = [tuple(int(x) for x in s.split("-")) for s in rest.split(",") if s]
    return line_kinds(counted_data(path), spans, language.not_hash_bang)


def show_lines(language, path, data_dir):
    kinds = tokenizer_lines(language, path, data_dir)
    for number, (kind, text) in enumerate(zip(kinds, counted_data(path).split(b"\n")), 1):
        print(f"{number:6d} {kind:7s} {text.decode('utf-8', 'replace')}")


def ours_on_lines(counter, path, count, data_dir):
    """Ours on the file's first COUNT lines, under the file's own name."""
    folder = os.path.join(data_dir, "prefix")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(folder, os.path.basename(path)), "wb") as f:
        f.writelines(line + b"\n" for line in counted_data(path).split(b"\n")[:count])
    result = subprocess.run([counter, "--code", "--json", "--all", folder], capture_output=True, text=True, check=True)
    report = json.loads(result.stdout)
    return {k: int(report[k]) for k in FIELDS}


def first_difference(counter, language, path, data_dir):
    """The first line where ours and the tokenizer differ, found by halving: ours reads a file
    forwards, so its split of the first lines is that of the whole file's first lines."""
    kinds = tokenizer_lines(language, path, data_dir)
    differs = lambda n: ours_on_lines(counter, path, n, data_dir) != {k: kinds[:n].count(k) for k in FIELDS}
    low, high = 0, len(kinds)
    if not differs(high):
        return None
    while high - low > 1:
        middle = (low + high) // 2
        low, high = (low, middle) if differs(middle) else (middle, high)
    before, after = ours_on_lines(counter, path, low, data_dir), ours_on_lines(counter, path, high, data_dir)
    ours = next(k for k in FIELDS if after[k] != before[k])
    return high, kinds[high - 1], ours


def explain(counter, language, path, data_dir):
    found = first_difference(counter, language, path, data_dir)
    if found is None:
        print(f"{path}: no line differs")
        return
    number, theirs, ours = found
    lines = counted_data(path).split(b"\n")
    print(f"{path}:{number}: {language.tokenizer} {theirs}, ours {ours}")
    for n in range(max(1, number - 3), min(len(lines), number + 1) + 1):
        print(f"    {'>' if n == number else ' '}{n:5d}  {lines[n - 1].decode('utf-8', 'replace')}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", help="a comma list of languages: " + ",".join(LANGUAGES))
    parser.add_argument("--counter", default=os.path.join(ROOT, "build", "native", "cli", "quarvel-count"),
                        help="the quarvel-count to measure (default: the native build's)")
    parser.add_argument("--data", default=os.path.join(BENCH_DIR, "tokenizers"),
                        help="where the links, copies and cloc's list go")
    parser.add_argument("--jobs", type=int, default=4, help="oracle processes at once")
    parser.add_argument("--worst", type=int, default=0, help="list the files where ours differs most")
    parser.add_argument("--explain", action="store_true", help="with --worst, the first line where each differs")
    parser.add_argument("--lines", nargs=2, metavar=("LANGUAGE", "FILE"), help="one file's lines by the tokenizer")
    args = parser.parse_args()

    if args.lines:
        show_lines(LANGUAGES[args.lines[0]], os.path.abspath(args.lines[1]), os.path.join(args.data, args.lines[0]))
        return
    for key in (args.only.split(",") if args.only else LANGUAGES):
        language = LANGUAGES[key]
        data_dir = os.path.join(args.data, key)
        os.makedirs(data_dir, exist_ok=True)
        files = walk(language)
        given, binary = oracle_input(files, data_dir)
        truth, rejected = oracle_counts(language, given, args.jobs)
        compared = sorted(truth)
        explained = args.explain and (lambda path: explain(args.counter, language, path, data_dir))
        report(language, truth, ours_counts(args.counter, compared, data_dir), cloc_counts(compared, data_dir),
               rejected, binary, args.worst, explained)
        sys.stdout.flush()


if __name__ == "__main__":
    main()
