#!/usr/bin/env bash
# Feeds command lines to the completion function as bash's readline would split them, in a tree
# of real folders, and compares the offered words.
set -uo pipefail
# $1: the completion; $2: the program, whose table of languages it offers after --ext.
source "$1"
PATH=$(dirname "$2"):$PATH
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

# sorted WORD...: the words one per line in check's order.
sorted() { printf '%s\n' "$@" | LC_ALL=C sort; }
# prefixed PREFIX WORD...: each word after PREFIX, sorted.
prefixed() { local prefix=$1; shift; sorted "${@/#/$prefix}"; }
mapfile -t kinds < <("$2" --languages | cut -f2 | tr ' ' '\n' | grep -v -e '[.]' -e '^$' | LC_ALL=C sort -u)
[[ " ${kinds[*]} " == *" c "*" cpp "*" pm "*" py "*" rb "*" toml "* ]] || { echo "FAIL: the table of languages: ${kinds[*]}"; failures=1; }
(( ${#kinds[@]} >= 600 )) || { echo "FAIL: only ${#kinds[@]} extensions"; failures=1; }
# starting PREFIX: the known kinds that start with PREFIX.
starting() { local kind; for kind in "${kinds[@]}"; do [[ $kind == "$1"* ]] && echo "$kind"; done; }
without() { local drop=" $* " kind; for kind in "${kinds[@]}"; do [[ $drop == *" $kind "* ]] || echo "$kind"; done; }

check "quarvel-count --e" "--exclude
--ext"
check "quarvel-count -" "$(sorted -- --all --by-kind --code --exclude --ext --files --gitignore --help \
  --jobs --json --keep-going --languages --no-follow --one-file-system --subfolders --version -P -h -j -k -r -x)"
check "quarvel-count --n" "--no-follow"
check "quarvel-count --ext " "$(sorted "${kinds[@]}")"
check "quarvel-count --ext =" "$(sorted "${kinds[@]}")"
check "quarvel-count --ext c" "$(sorted $(starting c))"
check "quarvel-count --ext = py" "$(sorted $(starting py))"
check "quarvel-count --ext c,h,ja" "$(prefixed c,h, $(starting ja))"
check "quarvel-count --ext cx" "cxx"
# A kind already in the list is not offered again, wherever it stands.
check "quarvel-count --ext c," "$(prefixed c, $(without c))"
check "quarvel-count --ext = c," "$(prefixed c, $(without c))"
check "quarvel-count --ext c,cpp," "$(prefixed c,cpp, $(without c cpp))"
check "quarvel-count --ext py,c,h,c" "$(prefixed py,c,h, $(without c | grep '^c'))"
check "quarvel-count --ext c,h,cpp,java,cs,py,cc,cxx,hpp,hh,js,ts,go,rs,swift,kt,sh,rb,pl,cmake,yaml,tom" \
  "c,h,cpp,java,cs,py,cc,cxx,hpp,hh,js,ts,go,rs,swift,kt,sh,rb,pl,cmake,yaml,toml"
# The usual job counts and the processor count, each once, whatever the machine has.
while read -r processors offered; do
  nproc() { echo "$processors"; }
  check "quarvel-count --jobs " "$(sorted $offered)"
  check "quarvel-count -r -j =" "$(sorted $offered)"
done <<'EOF'
1 1 2 4 8
4 1 2 4 8
15 1 2 4 8 15
EOF
unset -f nproc
check "quarvel-count -r --exclude " ""
check "quarvel-count -r " "-dashed
link
linked-to
spaced name
src"
check "quarvel-count --all s" "spaced name
src"
# The switches take no value: a folder follows them.
check "quarvel-count --gitignore -P -x -k --code s" "spaced name
src"
check "quarvel-count --json -- -" "-dashed"
check "quarvel-count --ext c,h src" "src"

[ "$failures" -eq 0 ] && echo "all completions as expected"
exit $((failures > 0))
