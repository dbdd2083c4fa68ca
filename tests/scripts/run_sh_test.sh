#!/usr/bin/env bash
# scripts/run.sh where the dialog cannot open: no display, a display that does not answer, FOLDER
# relative to the caller's folder, and a FOLDER that is missing or not a folder. It counts with
# quarvel-loc, whose own run on the folder is the answer, and says how the dialog opens.
set -uo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/caller" "$tree/counted/sub"
printf 'one\ntwo\n' >"$tree/counted/a.c"
: >"$tree/counted/sub/b.py"
printf 'x\n' >"$tree/counted/sub/c.h"
printf 'x\n' >"$tree/counted/c.txt"

# A display number with neither a socket nor a lock: nothing answers there.
dead=90
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

failures=0
# case NAME DISPLAY ARGS EXPECTED_STATUS EXPECTED_STDOUT STDERR_WORDS: run.sh from $tree/caller.
case_() {
  local name=$1 display=$2 args=$3 status=$4 stdout=$5 words=$6 out err rc
  out=$(cd "$tree/caller" && if [ -n "$display" ]; then export DISPLAY=$display; else unset DISPLAY; fi &&
        bash "$project/scripts/run.sh" $args 2>"$tree/err")
  rc=$?
  err=$(cat "$tree/err")
  if [ "$rc" != "$status" ] || [ "$out" != "$stdout" ] || [[ $err != *"$words"* ]]; then
    printf 'FAIL %s: status %s (expected %s), stdout %q (expected %q), stderr:\n%s\n' \
      "$name" "$rc" "$status" "$out" "$stdout" "$err"
    failures=$((failures + 1))
  fi
}

loc=$project/build/native/cli/loc/quarvel-loc
case_ "no display, no folder: the caller's" "" "" 0 "$(cd "$tree/caller" && "$loc" "$tree/caller" 2>/dev/null)" \
  "DISPLAY is not set"
case_ "no display, relative folder" "" "../counted" 0 "$("$loc" "$tree/counted" 2>/dev/null)" "Counting $tree/counted"
case_ "dead display, relative folder" ":$dead" "../counted/sub" 0 "$("$loc" "$tree/counted/sub")" \
  "The display :$dead does not answer"
case_ "it says how the dialog opens" "" "../counted" 0 "$("$loc" "$tree/counted" 2>/dev/null)" \
  "The dialog opens where a display answers: run scripts/run.sh FOLDER with DISPLAY set"
case_ "missing folder" "" "../nowhere" 2 "" "../nowhere: no such folder"
case_ "not a folder" "" "../counted/a.c" 2 "" "../counted/a.c: not a folder"

[ "$failures" -eq 0 ] && echo "run.sh falls back to quarvel-loc as expected"
exit $((failures > 0))
