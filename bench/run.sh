#!/usr/bin/env bash
# The benchmark of quarvel-count and quarvel-loc, run by hand (never by CI): installs what it needs, builds the
# native and the Windows counter and the floor programs, makes the data, measures, and after a whole
# run rewrites docs/performance.md. Data lives in BENCH_DIR (default /tmp/quarvel-bench), outside the
# repository; the Wine prefix in BENCH_WINEPREFIX (default under ~/.cache/quarvel).
#
#   bench/run.sh                                  every part; rewrites docs/performance.md
#   bench/run.sh --only kernel --runs 5           one part, report on standard output
#   bench/run.sh --skip-wine                      all but the part under Wine
#   bench/run.sh --only cold --cold-runs 3        the cold part alone (as root: it drops the page cache)
#   bench/run.sh --help                           the parts and the other options
#   bench/run.sh revisions [--history-repo REPO]  quarvel-loc --rev, --diff and --history alone, each
#                                                 figure beside its goal on standard output (see
#                                                 bench/revisions.py --help)
set -euo pipefail
cd "$(dirname "$0")/.."
export BENCH_DIR="${BENCH_DIR:-/tmp/quarvel-bench}"
BENCH_WINEPREFIX="${BENCH_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/quarvel/bench-wineprefix}"

if [[ " $* " == *" --help "* || " $* " == *" -h "* ]]; then
  exec python3 bench/bench.py --native - --loc - --windows - --floor - --floor-win - --classify - --data - --help
fi

need=()
for p in linux-source time xz-utils strace cloc fio; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
bash scripts/setup.sh

mkdir -p "$BENCH_DIR"
cmake --preset native >/dev/null && cmake --build --preset native -j 8 --target quarvel-count quarvel-loc quarvel_engine quarvel_afx
if [ "${1:-}" = revisions ]; then
  shift
  kernel=$(cd bench && python3 -c 'import bench, sys; print(bench.kernel_tree(sys.argv[1]))' "$BENCH_DIR")
  exec python3 bench/revisions.py --loc build/native/cli/loc/quarvel-loc --data "$BENCH_DIR" --kernel "$kernel" "$@"
fi
cmake --preset windows >/dev/null && cmake --build --preset windows -j 8 --target quarvel-count
gcc -std=c11 -O2 -Wall -Wextra -pthread bench/floor.c -o "$BENCH_DIR/floor"
# The classifier alone, against the engine's library as the native programs link it.
g++ -std=c++20 -O2 -Wall -Wextra -Iengine -Iengine/public -Iafx bench/classify.cpp build/native/engine/libquarvel_engine.a \
  build/native/afx/libquarvel_afx.a -pthread -o "$BENCH_DIR/classify-driver"
i686-w64-mingw32-gcc-posix -std=c11 -O2 -Wall -Wextra -municode -static bench/floor-win.c -o "$BENCH_DIR/floor-win.exe"

# Wine runs the Windows programs in a prefix of the benchmark's own, outside every counted folder,
# with a server kept up for the run.
source scripts/wine-lib.sh
trap wine_stop EXIT
wine_part=yes
for ((i = 1; i <= $#; ++i)); do
  case "${!i}" in
    --skip-wine) wine_part=no ;;
    --only) j=$((i + 1)); [[ ",${!j:-}," == *,wine,* ]] || wine_part=no ;;
    --only=*) [[ ",${!i#--only=}," == *,wine,* ]] || wine_part=no ;;
  esac
done
if [ "$wine_part" = yes ]; then
  xvfb_start
  mkdir -p "$(dirname "$BENCH_WINEPREFIX")"
  wine_prefix_ensure "$BENCH_WINEPREFIX"
  wine_server_start
fi

python3 bench/bench.py --native build/native/cli/quarvel-count --loc build/native/cli/loc/quarvel-loc --windows build/windows/cli/quarvel-count.exe \
  --floor "$BENCH_DIR/floor" --floor-win "$BENCH_DIR/floor-win.exe" --classify "$BENCH_DIR/classify-driver" --data "$BENCH_DIR" \
  --out docs/performance.md "$@"
