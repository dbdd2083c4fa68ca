#!/usr/bin/env bash
# Feeds command lines to the completion function as bash's readline would split them, in a tree
# of real folders, and compares the offered words.
set -uo pipefail
source "$1"
# compopt only works while readline runs a completion; what it sets is not under test here.
compopt() { :; }

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src" "$tree/spaced name" "$tree/-dashed" "$tree/linked-to"
ln -s "$tree/linked-to" "$tree/link"
touch "$tree/file.c"
cd "$tree"

failures=0
# check LINE EXPECTED: LINE is split on spaces, "=" stands alone as bash splits it, a trailing
# space starts an empty word; EXPECTED lists the offered words, one per line, sorted.
check() {
  local line=$1 expected=$2
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _quarvel_count
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | sed '/^$/d')
  if [[ $got != "$expected" ]]; then
    printf 'FAIL: %q\n  expected: %s\n  got:      %s\n' "$line" "${expected//$'\n'/ }" "${got//$'\n'/ }"
    failures=$((failures + 1))
  fi
}

check "quarvel-count --e" "--exclude
--ext"
check "quarvel-count -" "$(printf '%s\n' -- --all --by-kind --exclude --ext --files --help --jobs -h \
  --json --subfolders --version -j -r | LC_ALL=C sort)"
check "quarvel-count --ext " "c
cpp
cs
h
java
py"
check "quarvel-count --ext c" "c
cpp
cs"
check "quarvel-count --ext c,h,j" "c,h,java"
check "quarvel-count --ext c,cpp," "c,cpp,c
c,cpp,cpp
c,cpp,cs
c,cpp,h
c,cpp,java
c,cpp,py"
check "quarvel-count --ext = p" "py"
check "quarvel-count --ext =" "c
cpp
cs
h
java
py"
check "quarvel-count --jobs " "$(printf '1\n%s\n' "$(nproc)" | LC_ALL=C sort)"
check "quarvel-count --jobs =" "$(printf '1\n%s\n' "$(nproc)" | LC_ALL=C sort)"
check "quarvel-count -r --exclude " ""
check "quarvel-count -r " "-dashed
link
linked-to
spaced name
src"
check "quarvel-count --all s" "spaced name
src"
check "quarvel-count --json -- -" "-dashed"
check "quarvel-count --ext c,h src" "src"

[ "$failures" -eq 0 ] && echo "all completions as expected"
exit $((failures > 0))
