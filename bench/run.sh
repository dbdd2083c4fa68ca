#!/usr/bin/env bash
# The benchmark of quarvel-count, run by hand (never by CI): installs what it needs, builds the
# native and the Windows counter and the floor program, makes the data, measures, and writes
# docs/performance.md. Data lives in BENCH_DIR (default /tmp/quarvel-bench), outside the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
export BENCH_DIR="${BENCH_DIR:-/tmp/quarvel-bench}"

need=()
for p in linux-source cloc time hyperfine xz-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
bash scripts/setup.sh

mkdir -p "$BENCH_DIR"
cmake --preset native >/dev/null && cmake --build --preset native -j 8 --target quarvel-count
cmake --preset windows >/dev/null && cmake --build --preset windows -j 8 --target quarvel-count
g++ -O2 -Wall -Wextra -pthread bench/floor.cpp -o "$BENCH_DIR/floor"

# Wine runs the Windows counter in a prefix of the run's own, with a server kept up for the run.
source scripts/wine-lib.sh
trap wine_stop EXIT
xvfb_start
wine_prefix_temp
wine_server_start

python3 bench/bench.py --native build/native/cli/quarvel-count --windows build/windows/cli/quarvel-count.exe \
  --floor "$BENCH_DIR/floor" --data "$BENCH_DIR" --out docs/performance.md "$@"
