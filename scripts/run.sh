#!/usr/bin/env bash
# The main job: builds Quarvel.exe and opens it under Wine on your display, in the build's own
# prefix (Korean dialog font mapped). Without a display, says so and counts FOLDER (default: the
# project's engine/) with the native quarvel-count instead, every extension box and subfolders
# ticked. Not the whole project by default: its Wine prefix links drive Z: to the root folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
folder="$(realpath "${1:-engine}")"

if [ -z "${DISPLAY:-}" ]; then
  echo "No display here (DISPLAY is not set), so the dialog cannot open." >&2
  echo "Counting $folder with quarvel-count instead, as the dialog counts it with the boxes" >&2
  echo "*.c *.cpp *.h *.java *.cs *.py and subfolders ticked:" >&2
  cmake --preset native >/dev/null
  cmake --build --preset native --target quarvel-count >/dev/null
  exec build/native/cli/quarvel-count --ext c,cpp,h,java,cs,py --subfolders "$folder"
fi

cmake --preset windows >/dev/null
cmake --build --preset windows --target Quarvel >/dev/null
source scripts/wine-lib.sh
wine_prefix_ensure "$PWD/build/windows/wineprefix"
echo "Opening Quarvel.exe under Wine on $DISPLAY. In the folder browser, $folder is" >&2
echo "My Computer > (Z:) > ${folder#/}, that is Z:${folder//\//\\}" >&2
exec wine build/windows/app/Quarvel.exe
