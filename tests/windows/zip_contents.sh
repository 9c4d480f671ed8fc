#!/usr/bin/env bash
# The zip a Windows player unpacks holds what the game loads and what its licences ask for:
# the program (a program with a window, its icon and version, needing no DLL beyond Windows'
# own), every file of file/, a catalogue for every language, the face it draws its texts with,
# the licences of the game and of every library built into it, and README.txt; nothing else.
# Usage: zip_contents.sh ZIP NAME   (run from the repository root; NAME is the zip's one folder)
set -uo pipefail
zip=$(realpath "$1")
name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAILED: $*" >&2; status=1; }

[ -f "$zip" ] || { echo "FAILED: no zip at $zip" >&2; exit 1; }
(cd "$work" && unzip -q "$zip") || { echo "FAILED: $zip does not unzip" >&2; exit 1; }
[ "$(ls "$work")" = "$name" ] || fail "the zip holds $(ls "$work" | tr '\n' ' ')rather than one folder $name"
root=$work/$name
(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/held"

# What must be there.
{
  echo volukira.exe
  echo README.txt
  find file -type f | LC_ALL=C sort
  grep -v '^#' data/po/LINGUAS | while read -r language; do
    [ -n "$language" ] && echo "locale/$language/LC_MESSAGES/volukira.mo"
  done
  echo fonts/volukira-gothic.ttf
  for licence in VOLUKIRA.txt LICENSE-sawarabi-gothic.txt README-volukira-gothic.txt SDL2/LICENSE.txt \
    SDL2_image/LICENSE.txt SDL2_image/stb_image-LICENSE.txt SDL2_mixer/LICENSE.txt SDL2_mixer/dr_libs-LICENSE \
    SDL2_ttf/LICENSE.txt FreeType/LICENSE.TXT FreeType/FTL.TXT libjpeg/LICENSE.md libjpeg/README.ijg; do
    echo "licenses/$licence"
  done
} | LC_ALL=C sort >"$work/wanted"
missing=$(LC_ALL=C comm -23 "$work/wanted" "$work/held")
[ -z "$missing" ] || fail "missing from the zip: $missing"
# Beyond what is wanted, only more licence texts.
extra=$(LC_ALL=C comm -13 "$work/wanted" "$work/held" | grep -v '^licenses/')
[ -z "$extra" ] || fail "in the zip but not wanted: $extra"
for f in file/*; do
  cmp -s "$f" "$root/$f" || fail "$f in the zip differs from the committed one"
done
cmp -s data/fonts/volukira-gothic.ttf "$root/fonts/volukira-gothic.ttf" || fail "the zip's face differs from data/fonts"
grep -q $'\r$' "$root/README.txt" || fail "README.txt has no Windows line ends"

exe=$root/volukira.exe
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "volukira.exe is not a program with a window (subsystem)"
# Every DLL it imports is one of Windows' own (WinHTTP sends a run to a board): SDL, the C++ runtime
# and threads are built in.
windows_dlls='^(ADVAPI32|GDI32|IMM32|KERNEL32|msvcrt|ole32|OLEAUT32|SETUPAPI|SHELL32|USER32|VERSION|WINMM|CFGMGR32|dinput8|HID|RPCRT4|dxgi|d3d9|d3d11|WINHTTP|XINPUT[0-9_]*)\.dll$'
dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers")
[ -n "$dlls" ] || fail "no imports read from volukira.exe"
while read -r dll; do
  [[ -z "$dll" ]] || grep -Eqi "$windows_dlls" <<<"$dll" || fail "volukira.exe needs $dll, which Windows does not have"
done <<<"$dlls"
texts=$(x86_64-w64-mingw32-strings -el "$exe")
version=$(sed -n 's/^project(volukira VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for text in ProductName VOLUKIRA! FileVersion "$version" OriginalFilename volukira.exe; do
  grep -qxF -- "$text" <<<"$texts" || fail "volukira.exe's version information lacks \"$text\""
done
sections=$(x86_64-w64-mingw32-objdump -h "$exe")
grep -q '\.rsrc' <<<"$sections" || fail "volukira.exe has no resources (icon, version)"

[ "$status" -eq 0 ] && echo "the zip holds $(wc -l <"$work/held") files, all wanted, every import one of Windows' own"
exit "$status"
