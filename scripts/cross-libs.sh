#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, FreeType and libjpeg for the game's Windows or browser build,
# from Debian's source packages of the very versions the Linux build uses.
#   cross-libs.sh windows   static libraries for 64-bit Windows (MinGW-w64, cmake/toolchains/mingw-w64-x86_64.cmake)
#   cross-libs.sh web       static libraries for the browser (Emscripten, through emcmake)
# The libraries go into a prefix kept outside the repository:
#   ${VOLUKIRA_CACHE:-~/.cache/volukira}/cross/TARGET-KEY
# KEY is a hash of the source package versions, this script's text, the game's own patches to them
# (scripts/patches/) and the toolchain (its file and the versions of its Debian packages), so that a
# change of any of them builds a new prefix. A prefix is
# complete once its stamp file is there, written last; an unfinished one is built again from scratch.
# The prefix also holds each library's licence files in licenses/LIB/, which the game's Windows and
# browser archives must carry.
# The prefix path is the last line printed on stdout; all else goes to stderr, and the builds' output to
# a log file in the cache, whose tail is shown on failure.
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
root=$(dirname "$here")
toolchain=$root/cmake/toolchains/mingw-w64-x86_64.cmake
jobs=2

bash "$here/install-deps.sh" "--$target" >&2

# The Debian packages of the libraries; the Linux build links their -dev packages.
dev_packages=(libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev libjpeg-dev)
case "$target" in
  windows) toolchain_packages=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
    binutils-mingw-w64-x86-64 cmake) ;;
  web) toolchain_packages=(emscripten clang-14 lld-14 llvm-14 binaryen cmake) ;;
esac

# Prints "SOURCE=VERSION", the source package of a binary package, as installed or else as apt would install it.
source_version() {
  local line
  line=$(dpkg-query -W -f='${db:Status-Status} ${source:Package}=${source:Version}' "$1" 2>/dev/null || true)
  if [[ $line == installed\ * ]]; then
    echo "${line#installed }"
    return
  fi
  apt-cache show --no-all-versions "$1" 2>/dev/null | awk '
    /^Package:/ { pkg = $2 }
    /^Source:/ { src = $2; if ($3 != "") { ver = $3; gsub(/[()]/, "", ver) } }
    /^Version:/ { if (ver == "") ver = $2 }
    END { if (pkg != "") print (src != "" ? src : pkg) "=" ver }'
}

sources=()
for p in "${dev_packages[@]}"; do
  s=$(source_version "$p")
  if [ -z "$s" ]; then
    echo "cross-libs: apt knows no package $p (run apt-get update)" >&2
    exit 1
  fi
  sources+=("$s")
done

