#!/usr/bin/env bash
# Feeds command lines to the completion function as bash's readline would split them, in a tree
# of real folders, and compares the offered words.
set -uo pipefail
# $1: the completion; $2 and $3: quarvel-count and quarvel-loc, whose options, extensions and
# languages it offers.
source "$1"
PATH=$(dirname "$2"):$(dirname "$3"):$PATH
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
  "_quarvel_${COMP_WORDS[0]#quarvel-}"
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

# The options of a program's table, as its --help lists them: the names before the help column.
table_options() {
  "$1" --help | awk '/^  -/ { for (i = 1; i <= NF && $i ~ /^-/; i++) { sub(/[=,].*/, "", $i); print $i } }'
}
for program in quarvel-count quarvel-loc; do
  mapfile -t options < <(table_options "$program")
  [[ ${#options[@]} -gt 15 ]] || { echo "FAIL: $program --help lists ${#options[@]} options"; failures=$((failures + 1)); }
  check "$program -" "$(sorted -- "${options[@]}")"
  # Every option offered is one the program's parser takes (one with a value asks for it).
  for option in "${options[@]}"; do
    if [[ $("$program" "$option" 2>&1 >/dev/null) == *"unknown option"* ]]; then
      echo "FAIL: $program does not take $option"
      failures=$((failures + 1))
    fi
  done
done
[[ $("$2" --no-such-option 2>&1) == *"unknown option"* ]] || { echo "FAIL: an unknown option passes"; failures=$((failures + 1)); }
check "quarvel-count --e" "--exclude
--ext"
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

# quarvel-loc: the languages after -t and -T, matched in any case as -t takes them, a comma list as
# for --ext; names with spaces come quoted for the shell.
mapfile -t languages < <("$3" --languages | cut -f1)
for name in C C++ Perl Python TOML 'C/C++ Header'; do
  [[ " ${languages[*]} " == *" $name "* ]] || { echo "FAIL: the languages: no $name in ${languages[*]}"; failures=1; }
done
# named PREFIX: the languages whose names start with PREFIX, quoted for the shell.
named() { local name; for name in "${languages[@]}"; do [[ ${name,,} == "${1,,}"* ]] && printf '%q\n' "$name"; done; }
mapfile -t c_names < <(named C)
check "quarvel-loc -t C" "$(sorted "${c_names[@]}")"
check "quarvel-loc -t C/" "C/C++\\ Header"
check "quarvel-loc --type = Py" "Python"
mapfile -t s_names < <(named S)
check "quarvel-loc -T Rust,S" "$(prefixed Rust, "${s_names[@]}")"
check "quarvel-loc -t Shell,Sh" ""
check "quarvel-loc --ext hp" "hpp"
check "quarvel-loc --sort c" "$(sorted code comments)"
check "quarvel-loc -o " "$(sorted csv html json markdown svg text yaml)"
check "quarvel-loc -s " "$(sorted files lines code comments blanks name)"
check "quarvel-count -o " "$(sorted json text)"
check "quarvel-count --output = j" "json"
check "quarvel-loc --include-ext hp" "hpp"
check "quarvel-loc --exclude-ext = hp" "hpp"
check "quarvel-loc --exclude-dir s" "spaced name
src"
check "quarvel-loc -t pyth" "Python"
check "quarvel-loc -t c/c" "C/C++\\ Header"
check "quarvel-loc -t rust,pYTH" "rust,Python"
check "quarvel-loc -t python,Py" ""

# check_words EXPECTED WORD...: as check, for a command line whose words the shell keeps whole
# although they hold a space or a quote.
check_words() {
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _quarvel_loc
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | sed '/^$/d')
  if [[ $got != "$expected" ]]; then
    printf 'FAIL: %q\n  expected: %s\n  got:      %s\n' "$*" "${expected//$'\n'/ }" "${got//$'\n'/ }"
    failures=$((failures + 1))
  fi
}
# A name with a space is one word however it was begun: escaped, or inside a quote it opened.
check_words "C/C++\\ Header" quarvel-loc -t 'C/C++\ H'
check_words "C/C++ Header" quarvel-loc -t "'c/c"
check_words "Rust,C/C++ Header" quarvel-loc -T '"Rust,C/C++ h'
check_words "C/C++\\ Header,Python" quarvel-loc -t 'C/C++\ Header,pyt'
# A PATH may be a file.
check "quarvel-loc -t C fi" "file.c"
check "quarvel-loc --files-from s" "$(sorted 'spaced name' src)"

[ "$failures" -eq 0 ] && echo "all completions as expected"
exit $((failures > 0))
