#!/usr/bin/env bash
# The Windows installer under Wine, as a player without administrator rights uses it:
#   0. Started without /S, its welcome page shows the game's side picture and its next page the
#      game's header, pixel for pixel as the asset generator painted them (data/installer/); Cancel
#      and Yes end it without installing anything. The pages' screenshots are left in SHOTS.
#   1. /S installs the zip's files, and only them (besides uninstall.exe), in the player's
#      %LOCALAPPDATA%\Programs, with a Start-menu shortcut that starts it and the uninstaller listed
#      under HKCU\...\Uninstall; the installed game starts and plays a recorded session the same;
#      while it runs, neither the installer nor the uninstaller touches it; /S uninstalls, and
#      drive C: and HKCU\Software are as they were before (the uninstaller's own copy in %TEMP%
#      aside), the player's settings folder untouched.
#   2. Files of the player's own put in the game's folders, an install over the install, then /S
#      uninstall: exactly the player's files stay, with the folders they are in.
# Usage: installer.sh SETUP.EXE [ZIP [SHOTS]]   (the zip defaults to the one beside SETUP.EXE, the
#   screenshots to a folder taken away at the end)
# WINEPREFIX, if set, is the Wine folder to use (with the X display wine_folder.sh made for it, if
# any); otherwise a throw-away one is made and removed. Without DISPLAY, a virtual X server of its own.
set -uo pipefail
[ $# -ge 1 ] && [ $# -le 3 ] || { echo "usage: $0 SETUP.EXE [ZIP [SHOTS]]" >&2; exit 2; }
setup=$(realpath "$1")
zip=$(realpath "${2:-${1%-setup.exe}.zip}")
shots=$([ $# -lt 3 ] || realpath -m "$3")
cd "$(dirname "$0")/../.."   # the repository root, for the recorded sessions
[ -f "$setup" ] && [ -f "$zip" ] || { echo "FAILED: no $setup or no $zip" >&2; exit 1; }
version=$(basename "$zip" | sed -n 's/^volukira-\(.*\)-windows-x64\.zip$/\1/p')
replay=$(ls tests/replays/*.vkr | head -n 1)

scratch=$(mktemp -d)
if [ -n "${WINEPREFIX:-}" ]; then
  source tests/windows/wine_env.sh "$WINEPREFIX"   # the run's X display, if wine_folder.sh made one
else
  scratch_prefix=1
  export WINEPREFIX=$scratch/wine
fi
# No menu entries of the host's made for the shortcut (winemenubuilder), no Mono or Gecko asked for.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Windows' own video driver; no sound device here.
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\volukira'

# Waits up to $1 seconds for the command after it to succeed, trying it every fifth of a second.
within_seconds() {
  local until=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.2
  done
}

# Ends what the test started: the game (if a failed check left it running), a throw-away prefix's
# Wine, the virtual X server.
close() {
  [ -z "${gui:-}" ] || kill -9 "$gui" 2> /dev/null
  [ -z "${game:-}" ] || kill -9 "$game" 2> /dev/null
  [ -z "${scratch_prefix:-}" ] || wineserver -k 2> /dev/null
  [ -z "${xvfb:-}" ] || { kill "$xvfb"; wait "$xvfb" 2> /dev/null; }
  rm -rf "$scratch"
}
trap close EXIT

# The game's window goes to this X display, or to a virtual one of the test's own; Wine takes the
# display when the prefix starts, so before any other Wine call.
if [ -z "${DISPLAY:-}" ]; then
  exec 3> "$scratch/display"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  exec 3>&-
  within_seconds 10 test -s "$scratch/display" || { echo "FAILED: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(cat "$scratch/display")"
fi

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
# Windows' folders of the player's (the first call also makes the prefix).
IFS='|' read -r appdata localappdata temp < <(wine cmd /c 'echo %APPDATA%^|%LOCALAPPDATA%^|%TEMP%' 2>/dev/null | tr -d '\r')
[ -n "${temp:-}" ] || { echo "FAILED: Wine does not start (WINEPREFIX=$WINEPREFIX)" >&2; exit 1; }
# A Windows path as the Unix one, through drive_c rather than the dosdevices link.
unix() { realpath -m "$(winepath -u "$1" 2>/dev/null | tr -d '\r')"; }
drive_c=$(realpath "$WINEPREFIX/drive_c")
settings_unix=$(unix "$appdata\\volukira")
temp_unix=$(unix "$temp")
shortcut_unix=$(unix "$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\VOLUKIRA!.lnk")

# What the player has: every file and folder of drive C: (but %TEMP% and the game's settings
# folder, which are not the installer's), and the player's programs' registry (HKCU\Software).
snapshot() {
  find "$drive_c" \( -path "$temp_unix" -o -path "$settings_unix" \) -prune -o -print | sort > "$scratch/$1.files"
  wine reg export 'HKCU\Software' "$(winepath -w "$scratch/$1.utf16" 2>/dev/null | tr -d '\r')" /y > /dev/null 2>&1 ||
    fail "reg export of HKCU\\Software"
  # Wine's own keys aside: it notes there what the game's window did to the mouse, for instance.
  iconv -f UTF-16 -t UTF-8 "$scratch/$1.utf16" | tr -d '\r' |
    awk '/^\[/ { wine = index($0, "[HKEY_CURRENT_USER\\Software\\Wine") == 1 } !wine' > "$scratch/$1.reg"
}
same_as_before() {
  diff "$scratch/before.files" "$scratch/$1.files" > "$scratch/files.diff" ||
    fail "$2: the disk differs from before the install:$(echo; head -n 20 "$scratch/files.diff")"
  diff "$scratch/before.reg" "$scratch/$1.reg" > "$scratch/reg.diff" ||
    fail "$2: HKCU\\Software differs from before the install:$(echo; head -n 20 "$scratch/reg.diff")"
}
# The value of one name of the uninstall key, or nothing.
value() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" "$scratch/key"; }
install() {
  timeout 300 wine "$setup" /S || fail "$1: the installer exited $?"
  location=$(wine reg query "$key" /v InstallLocation 2>/dev/null | tr -d '\r' | sed -n 's/^ *InstallLocation *REG_SZ *//p')
  [ -n "$location" ] || { fail "$1: no InstallLocation under $key"; return 1; }
  installed=$(unix "$location")
}
# The uninstaller copies itself to %TEMP% and returns at once; its copy deletes uninstall.exe and
# takes the key away last: waits for both, a minute at most.
uninstalled() { [ ! -e "$installed/uninstall.exe" ] && ! wine reg query "$key" > /dev/null 2>&1; }
uninstall() {
  timeout 300 wine "$installed/uninstall.exe" /S || fail "$1: the uninstaller exited $?"
  within_seconds 60 uninstalled || { fail "$1: the uninstaller did not finish in a minute"; return 1; }
}

# A prefix shared with other tests must not hold the game installed already (an earlier run that
# failed half-way): the checks below start from a player's Windows without it.
if wine reg query "$key" > /dev/null 2>&1 || [ -e "$shortcut_unix" ]; then
  echo "FAILED: VOLUKIRA! is installed in $WINEPREFIX already (left by an earlier run?)" >&2
  exit 1
fi

# Windows' own places the entry and the folder go in, there on a player's Windows before any
# install (a new Wine prefix has neither yet): the installer fills them and the uninstaller leaves them.
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /f > /dev/null 2>&1 || fail "reg add"
mkdir -p "$(unix "$localappdata\Programs")"

# The player's settings folder, to see the uninstaller leave it alone: a file of the test's own in
# it (the folder made, and taken away after, if the prefix has none).
made_settings=0
[ -d "$settings_unix" ] || { mkdir -p "$settings_unix" && made_settings=1; }
marker="$settings_unix/kept-by-the-uninstaller.txt"
echo "the player's" > "$marker"
snapshot before

# 0. The pages of the installer started as a player starts it, with its pictures.
[ -n "$shots" ] || shots=$scratch/shots
rm -rf "$shots" && mkdir -p "$shots"
# The page's screenshot $1 holds the picture data/installer/$2 at ($3, 0), pixel for pixel.
shows() {
  timeout 20 import -window "$page" "$shots/$1.png" 2> /dev/null &&
    convert "$shots/$1.png" -crop "$(identify -format '%wx%h' "data/installer/$2")+$3+0" +repage "$scratch/$1-picture.png" &&
    compare -metric AE "$scratch/$1-picture.png" "data/installer/$2" null: 2> /dev/null
}
# The message box the installer asks in, a window of its own beside the page.
asks() {
  box=$(timeout 10 xdotool search --onlyvisible --name '^VOLUKIRA! Setup' | grep -vx "$page" | head -n 1)
  [ -n "$box" ]
}
key_to() { timeout 10 xdotool windowfocus --sync "$1" && timeout 10 xdotool key "$2"; }
failures_before=$failures
wine "$setup" > /dev/null 2>&1 &
gui=$!
page=$(timeout 120 xdotool search --sync --onlyvisible --name '^VOLUKIRA! Setup' 2> /dev/null | head -n 1)
if [ -z "$page" ]; then
  fail "the installer showed no page"
else
  within_seconds 30 shows welcome side.bmp 0 ||
    fail "the welcome page does not show data/installer/side.bmp at its left (see $shots/welcome.png)"
  key_to "$page" Return || fail "could not press Next"
  page_width=$(timeout 10 xwininfo -id "$page" | awk '/Width:/ {print $2}')
  within_seconds 30 shows directory header.bmp $((${page_width:-150} - 150)) ||
    fail "the next page's header does not show data/installer/header.bmp at its right (see $shots/directory.png)"
  # Cancel, and Yes to "Are you sure you want to quit?": the installer ends, and installs nothing
  # (the disk and the registry are compared with before after the uninstalls below).
  key_to "$page" Escape || fail "could not press Cancel"
  box=
  within_seconds 30 asks || fail "Cancel did not ask whether to quit"
  [ -z "$box" ] || key_to "$box" Return || fail "could not answer Yes"
fi
timeout 60 tail --pid="$gui" -f /dev/null || fail "the installer did not end within a minute of Cancel"
gui=
[ ! -e "$shortcut_unix" ] && ! wine reg query "$key" > /dev/null 2>&1 || fail "the installer cancelled installed the game"
[ $failures -gt $failures_before ] ||
  echo "the installer's pages show the game's pictures: $shots/welcome.png, $shots/directory.png"

# 1. Install, look, play, uninstall.
install "install" || exit 1
case "$location" in
  "$localappdata\\Programs\\"*) ;;
  *) fail "installed in $location, not in the player's $localappdata\\Programs" ;;
esac
wine reg query "$key" 2>/dev/null | tr -d '\r' > "$scratch/key"
declare -A expected=(
  [DisplayName]="VOLUKIRA!"
  [DisplayVersion]="$version"
  [DisplayIcon]="$location\\volukira.exe,0"
  [Publisher]="The VOLUKIRA! developers"
  [InstallLocation]="$location"
  [UninstallString]="\"$location\\uninstall.exe\""
  [QuietUninstallString]="\"$location\\uninstall.exe\" /S"
  [NoModify]="0x1"
  [NoRepair]="0x1"
)
for name in "${!expected[@]}"; do
  [ "$(value "$name")" == "${expected[$name]}" ] || fail "$key $name is '$(value "$name")', not '${expected[$name]}'"
done
# EstimatedSize (KiB) is what the folder holds: the zip's files unpacked, and the uninstaller.
mkdir "$scratch/zip" && unzip -q "$zip" -d "$scratch/zip" || fail "unzip $zip"
unpacked=("$scratch"/zip/*/)
size=$(du -s --apparent-size -B 1024 "$installed" | cut -f1)
zip_size=$(du -s --apparent-size -B 1024 "${unpacked[0]}" | cut -f1)
[ "$(($(value EstimatedSize)))" -ge "$zip_size" ] && [ "$(($(value EstimatedSize)))" -le "$((size + 64))" ] ||
  fail "EstimatedSize $(($(value EstimatedSize))) KiB for a folder of $size KiB (the zip's files: $zip_size KiB)"

# The same files as the zip, byte for byte, and the uninstaller.
diff -r -x uninstall.exe "${unpacked[0]}" "$installed" > "$scratch/zip.diff" ||
  fail "the installed files are not the zip's:$(echo; head -n 20 "$scratch/zip.diff")"
[ -f "$installed/uninstall.exe" ] || fail "no uninstall.exe in $installed"
echo "installed in $location: $(find "$installed" -type f | wc -l) files, the zip's $(find "${unpacked[0]}" -type f | wc -l) and uninstall.exe"

[ -f "$shortcut_unix" ] || fail "no shortcut $shortcut_unix"

# The installed game starts, and finds its files in its own folder.
line=$(timeout 60 wine "$installed/volukira.exe" --version 2>&1 | tr -d '\r')
echo "$line"
[ "$line" == "VOLUKIRA! $version" ] || fail "volukira.exe --version printed '$line'"
line=$(timeout 300 wine "$installed/volukira.exe" --verify "$replay" 2>&1 | tr -d '\r')
echo "$line"
[[ "$line" == *", the same" ]] || fail "volukira.exe --verify $replay printed '$line'"

# The Start menu's shortcut starts the installed game (its window's process is the installed
# volukira.exe). While it runs, neither an install over it nor the uninstaller touches its files:
# /S gives up with exit code 2. (The uninstaller run in place with _?= to get its exit code.)
wine start "$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\VOLUKIRA!.lnk" > /dev/null 2>&1 ||
  fail "wine start of the shortcut exited $?"
window=$(timeout 60 xdotool search --sync --name '^VOLUKIRA!$' 2> /dev/null | head -n 1)
game=$([ -n "$window" ] && timeout 10 xdotool getwindowpid "$window" 2> /dev/null)
if [ -n "$game" ]; then
  tr '\0' ' ' < "/proc/$game/cmdline" | grep -qF "$location\\volukira.exe" ||
    fail "the shortcut started '$(tr '\0' ' ' < "/proc/$game/cmdline")', not $location\\volukira.exe"
  timeout 300 wine "$setup" /S
  status=$?
  [ $status -eq 2 ] || fail "the installer exited $status while the game ran, not 2"
  timeout 300 wine "$installed/uninstall.exe" /S "_?=$location"
  status=$?
  [ $status -eq 2 ] || fail "the uninstaller exited $status while the game ran, not 2"
  diff -r -x uninstall.exe "${unpacked[0]}" "$installed" > /dev/null && [ -f "$installed/uninstall.exe" ] &&
    wine reg query "$key" > /dev/null 2>&1 || fail "the install changed while the game ran"
  # The game the shortcut started, ended by its process id; gone before the uninstall.
  kill "$game"
  timeout 60 tail --pid="$game" -f /dev/null || fail "the game did not end within a minute of its kill"
  game=
else
  fail "the shortcut's game shows no window on $DISPLAY"
fi

uninstall "uninstall"
[ ! -e "$installed" ] || fail "uninstall left $installed: $(find "$installed" | head -n 5)"
[ ! -e "$shortcut_unix" ] || fail "uninstall left the shortcut $shortcut_unix"
snapshot after-uninstall
same_as_before after-uninstall "after the uninstall"
[ "$(cat "$marker" 2>/dev/null)" == "the player's" ] || fail "the uninstaller touched the player's $marker"

# 2. The player's own files beside the game's, an install over it (the earlier install's own
#    uninstaller takes that one away first), an uninstall: the game's files go, the player's stay,
#    with their folders.
install "first install" || exit 1
players=("$installed/my notes.txt" "$installed/file/my picture.bmp" "$installed/licenses/SDL2/mine.txt")
for file in "${players[@]}"; do echo "the player's" > "$file"; done
install "install over it" || exit 1
diff -r -x uninstall.exe -x "my notes.txt" -x "my picture.bmp" -x mine.txt "${unpacked[0]}" "$installed" > /dev/null ||
  fail "the install over an install does not hold the zip's files"
uninstall "uninstall with the player's files"
(cd "$installed" 2>/dev/null && find . | sort) > "$scratch/left"
printf '%s\n' . ./file "./file/my picture.bmp" ./licenses ./licenses/SDL2 ./licenses/SDL2/mine.txt "./my notes.txt" |
  sort > "$scratch/players"
diff "$scratch/players" "$scratch/left" > "$scratch/left.diff" ||
  fail "the uninstaller did not leave exactly the player's files:$(echo; cat "$scratch/left.diff")"
rm -f "${players[@]}"
rmdir "$installed/licenses/SDL2" "$installed/licenses" "$installed/file" "$installed" 2> /dev/null
snapshot after-second-uninstall
same_as_before after-second-uninstall "after the player's files are taken away"

rm -f "$marker"
[ $made_settings -eq 0 ] || rmdir "$settings_unix" 2> /dev/null   # unless the game kept its settings there
if [ $failures -eq 0 ]; then
  echo "installed, started, played the same and uninstalled without a trace"
else
  echo "$failures failed"
fi
[ $failures -eq 0 ]
