#!/usr/bin/env bash
# The Wine folder (prefix) the Windows build's tests share, made afresh once at the start of a
# run (Wine's first start, some 15 s) and taken away at its end. With it a virtual X server
# under a window manager, which every Wine process of the run is pointed at (wine_env.sh):
# Wine's desktop process takes the display of the first program started, and a window can be
# made only if it has one. Their state is kept beside the folder, in PREFIX.session/.
# Usage: wine_folder.sh make|remove PREFIX
set -uo pipefail
action=$1
prefix=$2
session=$prefix.session

stop() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null
  for pid_file in "$session"/*.pid; do
    [ -f "$pid_file" ] && kill "$(cat "$pid_file")" 2>/dev/null
  done
  rm -rf "$prefix" "$session"
}

case $action in
  make)
    stop
    mkdir -p "$session"
    # Started apart from the test (its own session, its output in files), so that the test ends.
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$session/display" \
      </dev/null >"$session/xvfb.log" 2>&1 &
    echo $! >"$session/xvfb.pid"
    for _ in $(seq 100); do [ -s "$session/display" ] && break; sleep 0.1; done
    [ -s "$session/display" ] || { echo "FAILED: Xvfb did not start" >&2; cat "$session/xvfb.log" >&2; exit 1; }
    DISPLAY=:$(cat "$session/display") setsid openbox </dev/null >"$session/openbox.log" 2>&1 &
    echo $! >"$session/openbox.pid"
    source "$(dirname "$0")/wine_env.sh" "$prefix"
    wineboot --init </dev/null >"$session/wineboot.log" 2>&1
    [ -d "$WINEPREFIX/drive_c/windows/system32" ] || { echo "FAILED: Wine made no folder at $WINEPREFIX" >&2; exit 1; }
    echo "Wine folder made at $WINEPREFIX, display $DISPLAY"
    ;;
  remove) stop ;;
  *) echo "usage: $0 make|remove PREFIX" >&2; exit 2 ;;
esac
