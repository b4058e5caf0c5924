#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers and
# warnings as errors, then runs every test (unit, asset check, scenarios).
# Then the tests of the code that hands work between threads (the Java
# bridge, the phone services, the host relays, the ads manager) again under
# the thread sanitizer, building only what those tests need.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
[ -f build/asan/build.ninja ] || cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
[ -f build/tsan/build.ninja ] || cmake --preset tsan
cmake --build --preset tsan
# Without address randomisation: this compiler's thread sanitizer cannot map
# its shadow memory on kernels that randomise more address bits.
setarch "$(uname -m)" -R ctest --preset tsan -j "$(nproc)"
