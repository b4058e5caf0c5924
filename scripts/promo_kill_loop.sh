#!/usr/bin/env bash
# Kills the game (SIGKILL) at random moments while it downloads promotion
# icons from a slow local server, again and again, and checks after every
# kill that the icon index still reads whole and that every icon it names is
# exactly what the server sent (no half-written icon is ever used). Each kill
# comes a random moment after a download has begun; every third round starts
# from an empty data folder so there is always something to download. A last run without a kill must start cleanly on what is left.
#   scripts/promo_kill_loop.sh [ROUNDS]      (default 30; CI runs a few)
# BUILD names the build folder (default build/asan).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-30}"
build="${BUILD:-build/asan}"
for binary in app/tinytown tools/promoserver/promoserver tools/promoserver/promo_cache_check; do
  [ -x "$build/$binary" ] || { echo "missing $build/$binary (build first)" >&2; exit 1; }
done
work="$(mktemp -d "${TMPDIR:-/tmp}/promo-kill.XXXXXX")"
server_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/content"
cp -r assets/promo_demo/. "$work/content/"
cp -r "$build/assets/PromoDemo" "$work/content/PromoDemo"

"$build/tools/promoserver/promoserver" --content "$work/content" --certs "$work/certs" \
  --port 0 --fault /PromoDemo/icons=slow > "$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  grep -q "serving" "$work/server.log" 2>/dev/null && break
  sleep 0.1
done
url="$(sed -n 's/^serving .* at \(https:[^ ]*\)$/\1/p' "$work/server.log")"
[ -n "$url" ] || { echo "the promotion server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

game=("$build/app/tinytown" --headless --data-dir "$work/data" --promo-host "$url"
      --ca-file "$work/certs/ca.pem")

for round in $(seq "$rounds"); do
  if [ $((round % 3)) -eq 1 ]; then rm -rf "$work/data"; fi
  # The game itself in the background ($! is its own id, so the kill reaches it).
  "${game[@]}" --frames 100000000 > "$work/game.log" 2>&1 &
  game_pid=$!
  # Wait until a download is under way (a partial file appears), then kill
  # it a random moment later: inside a download, between two, or while the
  # index is written.
  for _ in $(seq 300); do
    ls "$work/data/promos/icons" 2>/dev/null | grep -q '\.part' && break
    sleep 0.05
  done
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.2f", rand() * 0.8 }')"
  kill -KILL "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  echo -n "round $round: "
  "$build/tools/promoserver/promo_cache_check" "$work/data" "$work/content"
done

# What the kills left must start cleanly and finish the downloads.
if ! "${game[@]}" --frames 600 > "$work/game.log" 2>&1; then
  echo "the game did not run cleanly on what the kills left:" >&2
  tail -20 "$work/game.log" >&2
  exit 1
fi
echo -n "after a clean run: "
"$build/tools/promoserver/promo_cache_check" "$work/data" "$work/content"
if ls "$work/data/promos/icons" 2>/dev/null | grep -q '\.part'; then
  echo "partial downloads were left behind" >&2
  exit 1
fi
echo "$rounds kills, cache whole every time"
