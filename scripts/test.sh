#!/usr/bin/env bash
# Builds and runs the tests.
#   test.sh           every preset: native, native with ASan and UBSan, native with ThreadSanitizer
#                     for the parallel walk's locks, and Windows under Wine in a prefix of this
#                     run's own, outside the source tree; then makes both packages and tries them
#   test.sh PRESET    the tests of one preset only (native, asan, tsan or windows)
set -euo pipefail
cd "$(dirname "$0")/.."
# Each preset installs only what it builds and runs; the whole run, everything.
case "${1:-}" in
  native | asan | tsan) bash scripts/setup.sh native cli-tests ;;
  windows) bash scripts/setup.sh windows cli-tests wine-tests ;;
  "") bash scripts/setup.sh all ;;
  *) echo "usage: test.sh [native|asan|tsan|windows]" >&2; exit 2 ;;
esac

jobs=$(nproc)
status=0
run() { echo "== $*" >&2; "$@" || status=1; }

# test_native PRESET: builds one native preset and runs its tests.
test_native() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  run ctest --preset "$1" -j "$jobs"
}

# test_windows: builds the Windows preset and runs its tests under Wine, on a display and in a
# prefix of this run's own.
test_windows() {
  source scripts/wine-lib.sh
  trap wine_stop EXIT
  # No Wine prefix may lie inside the checkout: its drive Z: leads to the root folder.
  rm -rf build/windows/wineprefix
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j "$jobs"
  xvfb_start
  wine_prefix_temp
  run bash tests/scripts/links-stay-inside.sh "$WINEPREFIX/drive_c"
  run bash tests/scripts/wine_gtest_test.sh
  wine_server_start
  run ctest --preset windows -j 4
}

case "${1:-}" in
  native | asan | tsan) test_native "$1" ;;
  windows) test_windows ;;
  "")
    for preset in native asan tsan; do test_native "$preset"; done
    run bash tests/packaging/check-packages.sh native
    run bash tests/scripts/run_sh_test.sh
    test_windows
    run bash tests/packaging/check-packages.sh windows
    run bash tests/scripts/links-stay-inside.sh .
    ;;
esac
exit $status
