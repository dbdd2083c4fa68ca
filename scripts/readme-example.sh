#!/usr/bin/env bash
# Rewrites the example output in README.md, the block after the line that names this script:
# this checkout counted by its own quarvel-loc, as `quarvel-loc` run at its top prints it, so that
# the example stays true. Builds the native quarvel-loc first; prints the block it wrote.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
cd "$project"
if ! log=$(cmake --preset native 2>&1 && cmake --build --preset native --target quarvel-loc 2>&1); then
  printf '%s\n' "$log" >&2
  echo "readme-example.sh: the native build of quarvel-loc failed; its output is above." >&2
  exit 1
fi
# Standard error says what was passed over: not part of the example.
table=$(build/native/cli/loc/quarvel-loc 2>/dev/null)
block=$(printf '%s\n%s\n%s\n%s' '```console' '$ quarvel-loc' "$table" '```')
README_BLOCK=$block python3 - README.md <<'PY'
import os, re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
marker = re.compile(r"(made by scripts/readme-example\.sh[^\n]*\n(?:[^\n]*\n)*?)```console\n\$ quarvel-loc\n.*?```\n", re.S)
found = marker.search(text)
if not found:
    sys.exit("readme-example.sh: README.md holds no block after a line naming this script")
text = text[:found.start()] + found.group(1) + os.environ["README_BLOCK"] + "\n" + text[found.end():]
open(path, "w", encoding="utf-8").write(text)
PY
printf '%s\n' "$block"
