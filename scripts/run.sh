#!/usr/bin/env bash
# The main job: builds Quarvel.exe and opens it under Wine on your display. Without a display that
# answers, says so, counts FOLDER (default: the folder you call from) with the native quarvel-loc
# instead, lines of code by language, and says how the dialog opens. A relative FOLDER is taken
# from the folder you call from. Installs only what the path taken needs. The Wine prefix lives in
# ${XDG_CACHE_HOME:-$HOME/.cache}/quarvel, the only place in the home folder written to.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-.}
if [ ! -e "$folder" ]; then echo "run.sh: $folder: no such folder" >&2; exit 2; fi
if [ ! -d "$folder" ]; then echo "run.sh: $folder: not a folder" >&2; exit 2; fi
folder=$(realpath "$folder")
cd "$project"

# build PRESET TARGET: quiet when it works; when it fails, its whole output and a word of ours.
build() {
  local log
  if ! log=$(cmake --preset "$1" 2>&1 && cmake --build --preset "$1" --target "$2" 2>&1); then
    printf '%s\n' "$log" >&2
    echo "run.sh: the $1 build of $2 failed; its output is above." >&2
    exit 1
  fi
}

count_natively() {
  echo "Counting $folder with quarvel-loc instead, lines of code by language." >&2
  echo "The dialog opens where a display answers: run scripts/run.sh FOLDER with DISPLAY set to" >&2
  echo "a running X server (ssh -X, or Xvfb :1 & DISPLAY=:1), as root for its packages." >&2
  bash scripts/setup.sh native
  build native quarvel-loc
  exec build/native/cli/loc/quarvel-loc "$folder"
}

if [ -z "${DISPLAY:-}" ]; then
  echo "No display here (DISPLAY is not set), so the dialog cannot open." >&2
  count_natively
fi
bash scripts/setup.sh display
# A display that is gone can leave a connection hanging: ask for a bounded while only.
if ! timeout 10 xdpyinfo >/dev/null 2>&1; then
  echo "The display $DISPLAY does not answer, so the dialog cannot open." >&2
  count_natively
fi

bash scripts/setup.sh windows
build windows Quarvel
source scripts/wine-lib.sh
# No Wine prefix may lie inside the checkout: its drive Z: leads to the root folder.
rm -rf build/windows/wineprefix
wine_prefix_ensure "${XDG_CACHE_HOME:-$HOME/.cache}/quarvel/wineprefix"
echo "Opening Quarvel.exe under Wine on $DISPLAY. In the folder browser, $folder is" >&2
echo "My Computer > (Z:) > ${folder#/}, that is Z:${folder//\//\\}" >&2
echo "Close the dialog with Esc or its close box (Enter on a check box closes it too)." >&2
# Quarvel.exe ends with 0; anything else is Wine failing to run it, which it does without a word.
status=0
wine build/windows/app/Quarvel.exe || status=$?
if [ "$status" -ne 0 ]; then
  echo "run.sh: Quarvel.exe under Wine ended with status $status; WINEDEBUG=fixme-all shows Wine's reasons." >&2
fi
exit "$status"
