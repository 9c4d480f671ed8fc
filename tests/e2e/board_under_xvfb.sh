#!/usr/bin/env bash
# The real game sends a best run to a board started here (volukira-board on 127.0.0.1, a SQLite
# file in the work folder), as a player does: a run kept among the best runs (a recorded session of
# one whole run, under the name of the day it was played) and the board's address in the settings;
# O, up to "Best runs", Return; S sends the chosen run and the footer shows the rank the board
# gave it, which the board has stored under the player's name with the souls the game counted; a
# click on the run's "Send" button sends it again (the board keeps it once: the same rank); with
# the board gone, S says the board did not answer. --verbose names each answer. Screenshots of
# each step go into SHOTS_DIR, to be looked at.
# Usage: board_under_xvfb.sh GAME X_WINDOW BOARD SHOTS_DIR (run from the repository root, where file/ is; in a
# network namespace of its own with its loopback up, as the game allows one copy per namespace).
set -uo pipefail
game=$1
x_window=$2
board=$3
shots=$4

source "$(dirname "$0")/session.sh"
mkdir -p "$shots"
rm -f "$shots"/*.png
shot() { import -window "${window:-root}" "$shots/$1.png" 2>/dev/null; }
before_failing() { shot failure; }

# The board, on a port of its choosing.
"$board" --listen 127.0.0.1:0 --db "sqlite:$work/board.sqlite" --data "$PWD" >"$work/board.out" 2>"$work/board.log" &
board_pid=$!
started+=("$board_pid")
within 300 grep -q 'listening on' "$work/board.out" || fail "the board did not start"
url=$(sed -n 's/.*listening on \(http:[^ ]*\).*/\1/p' "$work/board.out")
runs_on_board() {
  python3 -c 'import json, sys; sys.path.insert(0, "tests/board"); import boardlib
print(json.dumps([[r["name"], r["souls"], r["rank"]] for r in boardlib.all_runs(sys.argv[1])]))' "$url"
}

# A best run of 3 souls, played on the 2nd of January, and the board in the settings.
mkdir -p "$XDG_DATA_HOME/volukira/best-runs" "$XDG_CONFIG_HOME/volukira"
cp tests/replays/constant-jumping.vkr "$XDG_DATA_HOME/volukira/best-runs/2026-01-02_03-04-05.vkr"
printf '[board]\naddress = "%s"\nname = "Xvfb Angel"\n' "$url" >"$XDG_CONFIG_HOME/volukira/settings.toml"

start_xvfb 1280x1024
"$game" --lang en --verbose --scale 1 2>"$work/game.log" &
game_pid=$!
within 300 window_or_end
[ -n "$window" ] || fail "no window titled VOLUKIRA! appeared"
xdotool windowfocus --sync "$window" || fail "could not give the window the keyboard"
window_pixel() { "$x_window" pixel "$window" "$1" "$2"; }
press() { xdotool keydown "$1" && sleep 0.1 && xdotool keyup "$1"; }
within 200 eval '[ "$(window_pixel 320 320)" != 000000 ]' || fail "the title did not show"
shot 1-title

# The options, up three rows from the first (past "Close" and "Back to defaults") to "Best runs".
press o
for _ in 1 2 3; do press Up; done
press Return
# The best runs' page: its one run, and the run's "Send" button in the blue of the page's bars.
within 150 eval '[ "$(window_pixel 620 90)" = 1e285a ]' || fail "no Send button on the best runs: $(window_pixel 620 90)"
shot 2-best-runs-with-send

answers() { grep -c 'the board at .* answered: ' "$work/game.log"; }
press s
within 600 eval '[ "$(answers)" -ge 1 ]' || fail "no answer from the board was said"
grep -q "answered: ranked 1 (run 1, 3 souls)" "$work/game.log" ||
  fail "the board's answer: $(grep answered "$work/game.log")"
sleep 0.5
shot 3-sent-rank-1
on_board=$(runs_on_board)
[ "$on_board" = '[["Xvfb Angel", 3, 1]]' ] || fail "the board holds $on_board"

# The button, clicked: the same run again, kept once, with the same rank.
xdotool mousemove --window "$window" 620 90 click 1
within 600 eval '[ "$(answers)" -ge 2 ]' || fail "a click on Send did not send the run"
[ "$(grep 'answered: ' "$work/game.log" | tail -n 1 | sed 's/.*answered: //')" = "ranked 1 (run 1, 3 souls)" ] ||
  fail "sent again: $(grep answered "$work/game.log" | tail -n 1)"
[ "$(runs_on_board)" = "$on_board" ] || fail "sent twice, the board holds $(runs_on_board)"

# With the board gone: no answer, and it is said.
kill "$board_pid" 2>/dev/null
wait "$board_pid" 2>/dev/null
press s
within 600 eval '[ "$(answers)" -ge 3 ]' || fail "with the board gone, nothing was said"
grep 'answered: ' "$work/game.log" | tail -n 1 | grep -q 'answered: unreachable: ' ||
  fail "with the board gone: $(grep answered "$work/game.log" | tail -n 1)"
sleep 0.5
shot 4-board-gone

quit_by_ctrl_q
echo "a best run sent from the options: rank 1 shown, kept on the board as $on_board; sent again by a click," \
  "kept once; with the board gone, no answer said"
