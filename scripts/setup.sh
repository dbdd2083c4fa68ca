#!/usr/bin/env bash
# Installs what one or more paths of building Quarvel need on Debian 12; does nothing that is
# already done.
#   setup.sh native     the native programs: compiler, CMake, Ninja, GoogleTest, libgit2 (which
#                       quarvel-loc reads revisions with, found by pkg-config), Python (which
#                       configuring wants for the CLI tests) and help2man for the man pages; the
#                       sanitizers' runtimes come with g++, so the asan and tsan builds need no more
#   setup.sh display    what tells whether an X display answers (xdpyinfo)
#   setup.sh windows    Quarvel.exe built with mingw-w64 and opened under Wine on a display
#   setup.sh cli-tests  what the CLI tests run besides the programs: git, for its own verdicts,
#                       jq, a strict JSON parser, and python3-yaml, for quarvel-loc's reports;
#                       chromium, which renders the history chart headless
#   setup.sh wine-tests what the Windows tests add: Xvfb, a display of their own
#   setup.sh packages   what tries the packages: lintian, dpkg-deb, file, unzip
#   setup.sh all        every group above (the default)
# Several groups may be named at once: setup.sh native cli-tests.
set -euo pipefail

native=(cmake ninja-build g++ libgtest-dev python3 help2man libgit2-dev pkg-config)
display=(x11-utils)
# The cross build has no GoogleTest for Windows to find, and builds it from Debian's sources.
windows=(cmake ninja-build googletest python3 g++-mingw-w64-i686-posix wine wine64 wine32:i386
         fonts-nanum fonts-wine x11-utils)
cli_tests=(python3 python3-yaml git jq chromium)
wine_tests=(xvfb)
packages=(dpkg-dev file unzip lintian)

wanted=()
for group in "${@:-all}"; do
  case "$group" in
    native) wanted+=("${native[@]}") ;;
    display) wanted+=("${display[@]}") ;;
    windows) wanted+=("${windows[@]}") ;;
    cli-tests) wanted+=("${cli_tests[@]}") ;;
    wine-tests) wanted+=("${wine_tests[@]}") ;;
    packages) wanted+=("${packages[@]}") ;;
    all) wanted+=("${native[@]}" "${windows[@]}" "${cli_tests[@]}" "${wine_tests[@]}" "${packages[@]}") ;;
    *) echo "usage: setup.sh [native|display|windows|cli-tests|wine-tests|packages|all]..." >&2; exit 2 ;;
  esac
done

need_apt=()
for p in "${wanted[@]}"; do
  [[ " ${need_apt[*]} " == *" $p "* ]] && continue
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
