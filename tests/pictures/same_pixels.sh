#!/usr/bin/env bash
# The game's JPEG pictures decode to the same pixels on a target as on Linux.
#   same_pixels.sh LINUX-PROGRAM -- COMMAND...   (run from the source folder)
# COMMAND is the target's volukira_picture_pixels (with wine or node before it); each is given the
# JPEG files of file/ and what they print is compared line by line.
set -euo pipefail
linux=$1
shift 2
mapfile -t pictures < <(find file -name '*.jpg' | LC_ALL=C sort)
if [ ${#pictures[@]} -eq 0 ]; then
  echo "no JPEG pictures in file/" >&2
  exit 1
fi
expected=$("$linux" "${pictures[@]}")
got=$("$@" "${pictures[@]}" | tr -d '\r')
echo "Linux:"
echo "$expected"
echo "this target:"
echo "$got"
if [ "$expected" != "$got" ]; then
  echo "the pictures decode to other pixels than on Linux" >&2
  exit 1
fi
echo "the same pixels"
