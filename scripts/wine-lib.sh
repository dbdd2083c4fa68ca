# Sourced by the scripts: a virtual X display and a Wine prefix of our own, always outside the
# source tree: a prefix links drive Z: to the root folder, so a walk of a tree that held it would
# walk the whole file system. Everything started here is ended by pid (and wineserver -k for our
# prefix) in wine_stop, which also removes a prefix made by wine_prefix_temp.

XVFB_PID=""
WINE_TEMP_PREFIX=""

# Starts Xvfb on a display nobody uses and exports DISPLAY.
xvfb_start() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local display
  read -r display <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$display"
}

# Makes a fresh prefix in a temporary folder of its own, removed by wine_stop.
wine_prefix_temp() {
  WINE_TEMP_PREFIX=$(mktemp -d "${TMPDIR:-/tmp}/quarvel-wine.XXXXXX")
  wine_prefix_ensure "$WINE_TEMP_PREFIX"
}

# Makes the prefix once per folder: Korean dialog font, a virtual desktop for title bars.
wine_prefix_ensure() {
  export WINEPREFIX="$1"
  export WINEDEBUG="${WINEDEBUG:--all}"
  # No Mono or Gecko installers, and no menu entries or file types written into the user's home.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Title-bar buttons draw with Marlett, which Debian's wine does not put into a new prefix.
  if [ -d "$WINEPREFIX/drive_c/windows/Fonts" ] && [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf" ]; then
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
  [ -f "$WINEPREFIX/.quarvel-ready" ] && return 0
  echo "Making the Wine prefix $WINEPREFIX" >&2
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wineboot -i </dev/null >/dev/null 2>&1
  wine_prefix_unlink_home
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v 'MS Shell Dlg' /d NanumGothic /f </dev/null >/dev/null 2>&1
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v 'MS Shell Dlg 2' /d NanumGothic /f </dev/null >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f </dev/null >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.quarvel-ready"
}

# Wine links Desktop, Documents, Templates and the like of its user to the home folder: plain
# folders instead, so that nothing run in the prefix reaches the home folder through them.
wine_prefix_unlink_home() {
  local link
  find "$WINEPREFIX/drive_c/users" -type l -print0 | while IFS= read -r -d '' link; do
    rm "$link" && mkdir "$link"
  done
}

# A running server spares every program of the run Wine's start-up.
wine_server_start() {
  wineserver -p
  wine wineboot </dev/null >/dev/null 2>&1
}

wine_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  XVFB_PID=""
  if [ -n "$WINE_TEMP_PREFIX" ]; then rm -rf "$WINE_TEMP_PREFIX"; fi
  WINE_TEMP_PREFIX=""
}
