# What the end-to-end scripts share, sourced by them: a work folder, the processes they start
# (ended whatever happens), bounded waits, failing with the logs, a virtual X server, and the
# game's window. A script sets game_pid when it starts the game, adds what else it starts to
# started, and may define before_failing (a screenshot, say).
work=$(mktemp -d)
# The game keeps its settings and best run here, never in the account's own folders.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
started=()
game_pid=""
# Each process started is asked to end, given five seconds, then ended outright: a failed check
# ends the test there, whatever the processes do.
cleanup() {
  local pids=("${started[@]}")
  [ -n "$game_pid" ] && pids=("$game_pid" "${pids[@]}")
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
before_failing() { :; }
fail() {
  echo "FAILED: $*" >&2
  before_failing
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
# A player's press: the key held for a tenth of a second.
press() { timeout 10 xdotool keydown "$1" && sleep 0.1 && timeout 10 xdotool keyup "$1"; }
# The game, asked to end by what $1 says, ends within 20 s with status 0.
ends_with_status_0() {
  within 200 eval '! running' || fail "the game still runs 20 s after $1"
  wait "$game_pid"
  local status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the game ended with status $status after $1, not 0"
}
# Sets $window to the game's window once it shows; gives up early if the game has ended.
window=""
window_or_end() {
  window=$(timeout 10 xdotool search --onlyvisible --name '^VOLUKIRA!$' | head -n 1)
  [ -n "$window" ] || ! running
}
# Starts Xvfb with a screen of $1 (WIDTHxHEIGHT) on a display it picks, and points the game at it.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  started+=($!)
  within 100 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
}
# Ctrl+Q, as a player quits: the game is gone within 20 s, with status 0.
quit_by_ctrl_q() {
  xdotool key ctrl+q
  within 200 eval '! running' || fail "the game still runs 20 s after Ctrl+Q"
  wait "$game_pid"
  local status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the game ended with status $status after Ctrl+Q, not 0"
}
