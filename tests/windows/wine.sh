#!/usr/bin/env bash
# Runs a Windows program under Wine in the test run's Wine folder: CMake's emulator for the
# Windows build's test programs.
# Usage: wine.sh PREFIX PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/wine_env.sh" "$1"
shift
exec wine "$@"
