#!/usr/bin/env bash
# Builds and runs every test: native, native with ASan and UBSan, and Windows under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/wine-lib.sh
trap wine_stop EXIT

jobs=$(nproc)
status=0
run() { echo "== $*" >&2; "$@" || status=1; }

for preset in native asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  run ctest --preset "$preset" -j "$jobs"
done

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
xvfb_start
wine_prefix_ensure "$PWD/build/windows/wineprefix"
wine_server_start
run ctest --preset windows -j 4

exit $status
