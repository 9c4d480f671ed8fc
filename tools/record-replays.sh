#!/usr/bin/env bash
# Records the sessions kept in tests/replays/ by playing scripted keys through the real game on
# a virtual X server. Each session runs in a network namespace of its own (the one-copy lock is
# per namespace), all at once; every recording takes as long as its play.
# Usage: tools/record-replays.sh GAME X_WINDOW [SESSION...]   (default: every session)
#   X_WINDOW is the end-to-end tests' helper (build/tests/e2e/volukira_x_window), which closes
#   the window as a window manager would.
set -euo pipefail
game=$(realpath "$1")
x_window=$(realpath "$2")
shift 2
here=$(cd "$(dirname "$0")/../tests/replays" && pwd)
sessions=("$@")
[ ${#sessions[@]} -gt 0 ] || sessions=(standing-still constant-jumping wide-movement two-runs closed-mid-run)

# Keys are held for a tenth of a second unless told otherwise.
press() { xdotool keydown "$1"; sleep "${2:-0.1}"; xdotool keyup "$1"; }
# From the title into play: Return, the instructions (which ignore Return for half a second), Return.
into_play() {
  sleep 1
  press Return
  sleep 1
  press Return
}
# 7,181 frames at 60 a second, and a little for the ending's pictures to come up.
RUN_SECONDS=125

standing-still() {
  into_play
  sleep "$RUN_SECONDS"
}

constant-jumping() {
  into_play
  local end=$((SECONDS + RUN_SECONDS))
  while [ "$SECONDS" -lt "$end" ]; do press space 0.4; sleep 0.2; done
}

# Long sweeps from wall to wall, jumping and gliding on the way: it meets every kind of enemy,
# and falls out now and then.
wide-movement() {
  into_play
  local end=$((SECONDS + RUN_SECONDS)) side=Left
  while [ "$SECONDS" -lt "$end" ]; do
    xdotool keydown "$side"
    press space 0.8
    sleep 0.6
    press space 0.2
    sleep 0.9
    xdotool keyup "$side"
    [ "$side" = Left ] && side=Right || side=Left
    press space 0.3
  done
}

# A whole run, the ending, Return to the title, and into a second run to its ending.
two-runs() {
  into_play
  local end=$((SECONDS + RUN_SECONDS))
  while [ "$SECONDS" -lt "$end" ]; do press Right 0.5; press space 0.5; press Left 0.5; sleep 1; done
  press Return  # the ending: to the title
  sleep 1
  press Return  # the title: straight into play
  end=$((SECONDS + RUN_SECONDS))
  while [ "$SECONDS" -lt "$end" ]; do press space 0.3; press Left 0.7; press Right 0.7; done
}

closed-mid-run() {
  into_play
  for _ in $(seq 20); do press Right 0.3; press space 0.5; done
}

# One session on its own display: starts the game recording, plays, closes the window.
record_one() {
  local name=$1 display=$2
  # A display number of its own, so that the sessions' servers never meet in /tmp/.X11-unix.
  Xvfb ":$display" -screen 0 800x800x24 -nolisten tcp 2>/dev/null &
  local xvfb=$!
  for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  export DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  "$game" --no-settings --record "$here/$name.vkr" &
  local pid=$!
  local window=""
  for _ in $(seq 100); do
    window=$(timeout 5 xdotool search --onlyvisible --name '^VOLUKIRA!$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  xdotool windowfocus --sync "$window"
  "$name"
  "$x_window" close "$window"  # the game ends as it does when the player closes it
  wait "$pid"
  kill "$xvfb"
  echo "$name: recorded"
}

display=70
for name in "${sessions[@]}"; do
  display=$((display + 1))
  unshare -n bash -c "$(declare -f press into_play record_one "$name"); RUN_SECONDS=$RUN_SECONDS game='$game' \
    x_window='$x_window' here='$here'; record_one $name $display" &
done
wait
