#!/usr/bin/env bash
# Builds the browser version into OUT/site (default build-web): Bullet, SDL2, FreeType and zlib from Debian's
# source packages once (scripts/web/deps.sh), then the game with emscripten.
#   scripts/web/build.sh [OUT] [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build-web}
jobs=${2:-2}
mkdir -p "$out"
out=$(cd "$out" && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
for tool in emcmake em++ apt-get dpkg-source; do
  command -v "$tool" >/dev/null || { echo "web: $tool is missing: install the packages of scripts/packages-dev.txt (make deps-dev)" >&2; exit 1; }
done

bash "$root/scripts/web/deps.sh" "$out/deps" "$jobs"

if [ ! -f "$out/game/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$out/game" -DCMAKE_TOOLCHAIN_FILE="$root/scripts/web/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DSCENTSTACK_WEB_DEPS="$out/deps/prefix" -DSCENTSTACK_WEB_SITE="$out/site" >/dev/null
fi
cmake --build "$out/game" -j "$jobs" --target scentstack scentstack_web_page
echo "web: the site is in $out/site (make web-serve serves it)"
