#!/bin/sh
# The committed assets are the content builder's output: build into a fresh
# folder and compare every file it writes with the one under assets/.
set -eu
builder="$1"
assets="$2"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The fonts are the builder's input (the sprites' labels), not its output.
mkdir -p "$out/Fonts" && cp "$assets"/Fonts/*.ttf "$out/Fonts/"
"$builder" "$out" > "$out.log" 2>&1 || { cat "$out.log"; rm -f "$out.log"; exit 1; }
rm -f "$out.log"
status=0
cd "$out"
for f in $(find . -type f | sort); do
  if ! cmp -s "$f" "$assets/$f"; then
    echo "differs from the content builder's output: assets/${f#./}"
    status=1
  fi
done
exit $status
