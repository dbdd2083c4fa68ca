#!/bin/sh
# Runs a command with a spare drive letter of the Wine prefix mapped to a fresh folder that holds
# what a program under Wine cannot make for itself: links to folders, some of them back up the
# tree, a hard link and a link to a file, and a FIFO. QUARVEL_LINK_DRIVE names the drive (e.g. "Y:"); it all goes when the command ends.
set -eu
: "${WINEPREFIX:?WINEPREFIX must name a Wine prefix of our own, outside the source tree}"
devices="$WINEPREFIX/dosdevices"
root=$(mktemp -d "${TMPDIR:-/tmp}/quarvel-links.XXXXXX")
letter=""
# From y down (the GUI tests take theirs from q on); ln -s claims a letter or fails if taken.
for candidate in y x w v u t s r; do
  if ln -s "$root" "$devices/$candidate:" 2>/dev/null; then letter=$candidate; break; fi
done
[ -n "$letter" ] || { rm -rf "$root"; echo "no spare drive letter in $devices" >&2; exit 1; }
trap 'rm -f "$devices/$letter:"; rm -rf "$root"' EXIT

lines() { i=0; while [ "$i" -lt "$1" ]; do printf 'line\r\n'; i=$((i + 1)); done; }
mkdir -p "$root/a/b" "$root/side"
lines 0 >"$root/top.c"
lines 1 >"$root/a/mid.c"
lines 3 >"$root/a/b/low.c"
lines 7 >"$root/side/other.c"
ln -s "$root" "$root/a/b/up"         # back to the drive's root
ln -s "$root/a" "$root/a/b/again"    # back to a
ln -s "$root/side" "$root/a/b/side"  # no cycle: followed
ln "$root/side/other.c" "$root/side/hard.c"
ln -s "$root/side/other.c" "$root/side/soft.c"
mkfifo "$root/fifo.c"

QUARVEL_LINK_DRIVE="$(echo "$letter" | tr a-z A-Z):"
export QUARVEL_LINK_DRIVE
"$@"
