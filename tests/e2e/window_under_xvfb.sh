#!/usr/bin/env bash
# The real game on a virtual X server: its window opens titled "VOLUKIRA!", 640 x 640 with a
# 24 x 24 icon (on an 800 x 800 screen, with room kept for a title bar, the field fits once); a
# second copy has the first raise its window and ends at once with status 0, saying nothing and
# opening no window of its own; Return leads from the title
# through the instructions into play; closing the window ends the game with status 0. Xvfb and
# the game are ended whatever happens, and every wait is bounded.
# Usage: window_under_xvfb.sh GAME X_WINDOW (run from the repository root, where file/ is).
set -uo pipefail
game=$1
x_window=$2

source "$(dirname "$0")/session.sh"
start_xvfb 800x800

"$game" 2>"$work/game.log" &
game_pid=$!
within 300 window_or_end
[ -n "$window" ] || fail "no window titled VOLUKIRA! appeared"

geometry=$(xwininfo -id "$window")
grep -q "Width: 640" <<<"$geometry" && grep -q "Height: 640" <<<"$geometry" || fail "the window is not 640 x 640"
xprop -id "$window" _NET_WM_ICON | grep -q "Icon (24 x 24)" || fail "the window has no 24 x 24 icon"

timeout 10 "$game" 2>"$work/second-copy.log"
status=$?
[ "$status" -eq 0 ] || fail "a second copy ended with status $status, not 0"
[ -s "$work/second-copy.log" ] && fail "a second copy said something"
running || fail "the first copy ended when the second started"
windows=$(xdotool search --name '^VOLUKIRA!$' | wc -l)
[ "$windows" -eq 1 ] || fail "$windows windows titled VOLUKIRA! after the second copy, not 1"

# The screens, told apart by a pixel or two: the title's dark dusk band at the bottom left, the
# instructions' white page, and in play the light plates of the HUD in both bottom corners.
pixel() { "$x_window" pixel "$window" "$1" "$2"; }
light() { local c; c=$(pixel "$1" "$2") && (( 16#${c:0:2} > 160 && 16#${c:2:2} > 160 && 16#${c:4:2} > 160 )); }
xdotool windowfocus --sync "$window" || fail "could not focus the window"
within 150 eval '! light 20 630' || fail "the title does not show: $(pixel 20 630) at (20, 630)"
press Return
within 150 eval '[ "$(pixel 20 20)" = ffffff ]' || fail "Return on the title did not show the instructions"
# The instructions do not look at Return for their first half second: pressed until play shows.
within 150 eval 'press Return; light 20 630 && light 590 632' || fail "Return on the instructions did not start play"

"$x_window" close "$window" || fail "could not ask the window to close"
ends_with_status_0 "its window was closed"
echo "window opened, second copy handed over to it, title, instructions and play shown, closed with status 0"
