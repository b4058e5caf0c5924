#!/usr/bin/env bash
# The soak on the sanitizer build of the game (tests/soak/soak.cpp):
#   scripts/soak.sh [SECONDS] [SEED] [town_soak options]   (default an hour, seed 1)
# Random play through the game's input path with its invariants checked as
# it goes; LeakSanitizer reports at the game's exit. The folder is
# build/asan/soak/seed-SEED: trace.txt lists every action, played.txt and
# start-prefs.dat replay the run as a plain script. A failing seed plays the
# same game again: scripts/soak.sh SECONDS SEED --actions N --keep-dumps M
# stops after the N-th action and keeps the dumps from the M-th on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}
seed=${2:-1}
shift $(( $# < 2 ? $# : 2 ))
scripts/deps.sh
[ -f build/asan/build.ninja ] || cmake --preset asan
cmake --build --preset asan --target town_soak tinytown assets scenes templates tile_templates
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
exec build/asan/tests/soak/town_soak build/asan/app/tinytown build/asan/assets \
  "build/asan/soak/seed-$seed" --seconds "$seconds" --seed "$seed" "$@"
