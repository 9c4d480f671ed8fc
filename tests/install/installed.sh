#!/usr/bin/env bash
# The game as installed. One step per call, in this order (the later steps use the first's install):
#   install     cmake --install into WORK/stage (DESTDIR) with the prefix /opt/volukira: exactly the
#               expected files, each the same as its source, and a manifest that lists them
#   validate    desktop-file-validate, appstreamcli and groff find nothing to say about the installed
#               entries, the entries name each other, the program and its version rightly, each manual
#               page's synopsis (the game's, the board's) holds every option of its program's --help,
#               and the changelog agrees with the metainfo
#   start       the installed game, started from / headless with --verbose, reads its files from its
#               own share/volukira and its English texts from share/locale, says of none that it
#               cannot load it, and SIGTERM (what closing the window does) ends it with status 0; the
#               installed board, started from / on 127.0.0.1 in a network namespace of its own, takes
#               a recorded session verified by the installed game it finds beside it
#   package     cpack's .deb (for /usr) holds the same files with the same contents, laid out as
#               Debian asks (the program in games/, the manual page and changelog gzip -9n), is named
#               volukira_<version>_<arch>.deb, depends on SDL2's libraries and the font, names the
#               changelog's maintainer, and its program plays a recorded session from its own folder
#   lintian     lintian finds no error in that package
#   uninstall   make uninstall's script removes what the manifest lists and the game's emptied folders,
#               and nothing that another program put beside them
# Usage: installed.sh STEP SOURCE_DIR BUILD_DIR WORK
set -uo pipefail
step=$1
source_dir=$2
build_dir=$3
work=$4

prefix=/opt/volukira
root=$work/stage$prefix
app_id=io.github.volukira.Volukira
sizes=(16 24 32 48 64 128 256)

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Every file an install holds, relative to the prefix.
expected_files() {
  echo bin/volukira
  echo bin/volukira-board
  echo share/applications/$app_id.desktop
  echo share/metainfo/$app_id.metainfo.xml
  echo share/man/man6/volukira.6
  echo share/man/man6/volukira-board.6
  echo share/doc/volukira/copyright
  echo share/doc/volukira/changelog
  for n in "${sizes[@]}"; do echo "share/icons/hicolor/${n}x$n/apps/$app_id.png"; done
  for f in "$source_dir"/file/*; do echo "share/volukira/file/$(basename "$f")"; done
  grep -v '^#' "$source_dir/data/po/LINGUAS" | while read -r language; do
    echo "share/locale/$language/LC_MESSAGES/volukira.mo"
  done
}

# The files (and links) under a folder, relative to it, sorted.
files_under() {
  (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort
}

# Where each installed file comes from in the source tree (all but the program).
source_of() {
  case $1 in
    share/applications/*) echo "data/$app_id.desktop" ;;
    share/metainfo/*) echo "data/$app_id.metainfo.xml" ;;
    share/man/man6/*) echo "data/${1#share/man/man6/}" ;;
    share/doc/volukira/copyright) echo LICENSE ;;
    share/doc/volukira/changelog) echo data/changelog ;;
    share/icons/hicolor/*) local size=${1#share/icons/hicolor/}; echo "data/icons/${size%%/*}.png" ;;
    share/volukira/file/*) echo "file/${1#share/volukira/file/}" ;;
    *) return 1 ;;
  esac
}

# Where the Debian package holds an installed file: the program in games/ as Debian puts games,
# the manual pages and the changelog compressed. Every other file is where the install puts it.
packaged_name() {
  case $1 in
    bin/*) echo "games/${1#bin/}" ;;
    share/man/*/* | share/doc/volukira/changelog) echo "$1.gz" ;;
    *) echo "$1" ;;
  esac
}

# The first ten bytes of gzip -9n's output: no name and no time stored, the best compression, Unix.
gzip_9n_header="1f 8b 08 00 00 00 00 00 02 03"

# Every file but the program is its source, byte for byte: $1 is the folder of the prefix, $2 names
# the file there for its installed name (echo for an install, packaged_name for the package). A
# compressed file is gzip -9n's output and holds its source.
same_as_sources() {
  local status=0 rel src file
  while read -r rel; do
    src=$(source_of "$rel") || continue
    file=$1/$("$2" "$rel")
    if [[ $file == *.gz ]]; then
      [ "$(od -An -tx1 -N10 "$file" | xargs)" = "$gzip_9n_header" ] ||
        { echo "FAILED: $file is not compressed by gzip -9n" >&2; status=1; }
      gzip -dc "$file" | cmp -s "$source_dir/$src" - || { echo "FAILED: $file does not hold $src" >&2; status=1; }
    else
      cmp -s "$source_dir/$src" "$file" || { echo "FAILED: $rel is not $src" >&2; status=1; }
    fi
  done <"$work/expected.txt"
  return "$status"
}

