#!/usr/bin/env bash
# The game on a machine whose drawing cannot keep up: every present takes 40 ms more (a preloaded
# SDL_RenderPresent), so that at most one frame in three can be shown at 60 a second. The game
# drops the drawing of the frames that start late and goes on updating: a session recorded while
# it does so verifies as the same, headless, and the game says that it dropped frames. Every wait
# is bounded.
# Usage: dropped_frames_under_xvfb.sh GAME X_WINDOW SLOW_PRESENT_LIBRARY (from the repository
# root, where file/ is; alone in its network namespace, as the game allows one copy per namespace).
set -uo pipefail
game=$1
x_window=$2
slow_present=$3

source "$(dirname "$0")/session.sh"
start_xvfb 1000x800

LD_PRELOAD="$slow_present" SLOW_PRESENT_MS=40 "$game" --verbose --record "$work/run.vkr" 2>"$work/game.log" &
game_pid=$!
within 300 window_or_end
[ -n "$window" ] || fail "no window titled VOLUKIRA! appeared"
window_pixel() { "$x_window" pixel "$window" "$1" "$2"; }
within 200 eval '[ "$(window_pixel 320 320)" != 000000 ]' || fail "the title did not show"
press Return
within 100 eval '[ "$(window_pixel 20 20)" = ffffff ]' || fail "Return on the title did not show the instructions"
# The instructions take Return only after half a second: pressed until play shows its HUD plates.
light() { local c; c=$(window_pixel "$1" "$2") && (( 16#${c:0:2} > 160 && 16#${c:2:2} > 160 && 16#${c:4:2} > 160 )); }
in_play() { [ "$(window_pixel 20 20)" != ffffff ] && light 20 630 && light 590 631; }
go_on() { in_play || { press Return; in_play; }; }
within 100 go_on || fail "Return on the instructions did not start play"

# Play on, the angel moving right, until the window has shown eight different pictures of play
# (told apart by a column of pixels down the middle of the field).
xdotool keydown Right
pictures=()
new_picture() {
  local picture
  picture=$(for y in 60 220 380 540; do window_pixel 320 "$y"; done | tr -d '\n')
  [[ " ${pictures[*]} " == *" $picture "* ]] || pictures+=("$picture")
  ((${#pictures[@]} >= 8))
}
within 200 new_picture || fail "play showed only ${#pictures[@]} different pictures"
xdotool keyup Right
quit_by_ctrl_q

dropped=$(sed -n 's/^.*: \([0-9]*\) frames of play were not drawn, to keep time$/\1/p' "$work/game.log")
[ -n "$dropped" ] && ((dropped > 0)) || fail "the game dropped no frame with every present 40 ms late"
verified=$(SDL_VIDEODRIVER=dummy "$game" --verify "$work/run.vkr" 2>&1)
[[ "$verified" == *", the same" ]] || fail "the session recorded while frames were dropped does not verify: $verified"
played=$(sed -n 's/^.*: \([0-9]*\) frames played, the same$/\1/p' <<<"$verified")
((dropped < played)) || fail "$dropped frames dropped of $played played"
echo "$dropped of $played frames dropped, every present 40 ms late; $verified"
