#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VC_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"

werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
jobs="$(nproc)"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVC_WARNINGS_AS_ERRORS="$werror"
cmake --build "$build" -j "$jobs"
# Image tests render with SDL's offscreen driver and Mesa; no display needed.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600
# Then the browser build, played in headless chromium (scripts/web.sh).
bash "$root/scripts/web.sh" test
