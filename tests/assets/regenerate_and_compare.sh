#!/usr/bin/env bash
# The generator, run afresh into an empty folder, writes exactly the committed assets, icons and
# installer's pictures: nobody changed the generator without regenerating, and it depends on nothing
# but itself.
# Usage: regenerate_and_compare.sh GENERATOR (run from the repository root).
set -uo pipefail
generator=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$generator" "$out" || { echo "FAILED: the generator reported an error" >&2; exit 1; }
status=0
for committed in file/* data/icons/* data/installer/* src/platform/sdl/icon_103.inc; do
  if ! cmp -s "$committed" "$out/$committed"; then
    echo "FAILED: $committed differs from what the generator writes" >&2
    status=1
  fi
done
for written in "$out"/file/* "$out"/data/icons/* "$out"/data/installer/*; do
  name=${written#"$out"/}
  [ -e "$name" ] || { echo "FAILED: $name is not committed" >&2; status=1; }
done
[ "$status" -eq 0 ] && echo "every asset and icon is as the generator writes it"
exit "$status"
