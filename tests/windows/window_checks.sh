# Sourced by the scripts that play the Windows build under Wine, after tests/e2e/session.sh
# (work, within, fail, running, game_pid): looking at the game's window ($window, once found),
# pressing keys, closing it, and ending the Windows programs started from the work folder.
# Screenshots go to $shots/NAME.png. Every call to the X server is bounded: a window that has gone
# (closed, or its game ended by a failed check) makes a call fail, never wait.

# The window's size, for pixels given in the field's 640 x 640.
read_window_size() {
  read -r width height < <(timeout 10 xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
}
# (import given a window that no longer exists would wait for a click on the screen instead.)
shown() { [ -n "$window" ] && timeout 10 xwininfo -id "$window" >/dev/null 2>&1; }
shot() { shown && timeout 20 import -window "$window" "$shots/$1.png" 2>/dev/null; }
# A pixel of a screenshot, given in the field's coordinates, as RRGGBB.
pixel() { convert "$shots/$1.png" -format "%[hex:p{$(($2 * width / 640)),$(($3 * height / 640))}]" info: | cut -c1-6; }
light() { local c; c=$(pixel "$1" "$2" "$3") && (( 16#${c:0:2} > 160 && 16#${c:2:2} > 160 && 16#${c:4:2} > 160 )); }
colours() { identify -format '%k' "$shots/$1.png"; }
brightness() { convert "$shots/$1.png" -colorspace Gray -format '%[fx:int(mean*255)]' info:; }
hold() { timeout 10 xdotool keydown "$1" && sleep "$2" && timeout 10 xdotool keyup "$1"; }
press() { hold "$1" 0.1; }

# The title in its many colours (its dusk band dark at the bottom left), once the game has
# loaded its pictures.
title_shown() { shot title && (( $(colours title) > 2000 )) && ! light title 20 630; }
# From the title through the instructions (their white page) into play (the light plates of
# the HUD in both bottom corners).
into_play() {
  within 300 title_shown || fail "the title does not show: $(colours title) colours, $(pixel title 20 630) at (20, 630)"
  press Return
  within 50 eval 'shot instructions && [ "$(pixel instructions 20 20)" = FFFFFF ]' ||
    fail "Return on the title did not show the instructions: $(pixel instructions 20 20) at (20, 20)"
  # The instructions do not look at Return for their first half second: pressed until play shows.
  within 100 eval 'press Return; shot play && light play 20 630 && light play 590 632' ||
    fail "Return on the instructions did not start play"
}

# Closes the window as a player does (the window manager asks it), and sees the game end with
# status 0.
close_as_a_player() {
  timeout 10 wmctrl -i -c "$window" || fail "the window manager could not be asked to close the window"
  within 200 eval '! running' || fail "the game still runs 20 s after its window was closed"
  wait "$game_pid"
  local status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the game ended with status $status after its window was closed, not 0"
}

# Gives the game's window the keyboard, waiting until it has it (ten seconds at most).
focus() { shown && timeout 10 xdotool windowfocus --sync "$window"; }

# Ends, by their process ids, the Windows programs whose command line names the work folder (the
# game unzipped there, a copy alone there, a session recorded there), under its Unix name or
# Wine's (Z:\tmp\...): a failed check leaves none running in the run's Wine folder, neither a game
# nor a message box, whatever Wine process started them. Called on exit, before session.sh's cleanup.
end_windows_programs() {
  local windows_work="Z:${work//\//\\}" file pid
  for file in $(grep -alsF -e "$work" -e "$windows_work" /proc/[0-9]*/cmdline); do
    pid=${file#/proc/}
    pid=${pid%/cmdline}
    [ "$pid" = $$ ] || [ "$pid" = "$BASHPID" ] || kill -9 "$pid" 2>/dev/null
  done
}