install_step() {
  rm -rf "$work"
  mkdir -p "$work"
  DESTDIR="$work/stage" cmake --install "$build_dir" --prefix "$prefix" --component volukira \
    >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
  # Kept for the uninstall step: the next install or package writes over the build folder's copy.
  cp "$build_dir/install_manifest_volukira.txt" "$work/manifest.txt" || fail "no install manifest"

  expected_files | LC_ALL=C sort >"$work/expected.txt"
  files_under "$root" >"$work/installed.txt"
  diff -u "$work/expected.txt" "$work/installed.txt" >&2 ||
    fail "the installed files are not those expected (- missing, + extra)"
  [ -x "$root/bin/volukira" ] || fail "bin/volukira is not executable"
  [ -x "$root/bin/volukira-board" ] || fail "bin/volukira-board is not executable"
  same_as_sources "$root" echo || fail "installed files differ from their sources"
  sed "s|^$prefix/||" "$work/manifest.txt" | LC_ALL=C sort | diff -u "$work/installed.txt" - >&2 ||
    fail "the manifest does not list exactly the installed files"
  echo "installed $(wc -l <"$work/installed.txt") files, each where and as expected"
}

validate_step() {
  local desktop=$root/share/applications/$app_id.desktop
  local metainfo=$root/share/metainfo/$app_id.metainfo.xml
  local out

  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate has something to say: $out"
  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
  ! grep -qE '^[EW]:' <<<"$out" || fail "appstreamcli validate warns: $out"

  # The entries point at what was installed.
  local exec icon launchable binary
  exec=$(sed -n 's/^Exec=//p' "$desktop")
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -x "$root/bin/$exec" ] || fail "the desktop entry runs '$exec', which is not in bin/"
  for n in "${sizes[@]}"; do
    [ -f "$root/share/icons/hicolor/${n}x$n/apps/$icon.png" ] || fail "no ${n}x$n icon named $icon, as the entry says"
  done
  launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
  [ -f "$root/share/applications/$launchable" ] || fail "the metainfo launches $launchable, which is not installed"
  binary=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
  [ -x "$root/bin/$binary" ] || fail "the metainfo provides the binary '$binary', which is not in bin/"

  # They tell the program's version: the newest release and the page's footer.
  local version release
  version=$("$root/bin/volukira" --version) || fail "volukira --version failed"
  version=${version##* }
  release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
  [ "$release" = "$version" ] || fail "the newest release in the metainfo is '$release', the program is $version"

  # Each manual page's synopsis names the long options of its program's --help, no more and no fewer.
  local program page
  for program in volukira volukira-board; do
    page=$root/share/man/man6/$program.6
    out=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff: $out"
    [ -z "$out" ] || fail "groff warns about $program's manual page: $out"
    grep -q "^\.TH ${program^^} 6 .*\"VOLUKIRA! $version\"" "$page" || fail "$program's manual page is not of version $version"
    "$root/bin/$program" --help | grep -oE '^  (-[a-z], )?--[a-z][a-z-]*' | grep -oE -- '--[a-z-]+' |
      LC_ALL=C sort -u >"$work/help-options.txt"
    [ -s "$work/help-options.txt" ] || fail "$program --help lists no option"
    groff -man -Tascii -P-cbou -rLL=200n "$page" 2>/dev/null | sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' |
      grep -oE -- '--[a-z][a-z-]*' | LC_ALL=C sort -u >"$work/synopsis-options.txt"
    diff -u "$work/help-options.txt" "$work/synopsis-options.txt" >&2 ||
      fail "$program's manual page's synopsis and its --help name other options (- only in --help, + only in the page)"
  done

  # The changelog's newest entry is this version, released on the metainfo's newest date, by the
  # metainfo's developers at its contact address.
  local changelog=$root/share/doc/volukira/changelog developer contact released newest_version newest_date signed
  developer=$(sed -n 's|.*<developer_name>\(.*\)</developer_name>.*|\1|p' "$metainfo")
  contact=$(sed -n 's|.*<update_contact>\(.*\)</update_contact>.*|\1|p' "$metainfo")
  released=$(grep -o '<release [^>]*date="[^"]*"' "$metainfo" | head -n 1 | sed 's/.*date="//; s/"$//')
  newest_version=$(dpkg-parsechangelog -l "$changelog" -S Version) || fail "dpkg-parsechangelog cannot read it"
  newest_date=$(dpkg-parsechangelog -l "$changelog" -S Date) || fail "dpkg-parsechangelog cannot read it"
  signed=$(dpkg-parsechangelog -l "$changelog" -S Maintainer) || fail "dpkg-parsechangelog cannot read it"
  [ "$newest_version" = "$version" ] || fail "the changelog's newest entry is of version $newest_version, not $version"
  [ "$(date -u -d "$newest_date" +%F)" = "$released" ] ||
    fail "the changelog's newest entry is dated $newest_date, the metainfo's newest release $released"
  [ -n "$contact" ] && [ "$signed" = "$developer <$contact>" ] ||
    fail "the changelog is signed by $signed, not by the metainfo's developers $developer <$contact>"
  echo "desktop entry, metainfo, manual page and changelog valid and agreeing on the installed program, icon," \
    "options and version $version"
}

