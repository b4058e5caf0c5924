#!/usr/bin/env bash
# The game in a real window (Xvfb) on a data folder that cannot take a save:
#   scripts/fs_faults.sh [BINARY] [OUT]
# (default build/asan/app/tinytown and build/fs-faults). Each case runs in a
# mount namespace of its own, so the full disk (a 256 KB tmpfs, filled up)
# and the read-only folder (a read-only bind mount) need no root outside it.
#   full disk:  a saved town; the disk fills; a house is built (its save
#               fails, the notice shows); the disk is emptied while the game
#               runs; a second house is built: both are saved, the notice goes.
#   read-only:  a saved town on a read-only folder; a house is built.
# Screenshots of the window (the game's own screenshot command, the frame
# the window showed) go to OUT: full_disk.png, space_back.png, read_only.png,
# with each run's log; each check prints ok or FAILED.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$here/build/asan/app/tinytown}")
out=$(realpath -m "${2:-$here/build/fs-faults}")

if [ "${FS_FAULTS_INSIDE:-}" != 1 ]; then
  for tool in xvfb-run python3 unshare; do
    command -v "$tool" >/dev/null || { echo "fs_faults.sh needs $tool (scripts/deps.sh)"; exit 2; }
  done
  mkdir -p "$out"
  flags=-m
  [ "$(id -u)" = 0 ] || flags=-rm
  FS_FAULTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x720x24" \
    unshare $flags -- "$0" "$binary" "$out"
fi

assets=$(dirname "$binary")/../assets
root=$(mktemp -d /tmp/fs-faults.XXXXXX)
trap '[ -n "${FS_FAULTS_KEEP:-}" ] || { umount -q "$root"/*/data 2>/dev/null; rm -rf "$root"; }' EXIT
failures=0
check() {  # check WHAT COMMAND...
  local what=$1; shift
  if "$@"; then echo "  ok      $what"; else echo "  FAILED  $what"; failures=$((failures + 1)); fi
}
wait_for() {  # wait_for FILE [SECONDS]
  local limit=$(( ${2:-60} * 10 ))
  for _ in $(seq "$limit"); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}
saved_town() {  # saved_town FILE: a player with one saved map with a house
  PYTHONPATH="$here/scripts" python3 -c "
import sys, hostile_files as h
open(sys.argv[1], 'wb').write(h.encode_store(h.played(mapnumber=1, Map_Number_1='map_1', map_1_8_8='住房')))
" "$1"
}
store_has() {  # store_has FILE KEY VALUE
  PYTHONPATH="$here/scripts" python3 -c "
import sys, hostile_files as h
entries = h.decode_store(open(sys.argv[1], 'rb').read()) or {}
sys.exit(0 if entries.get(sys.argv[2]) == sys.argv[3] else 1)
" "$@"
}
badge() {  # badge DUMP: the notice's headline, or nothing
  python3 -c "
import json, sys
for o in json.load(open(sys.argv[1]))['objects']:
    if o['path'] == 'SaveNotice/Badge/Headline': print(o['text'])
" "$1"
}
lines() {  # lines FILE TEXT: how many lines hold TEXT
  grep -c -F -- "$2" "$1" || true
}
# A window run's X and D-Bus libraries keep memory to the end of the process,
# which the sanitizer build would report as leaks: leak checking stays with
# the headless runs.
play() {  # play CASE SCRIPT: the game in the window, in CASE's folder
  (cd "$root/$1" && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$binary" --data-dir "$root/$1/data" \
     --assets "$assets" --lang English --script "$root/$1/$2" 2>"$root/$1/stderr.txt")
}

echo "== a full disk, then room again"
mkdir -p "$root/full/data"
mount -t tmpfs -o size=256k tmpfs "$root/full/data"
saved_town "$root/full/data/prefs.dat"
dd if=/dev/zero of="$root/full/data/filler" bs=1k 2>/dev/null
cat > "$root/full/play.txt" <<'EOF'
wait 4
tap Canvas/start
wait 1.5
tap Canvas/SelectMap/map_2/map
wait 1.5
tap Canvas/banzi/selectButton_jianzhu/jianzhu
tap Map/MoveMap/Cells/5_5
wait 1
dump full.json
screenshot full_disk.png
wait 4
tap Map/MoveMap/Cells/6_5
wait 1.5
dump room.json
screenshot space_back.png
wait 1
EOF
play full play.txt &
game=$!
wait_for "$root/full/full.json" && rm "$root/full/data/filler"  # room again, while it runs
wait "$game"; code=$?
cp "$root/full/full_disk.png" "$root/full/space_back.png" "$out/" 2>/dev/null
cp "$root/full/data/log.txt" "$out/full_disk_log.txt" 2>/dev/null
check "the run ends normally (exit $code)" test "$code" = 0
check "the notice names the full disk" \
  test "$(badge "$root/full/full.json")" = "Tiny Town can't save: the disk is full"
check "one error line (stderr: the log file is on the full disk too)" \
  test "$(lines "$root/full/stderr.txt" "Could not save preferences")" = 1
check "the notice is gone once a save went through" test -z "$(badge "$root/full/room.json")"
check "\"Preferences saved again\" in the log" \
  test "$(lines "$root/full/data/log.txt" "Preferences saved again")" = 1
check "the town saved before is kept" store_has "$root/full/data/prefs.dat" map_1_8_8 住房
check "the house built on the full disk is saved" \
  store_has "$root/full/data/prefs.dat" map_1_5_5 住房
check "the house built with room again is saved" \
  store_has "$root/full/data/prefs.dat" map_1_6_5 住房

echo "== a read-only data folder"
mkdir -p "$root/ro/data"
saved_town "$root/ro/data/prefs.dat"
before=$(sha256sum < "$root/ro/data/prefs.dat")
mount --bind "$root/ro/data" "$root/ro/data"
mount -o remount,bind,ro "$root/ro/data"
head -n 8 "$root/full/play.txt" > "$root/ro/play.txt"
printf 'dump full.json\nscreenshot read_only.png\n' >> "$root/ro/play.txt"
play ro play.txt; code=$?
cp "$root/ro/read_only.png" "$out/" 2>/dev/null
cp "$root/ro/stderr.txt" "$out/read_only_stderr.txt"
check "the run ends normally (exit $code)" test "$code" = 0
check "the notice names the read-only folder" \
  test "$(badge "$root/ro/full.json")" = "Tiny Town can't save: its folder is read-only"
check "one line on stderr for the failed saves" \
  test "$(lines "$root/ro/stderr.txt" "Could not save preferences")" = 1
check "the saved town is untouched" test "$(sha256sum < "$root/ro/data/prefs.dat")" = "$before"

echo "screenshots and logs in $out"
[ "$failures" = 0 ]
