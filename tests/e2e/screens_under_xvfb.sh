#!/usr/bin/env bash
# The real game on a 1920 x 1080 virtual screen under a window manager (Xvfb and openbox): the
# window opens at 960 x 960, as large as fits in eighths of the field, its frame on the screen;
# F11 and Alt+Enter make it cover the screen with the field scaled and centred on black, and
# bring the window back; a resized window shows the field scaled and centred; minimised, it is
# brought back by a second copy of the game, which ends with status 0; P pauses with the field
# dimmed under "PAUSE"; the instructions are in English with --lang en; keys bound in the
# settings file (K to go on, J to jump) drive the game; Ctrl+Q quits with status 0, the session
# recorded meanwhile verifies as the same, and the settings file keeps the window's size and full
# screen. Screenshots of each step go into SHOTS_DIR, to be looked at. Xvfb, openbox and the game
# are ended whatever happens, and every wait is bounded.
# Usage: screens_under_xvfb.sh GAME X_WINDOW SHOTS_DIR (run from the repository root, where
# file/ is; alone in its network namespace, as the game allows one copy per namespace).
set -uo pipefail
game=$1
x_window=$2
shots=$3

source "$(dirname "$0")/session.sh"
mkdir -p "$shots"
shot() { import -window root "$shots/$1.png" 2>/dev/null; }
before_failing() { shot failure; }

start_xvfb 1920x1080
openbox --sm-disable >"$work/openbox.log" 2>&1 &
started+=($!)
within 100 eval 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')

mkdir -p "$XDG_CONFIG_HOME/volukira"
printf '[keys]\ngo_on = ["Return", "K"]\njump = ["J"]\n' >"$XDG_CONFIG_HOME/volukira/settings.toml"
"$game" --lang en --record "$work/run.vkr" 2>"$work/game.log" &
game_pid=$!
within 300 window_or_end
[ -n "$window" ] || fail "no window titled VOLUKIRA! appeared"

size() { xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
# 1080 less a title bar and margins has room for 12 eighths of 640; once (8) would fill only two thirds.
within 150 eval '[ "$(size)" = 960x960 ]' || fail "the window opened at $(size), not 960x960"
# The frame, title bar and all, is on the screen.
frame_on_screen() {
  local top left extents
  top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y:/ { print $4 }')
  left=$(xwininfo -id "$window" | awk '/Absolute upper-left X:/ { print $4 }')
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r frame_left frame_right frame_top frame_bottom <<<"$extents"
  ((top - frame_top >= 0 && left - frame_left >= 0 && top + 960 + frame_bottom <= 1080 &&
    left + 960 + frame_right <= 1920))
}
within 150 frame_on_screen || fail "the window's frame is not on the screen: $(xwininfo -id "$window" | grep Absolute)," \
  "$(xprop -id "$window" _NET_FRAME_EXTENTS)"
xdotool windowactivate --sync "$window" || fail "could not activate the window"
screen_pixel() { "$x_window" pixel "$root" "$1" "$2"; }
window_pixel() { "$x_window" pixel "$window" "$1" "$2"; }
# The title is shown once the game has loaded what it needs: until then the window is black.
within 200 eval '[ "$(window_pixel 320 320)" != 000000 ]' || fail "the title did not show"
shot 1-title-window

# The instructions: a white page, a good ground to see where the field lies.
press Return
within 150 eval '[ "$(window_pixel 20 20)" = ffffff ]' || fail "Return on the title did not show the instructions"
shot 2-instructions-in-english-window

# Full screen: the field 1080 x 1080 from x = 420, black beside it.
fullscreen_field() {
  [ "$(size)" = 1920x1080 ] && [ "$(screen_pixel 10 20)" = 000000 ] && [ "$(screen_pixel 418 20)" = 000000 ] &&
    [ "$(screen_pixel 422 20)" = ffffff ] && [ "$(screen_pixel 1497 20)" = ffffff ] &&
    [ "$(screen_pixel 1501 20)" = 000000 ] && [ "$(screen_pixel 1910 1070)" = 000000 ] &&
    [ "$(screen_pixel 960 1075)" = ffffff ]
}
press F11
within 150 fullscreen_field || fail "F11: the window is $(size); at (418, 20) $(screen_pixel 418 20), (422, 20) $(screen_pixel 422 20), (1501, 20) $(screen_pixel 1501 20)"
shot 3-fullscreen-by-f11

# Paused: the page dimmed below a panel across the top with PAUSE; P again brings it back.
press p
dimmed() { local c; c=$(screen_pixel 422 700) && (( 16#${c:0:2} > 0x40 && 16#${c:0:2} < 0xa0 )); }
within 150 dimmed || fail "P did not dim the field: $(screen_pixel 422 700) at (422, 700)"
shot 4-paused
press p
within 150 eval '[ "$(screen_pixel 422 20)" = ffffff ]' || fail "P again did not resume"

press F11
within 150 eval '[ "$(size)" = 960x960 ]' || fail "F11 again: the window is $(size), not back to 960x960"
shot 5-window-again

# Resized to 1000 x 700: the field 700 x 700 from x = 150 of the window.
xdotool windowsize --sync "$window" 1000 700 || fail "could not resize the window"
resized_field() {
  [ "$(size)" = 1000x700 ] && [ "$(window_pixel 148 20)" = 000000 ] && [ "$(window_pixel 152 20)" = ffffff ] &&
    [ "$(window_pixel 847 20)" = ffffff ] && [ "$(window_pixel 852 20)" = 000000 ] &&
    [ "$(window_pixel 500 695)" = ffffff ]
}
within 150 resized_field || fail "resized: the window is $(size); at (148, 20) $(window_pixel 148 20), (152, 20) $(window_pixel 152 20), (852, 20) $(window_pixel 852 20)"
shot 6-resized-1000x700

# Alt+Enter switches as F11 does.
xdotool key alt+Return
within 150 fullscreen_field || fail "Alt+Enter did not show the field full screen: the window is $(size)"
xdotool key alt+Return
within 150 eval '[ "$(size)" = 1000x700 ]' || fail "Alt+Enter again: the window is $(size), not back to 1000x700"
[ "$(window_pixel 20 20)" = 000000 ] || fail "Alt+Enter was taken for Return: the instructions are gone"

# Minimised, the game is started again, as from the menu: the second copy brings the window back
# and ends with status 0, saying nothing.
viewable() { xwininfo -id "$window" | grep -q "Map State: IsViewable"; }
xdotool windowminimize --sync "$window" || fail "could not minimise the window"
within 150 eval '! viewable' || fail "the minimised window is still viewable"
timeout 10 "$game" 2>"$work/second-copy.log"
status=$?
[ "$status" -eq 0 ] || fail "a second copy ended with status $status, not 0"
[ -s "$work/second-copy.log" ] && fail "a second copy said something"
within 150 viewable || fail "the second copy did not bring the minimised window back"
within 150 eval '[ "$(size)" = 1000x700 ]' || fail "brought back, the window is $(size), not 1000x700"
shot 7-brought-back-by-a-second-copy
xdotool windowactivate --sync "$window" || fail "could not activate the window"
within 150 resized_field || fail "brought back, the field is not shown: $(window_pixel 152 20) at (152, 20)"

# Into play, full screen: the HUD's plates at the bottom corners of the field.
press F11
within 150 fullscreen_field || fail "F11 from the resized window: $(size)"
press k
light() { local c; c=$(screen_pixel "$1" "$2") && (( 16#${c:0:2} > 160 && 16#${c:2:2} > 160 && 16#${c:4:2} > 160 )); }
within 150 eval 'light 453 1063 && light 1416 1066' || fail "K, bound to go on, did not start play"
# J, bound to jump, held three times: the angel rises for the picture.
for _ in 1 2 3; do xdotool keydown j && sleep 0.3 && xdotool keyup j; done
shot 8-play-fullscreen

quit_by_ctrl_q
verified=$(SDL_VIDEODRIVER=dummy "$game" --verify "$work/run.vkr" 2>&1)
[[ "$verified" == *", the same" ]] || fail "the session recorded until Ctrl+Q does not verify: $verified"
kept="$XDG_CONFIG_HOME/volukira/settings.toml"
grep -qx 'fullscreen = true' "$kept" && grep -q '^window_width = 1000 ' "$kept" &&
  grep -q '^window_height = 700$' "$kept" && grep -qx 'jump = \["J"\]' "$kept" ||
  fail "the settings file does not keep full screen, the window's 1000 x 700 and the keys: $(cat "$kept")"
echo "960 x 960 on 1920 x 1080; F11 and Alt+Enter full screen with the field at 420..1499; paused dimmed;" \
  "resized to 1000 x 700 with the field at 150..849; minimised and brought back by a second copy;" \
  "play by bound keys; Ctrl+Q with status 0; $verified; settings kept"
