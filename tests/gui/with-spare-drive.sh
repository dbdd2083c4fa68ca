#!/bin/sh
# Runs a command with a spare drive letter of the Wine prefix mapped to a fresh empty folder:
# QUARVEL_SPARE_DRIVE names it (e.g. "Q:"), QUARVEL_SPARE_DRIVE_FOLDER the folder. Files reach the
# drive through this link at once; the drive list that the shell shows is the test's to extend.
# The link and the folder go when the command ends.
set -eu
: "${WINEPREFIX:?WINEPREFIX must name a Wine prefix of our own, outside the source tree}"
devices="$WINEPREFIX/dosdevices"
folder=$(mktemp -d "${TMPDIR:-/tmp}/quarvel-drive.XXXXXX")
letter=""
# From q on (other fixtures take theirs from y down); ln -s claims a letter or fails if taken.
for candidate in q r s t u v w x y; do
  if ln -s "$folder" "$devices/$candidate:" 2>/dev/null; then letter=$candidate; break; fi
done
[ -n "$letter" ] || { rm -rf "$folder"; echo "no spare drive letter in $devices" >&2; exit 1; }
trap 'rm -f "$devices/$letter:"; rm -rf "$folder"' EXIT
QUARVEL_SPARE_DRIVE="$(echo "$letter" | tr a-z A-Z):"
QUARVEL_SPARE_DRIVE_FOLDER=$folder
export QUARVEL_SPARE_DRIVE QUARVEL_SPARE_DRIVE_FOLDER
"$@"