key=$(
  {
    echo "$target"
    printf '%s\n' "${sources[@]}"
    dpkg-query -W -f='${Package}=${Version}\n' "${toolchain_packages[@]}" 2>/dev/null || true
    cat "${BASH_SOURCE[0]}" "$here"/patches/*.patch
    if [ "$target" = windows ]; then cat "$toolchain"; fi
  } | sha256sum | cut -c1-16
)

cache=${VOLUKIRA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/volukira}/cross
prefix=$cache/$target-$key
stamp_name=cross-libs.stamp
stamp=$prefix/$stamp_name
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache/logs"
# One build of a target at a time; a second caller waits for the first and then finds its prefix.
exec 9>"$cache/$target.lock"
flock 9
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

log=$cache/logs/$target-$key.log
work=$cache/work/$target-$key
: >"$log"
on_exit() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    echo "cross-libs: building the $target libraries failed; the log is $log, its end:" >&2
    tail -n 40 "$log" >&2
  fi
}
trap on_exit EXIT
# Runs a command with its output into the log.
run() {
  echo "+ $*" >>"$log"
  "$@" >>"$log" 2>&1
}

echo "cross-libs: building SDL2 and its companions for $target into $prefix (log: $log)" >&2
# Builds of this target that never finished, this one's included, are cleared away; finished ones stay.
for d in "$cache/$target"-* "$cache/work/$target"-*; do
  if [ -d "$d" ] && [ ! -f "$d/$stamp_name" ]; then rm -rf "$d"; fi
done
mkdir -p "$prefix" "$work"

# --- Debian's source packages -----------------------------------------------------------------------
# apt runs with folders of its own in the cache (package lists, downloads, and a list of deb-src entries
# made from the machine's deb entries for this Debian release), so the machine's apt setup and package
# lists stay as they are.
apt_dir=$cache/apt
downloads=$cache/sources
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" "$downloads"
# shellcheck source=/dev/null
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
{
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Each entry of type deb whose suites all belong to this release, as deb-src.
    awk -v release="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
      {
        n = split($0, lines, "\n"); text = ""; deb = 0; ours = 0
        for (i = 1; i <= n; i++) {
          line = lines[i]
          if (line ~ /^#/) continue
          if (line ~ /^Types:/) { deb = (line " " ~ /[ \t]deb[ \t]/); line = "Types: deb-src" }
          if (line ~ /^Suites:/) {
            m = split(substr(line, 8), suites, /[ \t]+/); ours = 0
            for (j = 1; j <= m; j++) {
              if (suites[j] == "") continue
              if (index(suites[j], release) != 1) { ours = 0; break }
              ours = 1
            }
          }
          text = text line "\n"
        }
        if (deb && ours) print text
      }' "$f"
  done
} >"$apt_dir/deb-src.sources"
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    # deb [OPTIONS] URI SUITE COMPONENTS...
    awk -v release="$codename" '$1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if (index($(i + 1), release) == 1) { $1 = "deb-src"; print }
      }' "$f"
  done
} >"$apt_dir/deb-src.list"
if [ ! -s "$apt_dir/deb-src.sources" ] && [ ! -s "$apt_dir/deb-src.list" ]; then
  echo "cross-libs: found no Debian $codename entries in /etc/apt to fetch source packages from" >&2
  exit 1
fi
cp "$apt_dir/deb-src.list" "$apt_dir/sources.list.d/deb-src.list"
apt_options=(
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::Etc::SourceList=$apt_dir/deb-src.sources"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Acquire::Languages=none"
)
# Downloads go into the user's cache, where apt's unprivileged download user cannot write.
[ "$(id -u)" -eq 0 ] && apt_options+=(-o "APT::Sandbox::User=root")

missing=()
for s in "${sources[@]}"; do
  name=${s%%=*} version=${s#*=}
  [ -f "$downloads/${name}_${version#*:}.dsc" ] || missing+=("$s")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "cross-libs: fetching the source packages ${missing[*]}" >&2
  run apt-get "${apt_options[@]}" update
  run env -C "$downloads" apt-get "${apt_options[@]}" source --download-only "${missing[@]}"
fi

declare -A src versions
mkdir -p "$work/src"
for s in "${sources[@]}"; do
  name=${s%%=*} version=${s#*=}
  versions[$name]=$version
  run dpkg-source -x "$downloads/${name}_${version#*:}.dsc" "$work/src/$name"
  src[$name]=$work/src/$name
done

# The game's own patches, each saying why at its top: sdl2-*.patch to SDL2 (libsdl2).
for p in "$here"/patches/sdl2-*.patch; do
  run patch -p1 -d "${src[libsdl2]}" -i "$p"
done

# In the browser the game draws only with the TrueType face it ships (data/fonts): FreeType's other
# font drivers (CFF, Type 1, CID, PFR, Type 42, Windows FNT, PCF, BDF), the PostScript hinter and
# helpers they use, and the SDF and SVG renderers are left out of its WebAssembly, about 190 KB of
# code it would download and compile for nothing. The Windows build keeps every module: it draws with
# the system's fonts, whatever their format.
if [ "$target" = web ]; then
  cat >"${src[freetype]}/include/freetype/config/ftmodule.h" <<'MODULES'
/* The modules of the game's browser build, written by scripts/cross-libs.sh. */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
MODULES
fi

# --- Builds -----------------------------------------------------------------------------------------
common=(
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix"
  -DBUILD_SHARED_LIBS=OFF
)
case "$target" in
  windows)
    configure=(cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVOLUKIRA_CROSS_PREFIX="$prefix")
    ;;
  web)
    # Debian's emcc runs its JavaScript tools with the machine's node, which may be newer than Debian's
    # and then needs to be told where Debian keeps their modules.
    [ -d /usr/share/nodejs ] && export NODE_PATH=/usr/share/nodejs
    # Emscripten's toolchain file searches only its own sysroot, to which the prefix is added.
    configure=(emcmake cmake -DCMAKE_FIND_ROOT_PATH="$prefix")
    ;;
esac

# build NAME SOURCE-PACKAGE CMAKE-OPTIONS...
build() {
  local name=$1 dir=${src[$2]} b=$work/build/$1
  shift 2
  echo "cross-libs: $name" >&2
  run "${configure[@]}" -S "$dir" -B "$b" "${common[@]}" "$@"
  run cmake --build "$b" -j"$jobs"
  run cmake --install "$b"
}

build SDL2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

build FreeType freetype \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# libjpeg, which reads the game's JPEG pictures on every target (the Linux build links the system's,
# of the same source), so that they are the same pixels everywhere: its plain C code, whose results the
# SIMD code of the system's library matches exactly; no TurboJPEG (its own programs are built too, and
# not installed into the game's files). Its install folders are given whole: relative ones would land
# where this script runs. Under Emscripten, CMake's size checks run the test program and read nonsense
# (a size_t of 9 bytes), so the sizes of WebAssembly's 32-bit types are given.
jpeg_sizes=()
if [ "$target" = web ]; then
  jpeg_sizes=(-DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4)
