#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) and runs each for a
# while, seeded from assets/, a few at a time.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default: 300 seconds, every target
#
# VC_FUZZ_JOBS: targets run at once (default 4). VC_FUZZ_BUILD_DIR: build folder
# (default build-fuzz). Corpora grow in <build>/corpus/<target>; a crash, leak or
# broken round trip leaves its input in <build>/findings/<target>/ and its report in
# <build>/logs/<target>.log, and the script exits non-zero.
set -euo pipefail

cd "$(dirname "$0")/.."
seconds="${1:-300}"
shift || true
build="${VC_FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${VC_FUZZ_JOBS:-4}"
all=(fuzz_json fuzz_template fuzz_scene fuzz_catalogue fuzz_preferences fuzz_saves
     fuzz_mesh fuzz_material fuzz_png fuzz_font fuzz_wav fuzz_consent fuzz_services fuzz_model
     fuzz_replay)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

# Seeds: the committed assets each loader reads.
seeds_for() {
  case "$1" in
    fuzz_json|fuzz_template|fuzz_scene) find assets/Templates assets/Targets assets/Data -name '*.json' ;;
    fuzz_catalogue) find assets/Data -name '*.json' ;;
    fuzz_preferences|fuzz_saves|fuzz_replay) find fuzz/seeds/"${1#fuzz_}" -type f 2>/dev/null ;;
    fuzz_mesh) find assets/Meshes assets/Models -name '*.obj' -o -name '*.mesh' ;;
    fuzz_material) find assets/Materials -name '*.material' ;;
    fuzz_png) find assets -name '*.png' ;;
    fuzz_font) find assets/Fonts -name '*.ttf' ;;
    fuzz_wav) find assets/Audios -name '*.wav' ;;
    fuzz_consent|fuzz_services) find fuzz/seeds/"${1#fuzz_}" -type f 2>/dev/null ;;
    fuzz_model) find "$build/seeds/model" -type f 2>/dev/null ;;
  esac
}

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang is needed (Debian: apt-get install clang)" >&2
  exit 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVC_FUZZ=ON \
    -DVC_BUILD_TESTS=OFF -DVC_BUILD_BENCH=OFF
fi
cmake --build "$build" -j6 --target "${targets[@]}"

mkdir -p "$build/logs"
# The model loader's seeds: each project model with its material and texture,
# joined as the target splits them.
mkdir -p "$build/seeds/model"
for obj in assets/Models/*.obj; do
  [ -f "$obj" ] || continue
  base="${obj%.obj}"
  seed="$build/seeds/model/$(basename "$base")"
  [ -f "$seed" ] && continue
  { cat "$obj"; printf '\n#--\n'; cat "$base.mtl" 2>/dev/null; printf '\n#--\n'; cat "$base.png" 2>/dev/null; } >"$seed"
done
run_one() {
  local t="$1"
  local corpus="$build/corpus/$t" findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  # The largest seed (a font) sets the longest input worth trying.
  seeds_for "$t" | while read -r f; do cp -n "$f" "$corpus/" 2>/dev/null || true; done
  local max=4096
  for f in "$corpus"/*; do
    [ -f "$f" ] || continue
    local n; n=$(stat -c %s "$f")
    [ "$n" -gt "$max" ] && max=$n
  done
  if "$build/fuzz/$t" "$corpus" -max_total_time="$seconds" -max_len="$max" -rss_limit_mb=2048 \
      -timeout=30 -artifact_prefix="$findings/" -print_final_stats=1 >"$build/logs/$t.log" 2>&1; then
    echo "$t: clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$') runs)"
  else
    echo "$t: FOUND SOMETHING, see $build/logs/$t.log and $findings/"
    return 1
  fi
}

status=0
pids=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || status=1; done
  run_one "$t" &
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || status=1; done
exit $status
