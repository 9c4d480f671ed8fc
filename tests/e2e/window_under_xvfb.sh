#!/usr/bin/env bash
# The real game on a virtual X server: its window opens titled "VOLUKIRA!", 640 x 640 with a
# 24 x 24 icon; a second copy ends at once with status 255 (-1); closing the window ends the
# game with status 0. Xvfb and the game are ended whatever happens, and every wait is bounded.
# Usage: window_under_xvfb.sh GAME CLOSE_WINDOW (run from the repository root, where file/ is).
set -uo pipefail
game=$1
close_window=$2

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; } >&2
  done
  exit 1
}
# Waits up to $1 tenths of a second for the command after it to succeed.
within() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
running() { kill -0 "$game_pid" 2>/dev/null; }
# Sets $window to the game's window once it shows; gives up early if the game has ended.
window=""
window_or_end() {
  window=$(xdotool search --onlyvisible --name '^VOLUKIRA!$' | head -n 1)
  [ -n "$window" ] || ! running
}

# Xvfb picks a free display by itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
within 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

"$game" 2>"$work/game.log" &
game_pid=$!
within 300 window_or_end
[ -n "$window" ] || fail "no window titled VOLUKIRA! appeared"

geometry=$(xwininfo -id "$window")
grep -q "Width: 640" <<<"$geometry" && grep -q "Height: 640" <<<"$geometry" || fail "the window is not 640 x 640"
xprop -id "$window" _NET_WM_ICON | grep -q "Icon (24 x 24)" || fail "the window has no 24 x 24 icon"

timeout 10 "$game" 2>"$work/second-copy.log"
status=$?
[ "$status" -eq 255 ] || fail "a second copy ended with status $status, not 255"
running || fail "the first copy ended when the second started"

"$close_window" "$window" || fail "could not ask the window to close"
within 200 eval '! running' || fail "the game still runs 20 s after its window was closed"
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status after its window was closed, not 0"
echo "window opened, second copy refused, closed with status 0"
