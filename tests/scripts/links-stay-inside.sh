#!/usr/bin/env bash
# Fails when a symbolic link under FOLDER leads out of it: a walk of the checkout with subfolders
# would follow it out (a Wine prefix's drive Z: is the root folder), and a program in a prefix
# whose drive C: links to the home folder reaches it. Links the tests make live in temporary
# folders, so after a run the checkout holds none that leave it.
set -euo pipefail
root=$(realpath "$1")
outside=0
while IFS= read -r -d '' link; do
  target=$(realpath -m "$link")
  case $target in
    "$root" | "$root"/*) ;;
    *) echo "$link leads out of $root, to $target" >&2; outside=$((outside + 1)) ;;
  esac
done < <(find "$root" -path "$root/.git" -prune -o -type l -print0)
[ "$outside" -eq 0 ] || { echo "$outside link(s) lead out of $root" >&2; exit 1; }
