#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers and
# warnings as errors, then runs every test (unit, asset check, scenarios).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
[ -f build/asan/build.ninja ] || cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
