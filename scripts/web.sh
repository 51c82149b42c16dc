#!/usr/bin/env bash
# The browser build. Installs what is missing (Debian's emscripten, node and
# chromium), builds the libraries the game links (SDL2, SDL_mixer, Bullet,
# zlib) from their Debian source packages once into a cache folder, then the
# game into build-web/.
#   scripts/web.sh           build
#   scripts/web.sh serve     build, then serve build-web/ on 127.0.0.1
#   scripts/web.sh test      build, then play it in headless chromium
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${VC_WEB_BUILD_DIR:-$root/build-web}"
deps="${VC_WEB_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/voxel-cannon-web}"
jobs="${VC_WEB_JOBS:-$(nproc)}"
if [ "$jobs" -gt 6 ]; then jobs=6; fi
command="${1:-build}"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# emcc's JS optimiser loads acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs
# The Debian package's own cache is read-only; ports are never fetched.
export EM_CACHE="$deps/em-cache"

install_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "web: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt-get source needs deb-src lines: the same mirrors as the binary ones, in
# a sources file of the project's own.
add_source_lists() {
  local list=/etc/apt/sources.list.d/voxel-cannon-src.sources
  if [ -f "$list" ] || [ -f "${list%.sources}.list" ]; then return 0; fi
  local from
  from="$(ls /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)"
  if [ -n "$from" ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' "$from" | $SUDO tee "$list" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/voxel-cannon-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
}

# Fetches a Debian source package into $deps/src/<name> (once).
fetch_source() {
  local package="$1" dir="$deps/src/$1"
  if [ -f "$dir/.fetched" ]; then return 0; fi
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && apt-get source -qq --download-only "$package" >/dev/null 2>&1 &&
    dpkg-source -x --no-check ./*.dsc tree >/dev/null) ||
    { echo "web: cannot fetch and unpack the Debian source package $package" >&2; return 1; }
  touch "$dir/.fetched"
}

# Builds one library with emcmake and installs it into $deps/prefix.
build_library() {
  local name="$1"; shift
  # The stamp holds the options: other options build it again.
  local stamp="$deps/prefix/.built-$name"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$*" ]; then return 0; fi
  fetch_source "$name"
  local build="$deps/build/$name"
  mkdir -p "$deps/build"
  rm -rf "$build"
  echo "web: building $name for the browser"
  emcmake cmake -S "$deps/src/$name/tree" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/prefix" -DCMAKE_PREFIX_PATH="$deps/prefix" \
    -DCMAKE_FIND_ROOT_PATH="$deps/prefix" "$@" >"$build.log" 2>&1 ||
    { tail -30 "$build.log"; return 1; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -30 "$build.log"; return 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -30 "$build.log"; return 1; }
  printf '%s' "$*" >"$stamp"
}

# zlib's own CMake file wants a Windows resource the Debian tarball lacks;
# its sources are few, so they are compiled directly.
build_zlib() {
  local stamp="$deps/prefix/.built-zlib"
  [ -f "$stamp" ] && return 0
  fetch_source zlib
  echo "web: building zlib for the browser"
  local tree="$deps/src/zlib/tree" build="$deps/build/zlib" f
  rm -rf "$build"
  mkdir -p "$build" "$deps/prefix/lib" "$deps/prefix/include"
  cp "$tree/zconf.h.in" "$build/zconf.h"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -I"$build" -c "$tree/$f.c" -o "$build/$f.o"
  done
  emar rcs "$deps/prefix/lib/libz.a" "$build"/*.o
  cp "$tree/zlib.h" "$build/zconf.h" "$deps/prefix/include/"
  touch "$stamp"
}

build_dependencies() {
  install_packages emscripten nodejs node-acorn dpkg-dev \
    nlohmann-json3-dev libfmt-dev libstb-dev libtinyobjloader-dev
  mkdir -p "$deps" "$EM_CACHE"
  # A writable copy of the package's frozen cache (its system libraries).
  if [ ! -d "$EM_CACHE/sysroot" ]; then cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"; fi
  add_source_lists
  local started=$SECONDS
  build_zlib
  build_library libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  build_library libsdl2-mixer -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_DEPS_SHARED=OFF
  build_library bullet -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DBUILD_BULLET3=OFF -DUSE_DOUBLE_PRECISION=OFF
  # Header-only libraries come from the Debian packages, copied so that the
  # browser build never searches the host's /usr/include.
  local inc="$deps/prefix/include"
  mkdir -p "$inc"
  if [ ! -d "$inc/nlohmann" ]; then cp -a /usr/include/nlohmann "$inc/"; fi
  if [ ! -d "$inc/fmt" ]; then cp -a /usr/include/fmt "$inc/"; fi
  if [ ! -d "$inc/stb" ]; then cp -a /usr/include/stb "$inc/"; fi
  if [ ! -f "$inc/tiny_obj_loader.h" ]; then cp /usr/include/tiny_obj_loader.h "$inc/"; fi
  if [ $((SECONDS - started)) -gt 0 ]; then echo "web: libraries ready in $((SECONDS - started)) s"; fi
}

build_game() {
  build_dependencies
  mkdir -p "$out"
  # Warnings are the desktop build's gate (gcc, -Werror in CI); this
  # compiler's own warnings are shown, not fatal.
  emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DVC_WARNINGS_AS_ERRORS=OFF \
    -DVC_WEB_PREFIX="$deps/prefix" -DVC_USE_CCACHE=OFF >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log"; echo "web: the browser build could not be configured" >&2; return 1; }
  cmake --build "$out" -j "$jobs" --target voxel-cannon ||
    { echo "web: the browser build failed" >&2; return 1; }
}

# Node 20 with its WebSocket runs the static server and the DevTools client.
need_node() {
  if ! node --experimental-websocket -e 'if (typeof WebSocket !== "function") process.exit(1)' 2>/dev/null; then
    echo "web: the browser test needs Node.js 20 or later (node --experimental-websocket)" >&2
    return 1
  fi
}

case "$command" in
  deps) build_dependencies ;;
  build) build_game ;;
  serve)
    build_game
    exec node "$root/web/serve.mjs" "$out" "${VC_WEB_PORT:-8080}"
    ;;
  test)
    build_game
    install_packages chromium fonts-dejavu-core
    need_node
    export VC_CHROMIUM="${VC_CHROMIUM:-$(command -v chromium || true)}"
    # Bounded: every wait inside has its own limit; this is the last resort.
    timeout 900 node --experimental-websocket "$root/web/browser-test.mjs" "$out" "$out/screenshots"
    ;;
  *) echo "usage: scripts/web.sh [build|serve|test|deps]" >&2; exit 2 ;;
esac
