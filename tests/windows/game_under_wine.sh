#!/usr/bin/env bash
# The Windows build as a player meets it, under Wine on a virtual X server with a window
# manager: unzipped into a folder named with spaces and Japanese letters and started there with
# no argument (a double click), it finds its files; --help prints, a wrong option ends with
# status 2; the title shows in its many colours, with the window icon; a second copy hands over
# to the first and ends with status 0; Return leads through the instructions into play; P
# pauses (the field dims) and M mutes; closing the window as the window manager does ends the
# game with status 0, and the muted sound is kept in the player's AppData folder.
# Usage: game_under_wine.sh ZIP NAME SHOTS   (run from the repository root, with WINEPREFIX the
#   run's Wine folder, whose virtual X server it uses)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zip=$(realpath "$1")
name=$2
shots=$3
: "${WINEPREFIX:?the Wine folder to use}"
source "$here/../e2e/session.sh"
source "$here/wine_env.sh" "$WINEPREFIX"
[ -n "${DISPLAY:-}" ] || fail "the Wine folder has no virtual X server (tests/windows/wine_folder.sh)"
rm -rf "$shots"
mkdir -p "$shots"

folder="$work/ゲーム フォルダ"
mkdir -p "$folder"
(cd "$folder" && unzip -q "$zip") || fail "the zip does not unzip"
exe="$folder/$name/volukira.exe"
cd "$work"  # started from elsewhere, as Explorer does: the program finds its files beside it

help=$(timeout 60 wine "$exe" --help 2>&1 | tr -d '\r')
grep -q -- '--verify' <<<"$help" || fail "--help did not print the options: $help"
timeout 60 wine "$exe" --no-such-option >"$work/wrong-option.log" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "a wrong option ended with status $status, not 2"
grep -q -- '--no-such-option' "$work/wrong-option.log" || fail "a wrong option was not named"

wine "$exe" >"$work/game.log" 2>&1 &
game_pid=$!
within 600 window_or_end
[ -n "$window" ] || fail "no window titled VOLUKIRA! appeared"
xprop -id "$window" _NET_WM_ICON | grep -q "Icon (" || fail "the window has no icon"
source "$here/window_checks.sh"
read_window_size
[ "${width:-0}" -ge 640 ] && [ "$width" -eq "$height" ] || fail "the window is $width x $height, not a square of the field"

before_failing() { shot failure; }

xdotool windowfocus --sync "$window" || fail "could not focus the window"
within 300 title_shown || fail "the title does not show: $(colours title) colours, $(pixel title 20 630) at (20, 630)"

timeout 60 wine "$exe" >"$work/second-copy.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "a second copy ended with status $status, not 0"
[ -s "$work/second-copy.log" ] && fail "a second copy said something"
running || fail "the first copy ended when the second started"
windows=$(xdotool search --onlyvisible --name '^VOLUKIRA!$' | wc -l)
[ "$windows" -eq 1 ] || fail "$windows windows titled VOLUKIRA! after the second copy, not 1"

xdotool windowfocus --sync "$window" || fail "could not focus the window again"
into_play
bright=$(brightness play)
press p
within 50 eval 'shot paused && (( $(brightness paused) * 3 < bright * 2 ))' ||
  fail "P did not dim the field: brightness $(brightness paused) against $bright in play"
press m
sleep 0.3
press p

wmctrl -i -c "$window" || fail "the window manager could not be asked to close the window"
within 200 eval '! running' || fail "the game still runs 20 s after its window was closed"
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status after its window was closed, not 0"
settings=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/volukira/settings.toml' | head -n 1)
[ -n "$settings" ] || fail "no settings.toml in the player's AppData\\Roaming\\volukira"
grep -qx 'mute = true' "$settings" || fail "the muted sound was not kept: $(cat "$settings")"
echo "started from \"ゲーム フォルダ\": help, wrong option, title ($(colours title) colours), second copy, instructions, play, pause, mute, closed with status 0, settings in AppData"
