#!/usr/bin/env bash
# Runs one fuzz target (fuzz/<target>.cpp) under libFuzzer for SECONDS:
#   scripts/fuzz.sh TARGET SECONDS [extra libFuzzer options]
#   scripts/fuzz.sh --list
# Builds the fuzz preset (clang-14, libFuzzer, ASan, UBSan) for that target
# only. Seeds come from fuzz/corpus/TARGET; what the run finds goes to
# build/fuzz/corpus/TARGET, a crashing input to build/fuzz/crashes/. A crash
# is a bug: fix it and keep its input in fuzz/corpus/TARGET, where the test
# suite replays it (ctest -R '^fuzz\.').
set -euo pipefail
cd "$(dirname "$0")/.."

targets=$(sed -n 's/^town_add_fuzz_target(\([a-z_]*\).*/\1/p' fuzz/CMakeLists.txt)
if [ "${1:-}" = "--list" ]; then
  echo "$targets"
  exit 0
fi
if [ $# -lt 2 ] || ! grep -qx "$1" <<<"$targets"; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options]   (targets: $(echo $targets))" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2

scripts/deps.sh --fuzz
[ -f build/fuzz/build.ninja ] || cmake --preset fuzz
cmake --build --preset fuzz --target "fuzz_$target"

work=build/fuzz/corpus/$target
crashes=build/fuzz/crashes
mkdir -p "$work" "$crashes"
exec build/fuzz/fuzz/"fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$crashes/$target-" -rss_limit_mb=4096 "$@" "$work" "fuzz/corpus/$target"
