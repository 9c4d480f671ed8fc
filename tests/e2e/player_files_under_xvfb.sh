#!/usr/bin/env bash
# The real game started over bad player's files, one at a time: a settings file or a best run
# that is a pipe (FIFO), a folder, larger than 64 KiB, random bytes, or a file whose bytes the
# system will not give. Each time the window opens and the title shows, standard error has one
# line naming the file and why, and the foot of the field says it too, in English with --lang en;
# the bad file is left as it was. Then --no-settings over a settings file of the player's: the
# file is neither read nor written, though a setting changed (the volume) during the run.
# Screenshots of each start go into SHOTS_DIR, to be looked at. Every wait is bounded.
# Usage: player_files_under_xvfb.sh GAME X_WINDOW SHOTS_DIR (run from the repository root, where
# file/ is; alone in its network namespace, as the game allows one copy per namespace).
set -uo pipefail
game=$1
x_window=$2
shots=$3

source "$(dirname "$0")/session.sh"
mkdir -p "$shots"
start_xvfb 800x800
folder="$XDG_CONFIG_HOME/volukira"
data="$XDG_DATA_HOME/volukira"
# Every tool that talks to the X server is given a bound of its own: a hung one fails the case.
pixel() { timeout 10 "$x_window" pixel "$window" "$1" "$2"; }
# How many near-white pixels the foot of the field holds (where a notice is written).
foot_ink() {
  timeout 20 import -window "$window" "$work/foot.png" 2>/dev/null &&
    convert "$work/foot.png" -crop 640x44+0+590 -colorspace gray -threshold 85% -format '%[fx:round(mean*w*h)]' info:
}

# Starts the game with the words given, waits for its title; sets $window.
start_game() {
  : >"$work/game.log"
  "$game" --lang en "$@" 2>"$work/game.log" &
  game_pid=$!
  window=""
  within 200 window_or_end
  # On a busy machine the X server now and then refuses a connection: the game says so and ends.
  # That is the server's doing, not the game's: it is started once more.
  if [ -z "$window" ] && grep -q 'no video' "$work/game.log"; then
    wait "$game_pid"
    cat "$work/game.log" >>"$work/refused.log"
    "$game" --lang en "$@" 2>"$work/game.log" &
    game_pid=$!
    within 200 window_or_end
  fi
  [ -n "$window" ] || fail "$case: no window appeared within 20 s"
  within 100 eval '[ "$(pixel 320 320)" != 000000 ]' || fail "$case: the title did not show"
}
close_game() {
  timeout 10 "$x_window" close "$window" || fail "$case: could not ask the window to close"
  ends_with_status_0 "its window was closed ($case)"
}

# The foot of the title with good files, to compare with.
case="good files"
mkdir -p "$folder" "$data"
start_game
within 30 eval '[ -n "$(foot_ink)" ]' || fail "cannot read the window back"
plain_ink=$(foot_ink)
close_game

# name | file | how it is made | why, as said on standard error
cases=(
  "settings a pipe|$folder/settings.toml|mkfifo|it is a pipe (FIFO), not a file"
  "best run a pipe|$data/best.toml|mkfifo|it is a pipe (FIFO), not a file"
  "settings a folder|$folder/settings.toml|mkdir|it is a folder, not a file"
  "settings too large|$folder/settings.toml|large|it is larger than 64 KiB"
  "settings random bytes|$folder/settings.toml|random|it is not text (UTF-8)"
  "best run random bytes|$data/best.toml|random|no best run is known"
  "settings unreadable|$folder/settings.toml|unreadable|Input/output error"
)
n=0
for entry in "${cases[@]}"; do
  IFS='|' read -r case file how why <<<"$entry"
  n=$((n + 1))
  rm -rf "$folder/settings.toml" "$data/best.toml"
  case $how in
    mkfifo) mkfifo "$file" ;;
    mkdir) mkdir "$file" ;;
    large) head -c 100000 /dev/zero | tr '\0' '#' >"$file" ;;
    random) head -c 4000 /dev/urandom >"$file" ;;
    # A regular file whose bytes the system refuses to give, whoever reads it (root too).
    unreadable) ln -s /proc/self/mem "$file" ;;
  esac
  start_game
  within 30 eval '(( $(foot_ink) > plain_ink + 150 ))' ||
    fail "$case: no notice at the foot of the field ($(foot_ink) light pixels, $plain_ink without)"
  shot_name="$shots/$n-$(tr ' ' '-' <<<"$case").png"
  timeout 20 import -window root "$shot_name" 2>/dev/null
  lines=$(grep -c . "$work/game.log")
  [ "$lines" -eq 1 ] || fail "$case: $lines lines on standard error, not 1"
  grep -qF "$file" "$work/game.log" || fail "$case: the line does not name $file"
  grep -qF "$why" "$work/game.log" || fail "$case: the line does not say \"$why\""
  close_game
  echo "$case: said in one line and shown at the foot of the field"
  case $how in
    mkfifo) [ -p "$file" ] || fail "$case: the pipe was replaced" ;;
    mkdir) [ -d "$file" ] || fail "$case: the folder was replaced" ;;
  esac
done

# --no-settings over the player's own file: not read (--verbose would say "settings from"), and
# not written though M and - changed the sound.
case="--no-settings"
rm -rf "$folder/settings.toml" "$data/best.toml"
printf '[sound]\nvolume = 30\n' >"$folder/settings.toml"
cp "$folder/settings.toml" "$work/settings.before"
start_game --no-settings --verbose
timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus the window"
press minus
press m
close_game
grep -q "settings from" "$work/game.log" && fail "$case: the settings file was read"
cmp -s "$folder/settings.toml" "$work/settings.before" || fail "$case: the settings file was written: $(cat "$folder/settings.toml")"
[ "$(ls "$folder")" = settings.toml ] || fail "$case: files beside the settings: $(ls "$folder")"
echo "each bad player's file said once and shown at the foot of the field; --no-settings left the file alone"
