#!/usr/bin/env bash
# Builds the game (release) with its assets and starts it in a window.
# Extra arguments go to the game, e.g. scripts/play.sh --lang English
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
[ -f build/release/build.ninja ] || cmake --preset release
cmake --build --preset release
exec build/release/app/tinytown "$@"
