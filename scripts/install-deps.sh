#!/usr/bin/env bash
# Installs the Debian packages the project needs, skipping those already present.
#   install-deps.sh             what building and playing the game needs (make run, make install)
#   install-deps.sh --package   that, plus what building the Debian package needs (make package)
#   install-deps.sh --test      that, plus what the tests, benchmarks and tools need
#   install-deps.sh --windows   that, plus what the Windows build needs: the MinGW-w64 cross compilers, Wine
#                               to run the result, NSIS for the installer, and what scripts/cross-libs.sh
#                               needs to build SDL2 and its companions from Debian's source packages
#   install-deps.sh --web       that, plus what the browser build needs: Emscripten, the converters of
#                               its pictures and sounds, and the same for scripts/cross-libs.sh
#   install-deps.sh --web-test  that, plus what the browser build's tests need: Chromium, npm (for
#                               puppeteer-core), ip and unshare (a network namespace for each test)
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libasound2-dev
  libfontconfig-dev libjpeg-dev libtomlplusplus-dev fonts-ipafont-gothic gettext
  # The game sends a run to a board with libcurl; volukira-board serves with cpp-httplib, keeps
  # its runs in SQLite or PostgreSQL (libpq) and reads and writes JSON with nlohmann-json.
  libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev libpq-dev nlohmann-json3-dev libssl-dev
)
# dpkg-shlibdeps (dpkg-dev) finds the package's dependencies; CPack picks the programs to scan with file.
package_tools=(dpkg-dev file)
# apt-get source unpacks with dpkg-source (dpkg-dev); the libraries build with CMake; xz-utils unpacks them;
# patch applies the game's own patches (scripts/patches/).
cross_tools=(cmake make dpkg-dev xz-utils patch)
# The browser build's pictures as PNG (ImageMagick), its JPEGs with their codes made shorter (jpegtran,
# losslessly), and its sounds and music as Ogg Vorbis (SoX, which reads MP3 with libsox-fmt-mp3 and
# writes Vorbis with libsox-fmt-base), made from the committed files.
web_converters=(imagemagick libjpeg-turbo-progs sox libsox-fmt-base libsox-fmt-mp3)
case "${1:-}" in
  "") ;;
  --package) packages+=("${package_tools[@]}") ;;
  --test)
    packages+=(
      "${package_tools[@]}"
      libgtest-dev libgmock-dev libbenchmark-dev
      lame sox xvfb xdotool x11-utils openbox imagemagick
      desktop-file-utils appstream groff-base fonts-dejavu-core lintian
      python3-fonttools fonts-sawarabi-gothic wmctrl unzip stress-ng
      # The board's tests and bench: a throw-away PostgreSQL cluster (initdb, pg_ctl), sqlite3 to
      # look into a SQLite board, a network namespace (ip, unshare), pgrep, Chromium for its page.
      postgresql sqlite3 iproute2 util-linux procps chromium
    )
    ;;
  --windows)
    packages+=(
      "${cross_tools[@]}"
      gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-tools wine nsis
    )
    ;;
  --web) packages+=("${cross_tools[@]}" "${web_converters[@]}" emscripten nodejs) ;;
  --web-test)
    packages+=("${cross_tools[@]}" "${web_converters[@]}" emscripten nodejs chromium iproute2 util-linux)
    # npm comes with a node that is not Debian's (and Debian's npm would not install beside it).
    command -v npm >/dev/null 2>&1 || packages+=(npm)
    ;;
  *)
    echo "usage: $0 [--package | --test | --windows | --web | --web-test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
  echo "install-deps: run this script as root or install sudo, then try again." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
# Waits for another apt-get or dpkg of the machine to finish rather than failing at once.
"${run[@]}" apt-get install -o DPkg::Lock::Timeout=600 -y -qq --no-install-recommends "${missing[@]}"
