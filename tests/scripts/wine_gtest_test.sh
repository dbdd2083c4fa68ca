#!/usr/bin/env bash
# scripts/wine-gtest, ctest's emulator for the Windows test programs, with stand-ins for Wine: only
# a SIGSEGV after GoogleTest's whole verdict of PASSED, with no FAILED in it, counts as a pass; every
# other status, and every other SIGSEGV, is the program's.
set -uo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The stand-in for scripts/wine-run prints its first argument and ends as its second says.
cat >"$work/runner" <<'RUNNER'
#!/bin/sh
printf '%b' "$1"
case "$2" in
  segv) kill -SEGV $$ ;;
  *) exit "$2" ;;
esac
RUNNER
chmod +x "$work/runner"

passed='[ RUN      ] A.B\n[       OK ] A.B (0 ms)\n[==========] 1 test from 1 test suite ran.\n[  PASSED  ] 1 test.\n'
failed='[ RUN      ] A.B\n[  FAILED  ] A.B (0 ms)\n[==========] 1 test ran.\n[  PASSED  ] 0 tests.\n[  FAILED  ] 1 test, listed below:\n'
cut_short='[ RUN      ] A.B\n'
failures=0
# case_ NAME OUTPUT END EXPECTED_STATUS
case_() {
  local out rc
  out=$(QUARVEL_WINE_RUN="$work/runner" sh "$project/scripts/wine-gtest" "$2" "$3" 2>/dev/null)
  rc=$?
  if [ "$rc" != "$4" ] || [ "$out" != "$(printf '%b' "$2")" ]; then
    printf 'FAIL %s: status %s (expected %s), output %q\n' "$1" "$rc" "$4" "$out"
    failures=$((failures + 1))
  fi
}
case_ "passed, and Wine died at exit" "$passed" segv 0
case_ "passed" "$passed" 0 0
case_ "failed, and Wine died at exit" "$failed" segv 139
case_ "failed" "$failed" 1 1
case_ "died before its verdict" "$cut_short" segv 139
case_ "passed, then an exit status of its own" "$passed" 3 3
if [ "$failures" -eq 0 ]; then echo "wine-gtest keeps every verdict but Wine's crash at exit"; fi
exit "$failures"
