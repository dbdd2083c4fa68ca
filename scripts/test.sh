#!/usr/bin/env bash
# Builds and runs every test: native, native with ASan and UBSan, native with ThreadSanitizer for
# the parallel walk's locks, and Windows under Wine in a
# prefix of this run's own, outside the source tree; then makes both packages and tries them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh all
source scripts/wine-lib.sh
trap wine_stop EXIT
# Older scripts kept the prefix here, inside the checkout, with links out of it.
rm -rf build/windows/wineprefix

jobs=$(nproc)
status=0
run() { echo "== $*" >&2; "$@" || status=1; }

for preset in native asan tsan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  run ctest --preset "$preset" -j "$jobs"
done
run bash tests/packaging/check-packages.sh native
run bash tests/scripts/run_sh_test.sh

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
xvfb_start
wine_prefix_temp
run bash tests/scripts/links-stay-inside.sh "$WINEPREFIX/drive_c"
wine_server_start
run ctest --preset windows -j 4
run bash tests/packaging/check-packages.sh windows

run bash tests/scripts/links-stay-inside.sh .
exit $status
