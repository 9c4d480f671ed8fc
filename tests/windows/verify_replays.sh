#!/usr/bin/env bash
# Every recorded session in tests/replays verified by the Windows build under Wine: another
# compiler, C library and system play each the same, frame for frame.
# Usage: verify_replays.sh VOLUKIRA.EXE   (run from the repository root)
set -uo pipefail
exe=$(realpath "$1")
# One throw-away Wine folder for the run, made once, and taken away after it.
if [ -z "${WINEPREFIX:-}" ]; then
  scratch=$(mktemp -d)
  trap 'wineserver -k 2>/dev/null; rm -rf "$scratch"' EXIT
  export WINEPREFIX=$scratch/wine
fi
source "$(dirname "$0")/wine_env.sh" "$WINEPREFIX"
wine "$exe" --version >/dev/null 2>&1 || { echo "FAILED: the program does not start under Wine" >&2; exit 1; }
passed=0
failed=0
for replay in tests/replays/*.vkr; do
  line=$(timeout 300 wine "$exe" --data "$PWD" --verify "$replay" 2>&1 | tr -d '\r')
  echo "$line"
  if [[ "$line" == *", the same" ]]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
