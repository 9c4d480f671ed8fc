#!/usr/bin/env bash
# The font cut, run afresh into an empty folder, writes exactly the committed face and its
# licence: nobody added a text without cutting the face again.
# Usage: regenerate_font_and_compare.sh (run from the repository root).
set -uo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
/usr/bin/python3 tools/font/make-font.py . "$out" >/dev/null || { echo "FAILED: the font cut reported an error" >&2; exit 1; }
status=0
for name in data/fonts/volukira-gothic.ttf data/fonts/LICENSE-sawarabi-gothic.txt; do
  if ! cmp -s "$name" "$out/$name"; then
    echo "FAILED: $name differs from what tools/font/make-font.py writes (run make assets)" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "the bundled face is as the font cut writes it"
exit "$status"
