#!/usr/bin/env bash
# The kill loop on the sanitizer build of the game (tests/reliability/kill_loop.cpp):
#   scripts/kill_loop.sh [KILLS] [SEED]      (default 1000 kills, seed 1)
# Each run plays randomly until a SIGKILL at a random moment; every relaunch
# checks the store, the thumbnails and the stored cells. The data folder is
# build/asan/kill-loop/data; the figures are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
seed=${2:-1}
scripts/deps.sh
[ -f build/asan/build.ninja ] || cmake --preset asan
cmake --build --preset asan --target town_kill_loop tinytown assets scenes templates tile_templates
folder=build/asan/kill-loop/seed-$seed
rm -rf "$folder"
exec build/asan/tests/reliability/town_kill_loop build/asan/app/tinytown build/asan/assets \
  "$folder/data" --kills "$kills" --seed "$seed"
