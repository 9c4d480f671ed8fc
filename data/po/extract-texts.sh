#!/usr/bin/env bash
# Writes the template of the game's texts: every text the game's code hands to DrawTextAt or
# DrawTextFormatted that is not plain ASCII (its Japanese texts; the English title prompt and
# the bare numbers are shown as written). With --all, every such text, ASCII ones and formats
# too: the list of what the game can show, whose characters the font must have.
# Usage: extract-texts.sh [--all] SOURCE_DIR OUTPUT.pot
set -euo pipefail
all=false
if [ "${1:-}" = --all ]; then
  all=true
  shift
fi
source_dir=$1
output=$2
cd "$source_dir"
mapfile -t sources < <(find src -path src/platform -prune -o -name '*.cpp' -print | LC_ALL=C sort)
extract() {
  xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=DrawTextAt:3 --keyword=DrawTextFormatted:4 \
    --package-name=volukira --sort-by-file "$@" "${sources[@]}"
}
if $all; then
  extract --output="$output"
else
  extract --output=- | msggrep --msgid --extended-regexp --regexp='[^ -~]' --output-file="$output"
fi
