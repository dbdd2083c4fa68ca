#!/usr/bin/env bash
# The comparison with each language's own tokenizer, run by hand (never by CI): installs the
# tokenizers and cloc, builds the native counter unless --counter names one, then runs
# bench/tokenizers.py with the arguments given. acorn goes into BENCH_DIR/npm and the Go oracle
# into BENCH_DIR, outside the repository.
#
#   bench/tokenizers.sh                        every language
#   bench/tokenizers.sh --only perl --worst 20
#   bench/tokenizers.sh --counter /work/other/build/native/cli/quarvel-count
set -euo pipefail
cd "$(dirname "$0")/.."
export BENCH_DIR="${BENCH_DIR:-/tmp/quarvel-bench}"

# composer, php-pear and php-getid3 bring the PHP files that are measured.
packages=(python3 python3-yaml python3-docutils python3-tinycss2 ruby libppi-perl golang-go php-cli composer php-pear php-getid3 shfmt cloc)
# Node.js may come from elsewhere than Debian, with npm in it.
command -v npm >/dev/null || packages+=(nodejs npm)
need=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${need[@]}" >/dev/null
fi

mkdir -p "$BENCH_DIR/npm"
[ -f "$BENCH_DIR/npm/node_modules/acorn/package.json" ] || npm install --prefix "$BENCH_DIR/npm" --no-save --silent acorn@8
# bench/tokenizers.py finds both where they are put here.
(cd bench/oracles && go build -o "$BENCH_DIR/go-comments" go-comments.go)

if [[ " $* " != *" --counter"* ]]; then
  cmake --preset native >/dev/null && cmake --build --preset native -j 8 --target quarvel-count
fi
exec python3 bench/tokenizers.py "$@"
