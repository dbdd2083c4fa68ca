#!/usr/bin/env bash
# Makes a build's package with CPack and tries it as a user would, in a scratch folder:
#   check-packages.sh native   lintian finds nothing in the .deb, down to its notes; it unpacks
#                              into a scratch root and its quarvel-count and quarvel-loc count
#   check-packages.sh windows  the .zip holds exactly the three programs, stripped, README and
#                              licence, and its quarvel-count.exe and quarvel-loc.exe count under
#                              Wine (WINEPREFIX)
set -euo pipefail
cd "$(dirname "$0")/../.."
kind=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "check-packages $kind: $*" >&2; exit 1; }
# expect WHAT EXPECTED ACTUAL
expect() { [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"; }

# A folder of two C files of 2 and 0 lines, and a file of no kind and no known language: the
# dialog's count with *.c ticked is 3 + 1.
mkdir -p "$scratch/tree"
printf 'one\ntwo\n' >"$scratch/tree/a.c"
: >"$scratch/tree/b.c"
printf 'not counted\n' >"$scratch/tree/c.xyz"
# quarvel-loc's table of it: its total row, two C files of 2 lines of code.
loc_total="Total                2           2           2           0           0"

rm -f build/"$kind"/*.deb build/"$kind"/*.zip
cpack --preset "$kind" >/dev/null

case $kind in
  native)
    deb=$(echo build/native/quarvel_*.deb)
    [ -f "$deb" ] || fail "no .deb in build/native"
    # Debian 12's lintian tells missing hardening and unneeded sections only as notes ("I:").
    lintian --fail-on error,warning,info --display-info "$deb" || fail "lintian finds fault with $deb"
    dpkg -x "$deb" "$scratch/root"
    expect "files in $deb" "$(printf '%s\n' ./usr/bin/quarvel-count ./usr/bin/quarvel-loc \
        ./usr/share/bash-completion/completions/quarvel-count \
        ./usr/share/bash-completion/completions/quarvel-loc \
        ./usr/share/doc/quarvel/changelog.gz ./usr/share/doc/quarvel/copyright \
        ./usr/share/man/man1/quarvel-count.1.gz ./usr/share/man/man1/quarvel-loc.1.gz)" \
      "$(cd "$scratch/root" && find . -type f | LC_ALL=C sort)"
    expect "what the .deb recommends" "bash-completion" "$(dpkg-deb -f "$deb" Recommends)"
    # quarvel-loc reads revisions through libgit2: the library's package comes with it.
    dpkg-deb -f "$deb" Depends | grep -q 'libgit2-[0-9]' || fail "the .deb does not depend on libgit2's package"
    for program in quarvel-count quarvel-loc; do
      tool=$scratch/root/usr/bin/$program
      file -b "$tool" | grep -q 'not stripped' && fail "$program is not stripped"
      expect "--version" "$program 1.0.0.1" "$("$tool" --version)"
      dpkg-deb -f "$deb" Description | grep -q "$program" || fail "the description does not name $program"
      man=$scratch/root/usr/share/man/man1/$program.1.gz
      zcat "$man" | grep -q "^\.TH ${program^^} \"1\"" || fail "the man page of $program has no .TH header"
      for section in EXAMPLES '"SEE ALSO"'; do
        zcat "$man" | grep -qx "\.SH $section" || fail "the man page of $program has no $section section"
      done
      completion=$scratch/root/usr/share/bash-completion/completions/$program
      bash -c 'source "$1" && complete -p "$2"' sh "$completion" "$program" >/dev/null ||
        fail "the completion of $program does not complete it"
    done
    expect "a small count" "Total Line Count : 4" "$("$scratch/root/usr/bin/quarvel-count" --ext c "$scratch/tree")"
    expect "a small count by language" "$loc_total" "$("$scratch/root/usr/bin/quarvel-loc" "$scratch/tree" | tail -1)"
    expect "the changelog's last version" "$(dpkg-deb -f "$deb" Version)" \
      "$(zcat "$scratch/root/usr/share/doc/quarvel/changelog.gz" | dpkg-parsechangelog -l - -S Version)"
    ;;
  windows)
    : "${WINEPREFIX:?WINEPREFIX must name a Wine prefix of our own, outside the source tree}"
    zip=$(echo build/windows/Quarvel-*-win32.zip)
    [ -f "$zip" ] || fail "no .zip in build/windows"
    unzip -q "$zip" -d "$scratch/unzipped"
    top=$(basename "$zip" .zip)
    expect "files in $zip" "$(printf '%s\n' LICENSE.txt Quarvel.exe README.txt quarvel-count.exe quarvel-loc.exe)" \
      "$(cd "$scratch/unzipped/$top" && find . -type f -printf '%P\n' | LC_ALL=C sort)"
    for exe in Quarvel.exe quarvel-count.exe quarvel-loc.exe; do
      if i686-w64-mingw32-objdump -h "$scratch/unzipped/$top/$exe" | grep -q '\.debug'; then
        fail "$exe holds debug sections"
      fi
    done
    tool=$scratch/unzipped/$top/quarvel-count.exe
    expect "--version" "quarvel-count 1.0.0.1" "$(scripts/wine-run "$tool" --version | tr -d '\r')"
    expect "a small count" "Total Line Count : 4" \
      "$(scripts/wine-run "$tool" --ext c "$(winepath -w "$scratch/tree" 2>/dev/null)" | tr -d '\r')"
    tool=$scratch/unzipped/$top/quarvel-loc.exe
    expect "--version" "quarvel-loc 1.0.0.1" "$(scripts/wine-run "$tool" --version | tr -d '\r')"
    expect "a small count by language" "$loc_total" \
      "$(scripts/wine-run "$tool" "$(winepath -w "$scratch/tree" 2>/dev/null)" | tr -d '\r' | tail -1)"
    ;;
  *) fail "usage: check-packages.sh native|windows" ;;
esac
echo "check-packages $kind: the package builds, unpacks and counts"
