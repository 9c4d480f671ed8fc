#!/usr/bin/env bash
# A session played and recorded by the Windows build under Wine (keys pressed on a virtual X
# server, the window closed in play) verifies as the same on Windows and on Linux: the other
# direction to the committed sessions, recorded on Linux and verified under Wine.
# Usage: replay_across_systems.sh VOLUKIRA.EXE LINUX_GAME   (run from the repository root, with
#   WINEPREFIX the run's Wine folder, whose virtual X server it uses)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
linux_game=$(realpath "$2")
: "${WINEPREFIX:?the Wine folder to use}"
source "$here/../e2e/session.sh"
source "$here/wine_env.sh" "$WINEPREFIX"
source "$here/window_checks.sh"
trap 'end_windows_programs; cleanup' EXIT
[ -n "${DISPLAY:-}" ] || fail "the Wine folder has no virtual X server (tests/windows/wine_folder.sh)"
replay="$work/played under Wine.vkr"

wine "$exe" --data "$PWD" --no-settings --record "$replay" >"$work/game.log" 2>&1 &
game_pid=$!
within 600 window_or_end
[ -n "$window" ] || fail "no window titled VOLUKIRA! appeared"
read_window_size
shots=$work
focus || fail "could not focus the window"
into_play
hold Right 0.8
hold space 0.5
hold Left 1.2
hold space 0.3
# Play goes on with every key let go (the clouds sink, the angel falls) before the window closes:
# the session ends on frames played with no key held.
shot keys-let-go || fail "no picture of the window after the keys"
let_go=$(identify -format '%#' "$shots/keys-let-go.png")
within 100 eval 'shot later && [ "$(identify -format "%#" "$shots/later.png")" != "$let_go" ]' ||
  fail "the field did not move after the keys were let go"
close_as_a_player
[ -s "$replay" ] || fail "no session was recorded"

on_windows=$(timeout 300 wine "$exe" --data "$PWD" --verify "$replay" 2>&1 | tr -d '\r')
on_linux=$(timeout 300 "$linux_game" --data "$PWD" --verify "$replay" 2>&1)
echo "Windows: $on_windows"
echo "Linux:   $on_linux"
[[ "$on_windows" == *", the same" ]] || fail "the Windows build does not play its own recording the same"
[[ "$on_linux" == *", the same" ]] || fail "the Linux build does not play the Windows build's recording the same"
frames=$(sed -n 's/.*: \([0-9]*\) frames played.*/\1/p' <<<"$on_linux")
(( ${frames:-0} > 30 )) || fail "only ${frames:-no} frames of play were recorded"
