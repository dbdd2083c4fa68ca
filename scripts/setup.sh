#!/usr/bin/env bash
# Installs what building and testing Quarvel needs on Debian 12; does nothing that is already done.
set -euo pipefail

need_apt=()
want() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed' || need_apt+=("$1"); }

for p in cmake ninja-build g++ googletest g++-mingw-w64-i686-posix \
         wine wine64 xvfb xauth fonts-nanum fonts-wine imagemagick; do
  want "$p"
done
want wine32:i386

if [ ${#need_apt[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
echo "Installing: ${need_apt[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need_apt[@]}" >/dev/null
