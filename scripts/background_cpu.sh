#!/usr/bin/env bash
# Measures how much processor time the game takes in a real window while it
# runs, while it is minimised and while another window has the focus, under
# Xvfb with a small window manager (openbox), and prints each as a ratio to
# the running game from the same run.
#
#   scripts/background_cpu.sh [BINARY] [SECONDS]
#
# Needs xvfb, openbox, xdotool and x11-utils (xev serves as the other window):
#   apt-get install xvfb openbox xdotool x11-utils
set -euo pipefail

binary=${1:-build/release/app/tinytown}
seconds=${2:-5}

for tool in xvfb-run openbox xdotool xev bc; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
# A display of its own: xvfb-run -a takes the first free number from 320 on,
# clear of the displays people usually use.
if [ "${BACKGROUND_CPU_INSIDE:-}" != 1 ]; then
  BACKGROUND_CPU_INSIDE=1 exec xvfb-run -a -n 320 -s "-screen 0 1600x900x24 -nolisten tcp" "$0" "$binary" "$seconds"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A town with traffic and animals, built by the town scenario's script.
town_script="$(cd "$(dirname "$0")/.." && pwd)/tests/scenarios/scripts/town.txt"
binary=$(realpath "$binary")
(cd "$work" && "$binary" --headless --scene Start --lang English --size 1280x720 --data-dir "$work/data" \
  --script "$town_script" >"$work/town.log" 2>&1) || { echo "building the town failed" >&2; exit 1; }

openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
XDG_CONFIG_HOME="$work/config" "$binary" --data-dir "$work/data" --lang English --size 1280x720 >"$work/game.log" 2>&1 & game=$!
pids+=($game)
sleep 6
window=$(xdotool search --sync --name "Tiny Town" | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || true
# Into the town: play on the start screen, then the town's card in the map list.
xdotool mousemove --window "$window" 640 433 click 1
sleep 2
xdotool mousemove --window "$window" 640 260 click 1
sleep 3

ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
# Processor time of the game over `seconds`, in percent of one core.
measure() {
  local before after hz
  hz=$(getconf CLK_TCK)
  before=$(ticks)
  sleep "$seconds"
  after=$(ticks)
  echo "scale=1; 100 * ($after - $before) / ($hz * $seconds)" | bc
}

running=$(measure)

xdotool windowminimize --sync "$window"
sleep 1
minimised=$(measure)

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowmap "$window"
sleep 1
back=$(measure)

xev -geometry 300x200+50+50 >/dev/null 2>&1 & other=$!
pids+=($other)
sleep 1
xdotool windowactivate --sync "$(xdotool search --sync --name "Event Tester" | head -1)" 2>/dev/null || true
sleep 1
unfocused=$(measure)

ratio() { echo "scale=3; $1 / $running" | bc; }
echo "running:          $running % of a core"
echo "minimised:        $minimised % (ratio $(ratio "$minimised"))"
echo "back again:       $back % (ratio $(ratio "$back"))"
echo "focus elsewhere:  $unfocused % (ratio $(ratio "$unfocused"))"
grep -E "resting|frames run again|analytics" "$work/data/log.txt" || true
