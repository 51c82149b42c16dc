#!/bin/sh
# The game's processor time at rest, in cores: the game runs in a window
# (SDL's offscreen driver unless DISPLAY is set) at 540x960 on a screen
# where nothing moves, and after a settling time its CPU time (user +
# system, from /proc/PID/stat) is read over a measuring window.
#
#   bench/rest/rest_cpu.sh [BUILD_DIR] [SCENE]
#
# SCENE: "offline" (the offline alert: the network unreachable at start,
# budget 0.3 core) or "playing" (the game scene with nothing fired, for
# comparison: the target spins, so every frame is drawn).
# SETTLE and SECONDS (environment) change the two times (5 s and 10 s).
set -eu
build=${1:-build}
scene=${2:-offline}
settle=${SETTLE:-5}
seconds=${SECONDS_MEASURED:-10}
game="$build/apps/game/voxel-cannon"
[ -x "$game" ] || { echo "no game at $game" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
case "$scene" in
  offline) flags="--service net.reachable=0 --service consent.required=0 --service ads.enabled=0" ;;
  playing) flags="--service consent.required=0 --service ads.enabled=0" ;;
  *) echo "unknown scene $scene" >&2; exit 2 ;;
esac
[ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
# shellcheck disable=SC2086
"$game" --windowed --size 540x960 --seed 1 --data-dir "$data" $flags >"$data/log" 2>&1 &
pid=$!
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep "$settle"
start=$(ticks)
sleep "$seconds"
end=$(ticks)
hz=$(getconf CLK_TCK)
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
awk -v a="$start" -v b="$end" -v hz="$hz" -v s="$seconds" -v scene="$scene" \
  'BEGIN { printf "%s: %.3f cores over %d s\n", scene, (b - a) / hz / s, s }'
grep "Frame rate" "$data/log" | tail -1 || true