fi
build libjpeg libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
  -DWITH_JAVA=OFF -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include" \
  -DCMAKE_INSTALL_BINDIR="$work/build/libjpeg-programs" -DCMAKE_INSTALL_DOCDIR="$work/build/libjpeg-docs" \
  -DCMAKE_INSTALL_MANDIR="$work/build/libjpeg-docs" "${jpeg_sizes[@]}"

# BMP is read by SDL_image; in the browser also PNG, by the stb_image that Debian's source keeps (the
# game's BMP pictures are downloaded as PNG: cmake/web). JPEG is libjpeg's, above.
image_off=()
png=OFF
if [ "$target" = web ]; then png=ON; fi
for f in AVIF GIF JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV JPG_SAVE PNG_SAVE; do
  image_off+=("-DSDL2IMAGE_$f=OFF")
done
build SDL2_image libsdl2-image \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF \
  -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=$png "${image_off[@]}"

# WAVE and MP3, the latter by the dr_mp3 that Debian's source keeps; in the browser also Ogg Vorbis,
# by the stb_vorbis it keeps (the game's sounds and music are downloaded as Ogg Vorbis: cmake/web).
vorbis=OFF
if [ "$target" = web ]; then vorbis=STB; fi
build SDL2_mixer libsdl2-mixer \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=$vorbis -DSDL2MIXER_CMD=OFF

build SDL2_ttf libsdl2-ttf \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# The companions write pkg-config files only when built as shared libraries; these say the same of the
# static ones, so that a build can find all five with pkg-config as it does on Linux.
# pkg_config NAME SOURCE-PACKAGE REQUIRES
pkg_config() {
  local file=$prefix/lib/pkgconfig/$1.pc version=${versions[$2]#*:}
  version=${version%-*}
  [ -f "$file" ] && return
  cat >"$file" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1, static, built by the game's scripts/cross-libs.sh
Version: ${version%+dfsg}
Requires: $3
Libs: -L\${libdir} -l$1
Cflags: -I\${includedir}/SDL2
EOF
}
pkg_config SDL2_image libsdl2-image sdl2
pkg_config SDL2_mixer libsdl2-mixer sdl2
pkg_config SDL2_ttf libsdl2-ttf "sdl2 freetype2"

# --- Licences ---------------------------------------------------------------------------------------
# What a build shipping these libraries must carry: each source package's own licence files and
# Debian's copyright file, which lists the licence of every file of the package.
licences() {
  local lib=$1 dir=${src[$2]} f
  shift 2
  mkdir -p "$prefix/licenses/$lib"
  cp "$dir/debian/copyright" "$prefix/licenses/$lib/debian-copyright"
  for f in "$@"; do
    cp "$dir/$f" "$prefix/licenses/$lib/"
  done
}
licences SDL2 libsdl2 LICENSE.txt
mkdir -p "$prefix/licenses/SDL2/hidapi" "$prefix/licenses/SDL2/yuv2rgb"
cp "${src[libsdl2]}"/src/hidapi/LICENSE*.txt "$prefix/licenses/SDL2/hidapi/"
cp "${src[libsdl2]}/src/video/yuv2rgb/LICENSE" "$prefix/licenses/SDL2/yuv2rgb/"
licences FreeType freetype LICENSE.TXT docs/FTL.TXT docs/GPLv2.TXT
licences SDL2_image libsdl2-image LICENSE.txt
# stb_image's notice stands at the end of its header.
awk '/This software is available under 2 licenses/ { on = 1 } on && !/^\*\/$/' \
  "${src[libsdl2-image]}/stb_image.h" >"$prefix/licenses/SDL2_image/stb_image-LICENSE.txt"
grep -q 'MIT License' "$prefix/licenses/SDL2_image/stb_image-LICENSE.txt"
licences SDL2_mixer libsdl2-mixer LICENSE.txt
cp "${src[libsdl2-mixer]}/src/codecs/dr_libs/LICENSE" "$prefix/licenses/SDL2_mixer/dr_libs-LICENSE"
if [ "$vorbis" = STB ]; then
  # stb_vorbis's notice stands at the end of its header, as stb_image's.
  awk '/This software is available under 2 licenses/ { on = 1 } on && !/^\*\/$/' \
    "${src[libsdl2-mixer]}/src/codecs/stb_vorbis/stb_vorbis.h" >"$prefix/licenses/SDL2_mixer/stb_vorbis-LICENSE.txt"
  grep -q 'MIT License' "$prefix/licenses/SDL2_mixer/stb_vorbis-LICENSE.txt"
fi
licences SDL2_ttf libsdl2-ttf LICENSE.txt
licences libjpeg libjpeg-turbo LICENSE.md README.ijg

printf '%s\n' "${sources[@]}" >"$prefix/versions.txt"
rm -rf "$work"
echo "$target ${sources[*]}" >"$stamp"
echo "cross-libs: done" >&2
echo "$prefix"
