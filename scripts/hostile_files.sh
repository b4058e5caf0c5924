#!/usr/bin/env bash
# Hostile stores and asset folders on the real game binary, under strace
# (scripts/hostile_files.py says what each case checks):
#   scripts/hostile_files.sh [--keep]
# runs every case on the release and the sanitizer build, those that are
# built (cmake --build --preset release / asan). --keep leaves the scratch
# folders (data, dumps, strace output) for a look.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in strace python3; do
  command -v "$tool" >/dev/null || { echo "hostile_files.sh needs $tool (apt-get install $tool)"; exit 2; }
done
builds=()
for preset in release asan; do
  if [ -x "build/$preset/app/tinytown" ] && [ -d "build/$preset/assets" ]; then
    builds+=("build/$preset/app/tinytown" "build/$preset/assets")
  fi
done
[ ${#builds[@]} -gt 0 ] || { echo "no build: cmake --build --preset release (or asan) first"; exit 2; }
exec python3 scripts/hostile_files.py "$@" "${builds[@]}"