start_step() {
  unshare -n true 2>/dev/null || { echo "cannot make a network namespace here: not run"; exit 77; }
  local status
  game_pid=""
  trap '[ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null' EXIT
  # In a network namespace of its own the game cannot meet another copy's instance lock.
  (cd / && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" unshare -n "$root/bin/volukira" --verbose --lang en) \
    2>"$work/game.log" &
  game_pid=$!
  # The title's music is opened once every picture and sound is loaded: from the installed folder.
  local title_music=$root/share/volukira/file/title.mp3 opened=""
  for _ in $(seq 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    if ls -l "/proc/$game_pid/fd" 2>/dev/null | grep -qF -- "-> $title_music"; then
      opened=yes
      break
    fi
    sleep 0.1
  done
  [ -n "$opened" ] || { cat "$work/game.log" >&2; fail "the game never opened $title_music"; }
  kill -TERM "$game_pid"
  for _ in $(seq 200); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 20 s after SIGTERM"
  wait "$game_pid"
  status=$?
  game_pid=""
  cat "$work/game.log"
  ! grep -qiE 'cannot|no font|lacks' "$work/game.log" || fail "the installed game could not load everything"
  grep -qF "$root/share/volukira" "$work/game.log" || fail "--verbose did not name the installed data folder"
  grep -qF "the game's texts from the catalogue en in $root/share/locale" "$work/game.log" ||
    fail "the installed game did not read its installed catalogues"
  [ "$status" -eq 0 ] || fail "the game ended with status $status, not 0, when asked to close"
  echo "started from /, loaded every file from $root/share/volukira, closed with status 0"

  # The installed board, with no --game nor --data: the game beside it verifies, with its own files.
  local answer
  answer=$(cd / && unshare -n sh -c 'ip link set lo up && exec python3 - "$@"' installed-board \
    "$root/bin/volukira-board" "$work/board.sqlite" "$source_dir/tests/replays/constant-jumping.vkr" \
    2>"$work/board.log" <<'EOF'
import json, subprocess, sys, urllib.request
board, database, replay = sys.argv[1:]
process = subprocess.Popen([board, '--listen', '127.0.0.1:0', '--db', 'sqlite:' + database],
                           stdout=subprocess.PIPE, text=True)
try:
    line = process.stdout.readline()
    url = line.split('listening on ')[1].split()[0]
    with open(replay, 'rb') as f:
        request = urllib.request.Request(url + 'api/runs?name=Installed', data=f.read(), method='POST',
                                         headers={'Content-Type': 'application/octet-stream'})
    with urllib.request.urlopen(request, timeout=120) as response:
        print(response.status, json.dumps([run['souls'] for run in json.load(response)['runs']]), line.strip())
finally:
    process.terminate()
    process.wait(30)
EOF
  ) || { cat "$work/board.log" >&2; fail "the installed board did not take a recorded session"; }
  [[ $answer == "201 [3] "*"verifying with $root/bin/volukira)" ]] ||
    fail "the installed board answered: $answer"
  echo "the installed board took a run of 3 souls, verified by $root/bin/volukira"
}

package_step() {
  local out=$work/package
  rm -rf "$out"
  mkdir -p "$out"
  (cd "$build_dir" && cpack -G DEB -B "$out" -D CPACK_PACKAGING_INSTALL_PREFIX=/usr) >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
  local version arch deb
  version=$("$root/bin/volukira" --version) || fail "volukira --version failed"
  version=${version##* }
  arch=$(dpkg --print-architecture)
  deb=$out/volukira_${version}_$arch.deb
  [ -f "$deb" ] || { ls "$out" >&2; fail "no package named $(basename "$deb")"; }

  dpkg-deb --contents "$deb" >"$work/contents.txt" || fail "dpkg-deb cannot list the package"
  awk '$1 !~ /^d/ { print $6 }' "$work/contents.txt" | sed 's|^\./usr/||' | LC_ALL=C sort >"$work/packaged.txt"
  local rel
  while read -r rel; do packaged_name "$rel"; done <"$work/installed.txt" | LC_ALL=C sort >"$work/expected-packaged.txt"
  diff -u "$work/expected-packaged.txt" "$work/packaged.txt" >&2 ||
    fail "the package does not hold the installed files where Debian puts them (- missing, + extra)"
  dpkg-deb -x "$deb" "$out/unpacked" || fail "dpkg-deb cannot unpack the package"
  same_as_sources "$out/unpacked/usr" packaged_name || fail "packaged files differ from their sources"

  # The menu's Exec and the metainfo's binary are found on Debian's PATH, which holds /usr/games.
  local desktop=$out/unpacked/usr/share/applications/$app_id.desktop
  local metainfo=$out/unpacked/usr/share/metainfo/$app_id.metainfo.xml
  local exec binary
  exec=$(sed -n 's/^Exec=//p' "$desktop")
  binary=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
  [ -x "$out/unpacked/usr/games/$exec" ] || fail "the desktop entry runs '$exec', not in the package's games/"
  [ -x "$out/unpacked/usr/games/$binary" ] || fail "the metainfo provides '$binary', not in the package's games/"

  # The packaged program, started from /, finds its files in ../share/volukira beside games/ and
  # plays a recorded session as it was played; whatever the player's folders hold stays as it is.
  local replay=$source_dir/tests/replays/standing-still.vkr played
  played=$(cd / && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" \
    "$out/unpacked/usr/games/volukira" --verbose --verify "$replay" 2>&1) ||
    fail "the packaged program did not play $replay the same: $played"
  grep -qF "the game's files are in $out/unpacked/usr/share/volukira" <<<"$played" ||
    fail "the packaged program did not read its files from the package's share/volukira: $played"

  local field
  field=$(dpkg-deb -f "$deb" Package Section Maintainer Depends)
  grep -qx "Package: volukira" <<<"$field" || fail "the package is not named volukira: $field"
  grep -qx "Section: games" <<<"$field" || fail "the package is not in the section games: $field"
  local dependency
  for dependency in 'libsdl2-2\.0' libsdl2-image libsdl2-mixer libsdl2-ttf libfontconfig fonts-ipafont-gothic \
    libpq5 libsqlite3 libcpp-httplib; do
    grep -q "^Depends:.*$dependency" <<<"$field" || fail "the package does not depend on $dependency: $field"
  done
  local maintainer
  maintainer=$(dpkg-parsechangelog -l "$source_dir/data/changelog" -S Maintainer) || fail "dpkg-parsechangelog failed"
  grep -qxF "Maintainer: $maintainer" <<<"$field" ||
    fail "the package's maintainer is not the changelog's $maintainer: $field"
  echo "$(basename "$deb") holds the $(wc -l <"$work/packaged.txt") installed files under /usr, the program in games/"
}

lintian_step() {
  local deb
  deb=$(ls "$work"/package/volukira_*.deb 2>/dev/null) || fail "the package step left no package"
  # Every tag with its explanation; only errors fail the step, the warnings are shown.
  lintian --info --tag-display-limit 0 --fail-on none "$deb" >"$work/lintian.txt" 2>&1 ||
    { cat "$work/lintian.txt" >&2; fail "lintian could not check $deb"; }
  cat "$work/lintian.txt"
  ! grep -q '^E:' "$work/lintian.txt" || fail "lintian finds errors in $(basename "$deb")"
  echo "lintian finds no error in $(basename "$deb")"
}

uninstall_step() {
  [ -f "$work/manifest.txt" ] || fail "nothing was installed to uninstall"
  # Other programs' files beside the game's, in the folders it shares with them.
  local others=(bin/another-game share/applications/another.desktop share/icons/hicolor/48x48/apps/another.png)
  for f in "${others[@]}"; do
    mkdir -p "$(dirname "$root/$f")" && echo other >"$root/$f"
  done
  DESTDIR="$work/stage" cmake -DMANIFEST="$work/manifest.txt" -P "$build_dir/cmake/uninstall.cmake" \
    >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log" >&2; fail "the uninstall script failed"; }
  printf '%s\n' "${others[@]}" | LC_ALL=C sort >"$work/others.txt"
  files_under "$root" | diff -u "$work/others.txt" - >&2 ||
    fail "uninstall left the game's files or took others' (- taken, + left)"
  for folder in share/volukira share/doc/volukira; do
    [ ! -e "$root/$folder" ] || fail "uninstall left the folder $folder"
  done
  [ -d "$root/share/icons/hicolor/16x16/apps" ] || fail "uninstall removed a folder of the icon theme"
  rm -rf "$work"
  echo "uninstalled: the game's files and folders gone, the others' kept"
}

case $step in
  install) install_step ;;
  validate) validate_step ;;
  start) start_step ;;
  package) package_step ;;
  lintian) lintian_step ;;
  uninstall) uninstall_step ;;
  *) fail "unknown step $step" ;;
esac
