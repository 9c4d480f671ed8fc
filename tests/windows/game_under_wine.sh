#!/usr/bin/env bash
# The Windows build as a player meets it, under Wine on a virtual X server with a window
# manager: unzipped into a folder named with spaces and Japanese letters and started there with
# no argument (a double click), it finds its files; --help prints, a wrong option ends with
# status 2; started as Explorer does, alone in a folder, it says why in a message box; with no
# locale variable the system's language chooses the texts; the title shows in its many colours, with the window icon; a second copy hands over
# to the first and ends with status 0; Return leads through the instructions into play; P
# pauses (the field dims) and M mutes (saying so over the field); closing the window as the window
# manager does ends the game with status 0, and the muted sound is kept in the player's AppData
# folder. A check that fails ends the script there, with its reason and the game's log, and the
# Windows programs it started end with it.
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
source "$here/window_checks.sh"
# Whatever check fails, the Windows programs started from the work folder end with the script.
trap 'end_windows_programs; cleanup' EXIT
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

# Started as Explorer starts it (no console), the program alone in a folder says in a message
# box why it cannot start, and ends with status 1 once the player has closed the box.
mkdir -p "$work/alone"
cp "$exe" "$work/alone/"
wine start /wait /unix "$work/alone/volukira.exe" >"$work/alone.log" 2>&1 &
alone_pid=$!
started+=($alone_pid)
box=""
box_shown() {
  box=$(timeout 10 xdotool search --onlyvisible --name '^VOLUKIRA!$' 2>/dev/null | head -n 1)
  [ -n "$box" ] || ! kill -0 "$alone_pid" 2>/dev/null
}
within 300 box_shown
[ -n "$box" ] || fail "no message box told why the program alone could not start"
box_width=$(timeout 10 xwininfo -id "$box" | awk '/Width:/ {print $2}')
(( ${box_width:-640} < 640 )) || fail "a window ${box_width:-of no width} wide showed, not a message box"
window=$box shot message-box
window=$box focus && timeout 10 xdotool key Return
within 100 eval '! kill -0 "$alone_pid" 2>/dev/null' || fail "the program alone did not end when its message box was closed"
wait "$alone_pid"
status=$?
[ "$status" -eq 1 ] || fail "the program alone ended with status $status, not 1"

# A player's first start: no settings of an earlier one in the player's AppData (the sound on).
rm -f "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/volukira/settings.toml
# As on Windows, no locale variable of messages: the language is the system's (Wine's without
# them, en_US). The characters of names are UTF-8 all the same, for Wine to read the folder's.
env -u LANG -u LC_ALL -u LC_MESSAGES -u LANGUAGE LC_CTYPE=C.UTF-8 VOLUKIRA_VERBOSE=1 wine "$exe" >"$work/game.log" 2>&1 &
game_pid=$!
within 600 window_or_end
[ -n "$window" ] || fail "no window titled VOLUKIRA! appeared"
timeout 10 xprop -id "$window" _NET_WM_ICON | grep -q "Icon (" || fail "the window has no icon"
read_window_size
[ "${width:-0}" -ge 640 ] && [ "$width" -eq "$height" ] || fail "the window is $width x $height, not a square of the field"

before_failing() { shot failure; }

focus || fail "could not focus the window"
within 300 title_shown || fail "the title does not show: $(colours title) colours, $(pixel title 20 630) at (20, 630)"

timeout 60 wine "$exe" >"$work/second-copy.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "a second copy ended with status $status, not 0"
[ -s "$work/second-copy.log" ] && fail "a second copy said something"
running || fail "the first copy ended when the second started"
windows=$(timeout 10 xdotool search --onlyvisible --name '^VOLUKIRA!$' | wc -l)
[ "$windows" -eq 1 ] || fail "$windows windows titled VOLUKIRA! after the second copy, not 1"

focus || fail "could not focus the window again"
into_play
bright=$(brightness play)
press p
within 50 eval 'shot paused && (( $(brightness paused) * 3 < bright * 2 ))' ||
  fail "P did not dim the field: brightness $(brightness paused) against $bright in play"
# M says so over the paused field ("SOUND OFF", just below the pause picture's panel across the top),
# before P lets play go on.
top_of() { convert "$shots/$1.png" -crop "${width}x$((height / 2))+0+0" +repage -format '%#' info:; }
press m
within 50 eval 'shot muted && [ "$(top_of muted)" != "$(top_of paused)" ]' ||
  fail "M did not say so in the upper half of the paused field"
press p

close_as_a_player
settings=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/volukira/settings.toml' | head -n 1)
[ -n "$settings" ] || fail "no settings.toml in the player's AppData\\Roaming\\volukira"
grep -qx 'mute = true' "$settings" || fail "the muted sound was not kept: $(cat "$settings")"
grep -q "catalogue en .*(the system's language en_US)" "$work/game.log" || fail "the system's language did not choose the texts"
echo "started from \"ゲーム フォルダ\": help, wrong option, message box, title ($(colours title) colours), second copy, instructions, play, pause, mute, closed with status 0, settings in AppData"
