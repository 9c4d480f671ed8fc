#!/usr/bin/env bash
# Writes a template of the texts the game shows.
#   extract-texts.sh SOURCE_DIR OUTPUT.pot            the template translations start from: every
#       text the game's code hands to DrawTextAt or DrawTextFormatted, and every text the platform
#       shows of its own (OverlayText), that is not plain ASCII (the Japanese ones; the English
#       title prompt and the bare numbers are shown as written)
#   extract-texts.sh --all SOURCE_DIR OUTPUT.pot      every text of the game's code, ASCII ones and
#       formats too: the list of what the game can show
#   extract-texts.sh --overlay SOURCE_DIR OUTPUT.pot  every text the platform shows of its own, those
#       it shows as written in every language (ShownAsWritten: the languages' own names) included
set -euo pipefail
mode=template
case "${1:-}" in
  --all) mode=all; shift ;;
  --overlay) mode=overlay; shift ;;
esac
source_dir=$1
output=$2
cd "$source_dir"
mapfile -t game < <(find src -path src/platform -prune -o -name '*.cpp' -print | LC_ALL=C sort)
mapfile -t platform < <(find src/platform/sdl src/platform/common -name '*.cpp' | LC_ALL=C sort)
extract() {
  xgettext --from-code=UTF-8 --language=C++ --keyword= --package-name=volukira --sort-by-file "$@"
}
game_keywords=(--keyword=DrawTextAt:3 --keyword=DrawTextFormatted:4)
case $mode in
  all) extract "${game_keywords[@]}" --output="$output" "${game[@]}" ;;
  overlay)
    extract --keyword=OverlayText --keyword=OverlayPlural:1,2 --keyword=ShownAsWritten --output="$output" \
      "${platform[@]}"
    ;;
  template)
    extract "${game_keywords[@]}" --keyword=OverlayText --keyword=OverlayPlural:1,2 --output=- "${game[@]}" "${platform[@]}" |
      msggrep --msgid --extended-regexp --regexp='[^ -~]' --output-file="$output"
    ;;
esac
