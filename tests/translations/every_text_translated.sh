#!/usr/bin/env bash
# Every Japanese text the game's code draws has a translation in every catalogue of
# data/po/LINGUAS: the texts are extracted afresh from the sources, as for the template, and each
# catalogue compared with them (msgcmp fails on a text missing, untranslated or fuzzy).
# Usage: every_text_translated.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$source_dir/data/po/extract-texts.sh" "$source_dir" "$work/volukira.pot"
count=$(grep -c '^msgid "..*"' "$work/volukira.pot" || true)
[ "$count" -gt 0 ] || { echo "FAILED: no texts extracted from the game's sources" >&2; exit 1; }
status=0
while read -r language; do
  [ -z "$language" ] || [ "${language:0:1}" = "#" ] && continue
  if msgcmp "$source_dir/data/po/$language.po" "$work/volukira.pot"; then
    echo "$language: all $count texts translated"
  else
    status=1
  fi
done <"$source_dir/data/po/LINGUAS"
exit $status
