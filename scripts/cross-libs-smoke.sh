#!/usr/bin/env bash
# Builds scripts/cross-libs-smoke.c against the libraries of scripts/cross-libs.sh TARGET and runs it:
#   cross-libs-smoke.sh windows   links it statically into one .exe and runs it under Wine
#   cross-libs-smoke.sh web       links it into .js and .wasm with em++ and runs it under node
# Quiet on success; exits non-zero with the reason otherwise. The link lines here are those a build of the
# game for the same target needs (with the game's objects in place of the program's).
set -euo pipefail

target=${1:-}
case "$target" in
  windows | web) ;;
  *)
    echo "usage: $0 windows|web" >&2
    exit 2
    ;;
esac

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=$(bash "$here/cross-libs.sh" "$target" | tail -n 1)
lib=$prefix/lib
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The libraries by path, each before those it uses.
libraries=("$lib/libSDL2_ttf.a" "$lib/libSDL2_mixer.a" "$lib/libSDL2_image.a" "$lib/libfreetype.a" "$lib/libSDL2.a")
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf

case "$target" in
  windows)
    cc=x86_64-w64-mingw32-gcc-posix
    "$cc" -std=c11 -O2 -Wall -Wextra -I"$prefix/include/SDL2" -c "$here/cross-libs-smoke.c" -o "$out/smoke.o"
    # -static takes libwinpthread and the compiler's own libraries in too: without them Wine ends the
    # program at once, with no message. The system libraries are those of SDL2's sdl2.pc.
    "$cc" -static -mconsole "$out/smoke.o" -o "$out/smoke.exe" \
      -lmingw32 "$lib/libSDL2main.a" "${libraries[@]}" \
      -lm -lkernel32 -luser32 -lgdi32 -lwinmm -limm32 -lole32 -loleaut32 -lversion -luuid -ladvapi32 \
      -lsetupapi -lshell32 -ldinput8
    if x86_64-w64-mingw32-objdump -p "$out/smoke.exe" | grep -iE 'DLL Name: (lib|SDL2)'; then
      echo "cross-libs smoke: smoke.exe needs a DLL besides those of Windows" >&2
      exit 1
    fi
    # A Wine folder of its own, made on first use and kept beside the prefixes.
    WINEPREFIX=$(dirname "$prefix")/wine
    export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    args=()
    [ -f "$font" ] && args=("Z:${font//\//\\}")
    run=(wine "$out/smoke.exe" "${args[@]}")
    ;;
  web)
    [ -d /usr/share/nodejs ] && export NODE_PATH=/usr/share/nodejs
    emcc -std=c11 -O2 -Wall -Wextra -I"$prefix/include/SDL2" -c "$here/cross-libs-smoke.c" -o "$out/smoke.o"
    # The font goes into the program's own file system.
    files=() args=()
    [ -f "$font" ] && files=(--embed-file "$font@/font.ttf") args=(/font.ttf)
    # Libraries by path, for -lSDL2_mixer and the like would make em++ reach for Emscripten's ports.
    # Without autoResumeAudioContext and dynCall in the output, opening the audio device throws.
    # shellcheck disable=SC2016 # the $ names JavaScript functions
    em++ -O2 "$out/smoke.o" "${libraries[@]}" -o "$out/smoke.js" -sASYNCIFY \
      -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE='$autoResumeAudioContext,$dynCall' "${files[@]}"
    [ -s "$out/smoke.wasm" ]
    # node newer than Debian's has a fetch of its own, on which the output would load its .wasm wrongly.
    run=(node --no-experimental-fetch "$out/smoke.js" "${args[@]}")
    ;;
esac

if ! output=$("${run[@]}" 2>&1); then
  echo "cross-libs smoke: the $target program failed:" >&2
  echo "$output" >&2
  exit 1
fi
if ! grep -q '^cross-libs smoke: .*: ok' <<<"$output"; then
  echo "cross-libs smoke: the $target program did not say ok:" >&2
  echo "$output" >&2
  exit 1
fi
