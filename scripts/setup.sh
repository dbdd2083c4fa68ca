#!/usr/bin/env bash
# Installs what one path of building Quarvel needs on Debian 12; does nothing that is already done.
#   setup.sh native   the native quarvel-count: compiler, CMake, Ninja, help2man for its man page
#   setup.sh display  what tells whether an X display answers (xdpyinfo)
#   setup.sh windows  Quarvel.exe built with mingw-w64 and opened under Wine on a display
#   setup.sh all      every test and package: all of the above, Xvfb, screenshots, lintian, git,
#                     jq (a strict JSON parser for quarvel-loc's reports)
#                     (the default)
set -euo pipefail

# Configuring either build wants GoogleTest's sources and Python, which the CLI tests run on.
native=(cmake ninja-build g++ googletest python3 help2man)
display=(x11-utils)
windows=(cmake ninja-build googletest python3 g++-mingw-w64-i686-posix wine wine64 wine32:i386
         fonts-nanum fonts-wine x11-utils)
tests=(xvfb xauth imagemagick dpkg-dev file unzip lintian git jq)

case "${1:-all}" in
  native) wanted=("${native[@]}") ;;
  display) wanted=("${display[@]}") ;;
  windows) wanted=("${windows[@]}") ;;
  all) wanted=("${native[@]}" "${windows[@]}" "${tests[@]}") ;;
  *) echo "usage: setup.sh [native|display|windows|all]" >&2; exit 2 ;;
esac

need_apt=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need_apt+=("$p")
done
[ ${#need_apt[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [[ " ${need_apt[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
echo "Installing: ${need_apt[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need_apt[@]}" >/dev/null
