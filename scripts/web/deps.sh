#!/usr/bin/env bash
# Fetches Debian's source packages of Bullet, SDL2, FreeType and zlib and builds them with emscripten into
# DEPS/prefix, once: a second run with the same versions fetches and builds nothing.
#   scripts/web/deps.sh DEPS [JOBS]
# The sources come through a private apt state inside DEPS (its own deb-src entries, written from the
# system's own apt sources, its own lists and cache); the system's apt configuration is only read.
# apt checks every file against the archive's signed indexes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
deps=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${2:-2}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
prefix=$deps/prefix
apt_dir=$deps/apt
mkdir -p "$prefix" "$deps/src"

# The pinned versions, "package version" a line.
declare -A pinned
while read -r pkg ver; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  pinned[$pkg]=$ver
done < "$here/deps.versions"

# A stamp holds the pinned version a package was built for and the version actually built.
built_version() { awk '{print $1}' "$prefix/.built-$1" 2>/dev/null || true; }
actual_version() { awk '{print $NF}' "$prefix/.built-$1" 2>/dev/null || true; }
need_fetch=0
packages=(bullet libsdl2 zlib freetype)
built_list() { local p out=""; for p in "${packages[@]}"; do out+="${out:+, }$p $(actual_version "$p")"; done; echo "$out"; }
for pkg in "${packages[@]}"; do
  [ -n "${pinned[$pkg]:-}" ] || { echo "web deps: scripts/web/deps.versions names no version of $pkg" >&2; exit 1; }
  [ "$(built_version "$pkg")" = "${pinned[$pkg]}" ] || need_fetch=1
done
if [ $need_fetch -eq 0 ]; then
  echo "web deps: already built: $(built_list)"
  exit 0
fi

apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::State::status=$apt_dir/status" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")

# deb-src twins of the system's own deb entries, in both of apt's formats.
write_sources() {
  rm -rf "$apt_dir/sources"
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : > "$apt_dir/status"
  local n=0 f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    n=$((n + 1))
    sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" > "$apt_dir/sources/system-$n.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    n=$((n + 1))
    # Each stanza's Types line names deb-src only; stanzas that were not deb entries are dropped.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         { if ($0 ~ /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && $0 !~ /(^|\n)Enabled:[ \t]*no/) {
             sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print } }' \
      "$f" > "$apt_dir/sources/system-$n.sources"
  done
  if ! cat "$apt_dir"/sources/* 2>/dev/null | grep -q -E '^(deb-src|Types: deb-src)'; then
    echo "web deps: no deb entry in the system's apt sources to take the source packages from" >&2
    exit 1
  fi
}

if [ ! -f "$apt_dir/lists/.updated" ] || [ -n "$(find "$apt_dir/lists/.updated" -mmin +1440)" ]; then
  write_sources
  echo "web deps: reading the source indexes"
  apt-get "${apt_opts[@]}" -q update >/dev/null
  touch "$apt_dir/lists/.updated"
fi

# Downloads PKG's pinned version, or the current one when the pin is gone; prints the version used.
fetch() {
  local pkg=$1 want=${pinned[$1]} ver
  mkdir -p "$deps/src/$pkg"
  if (cd "$deps/src/$pkg" && apt-get "${apt_opts[@]}" -q source --download-only "$pkg=$want" >/dev/null 2>&1); then
    ver=$want
  else
    ver=$(apt-cache "${apt_opts[@]}" showsrc "$pkg" | awk '/^Package: /{p=$2} /^Version: /{if (p=="'"$pkg"'") print $2}' | sort -V | tail -1)
    [ -n "$ver" ] || { echo "web deps: $pkg is not in the archive's source indexes" >&2; exit 1; }
    echo "web deps: $pkg $want is gone from the archive; building the current $ver (update scripts/web/deps.versions)" >&2
    (cd "$deps/src/$pkg" && apt-get "${apt_opts[@]}" -q source --download-only "$pkg=$ver" >/dev/null)
  fi
  echo "$ver"
}

# Unpacks PKG VERSION (with Debian's patches) and prints the source folder.
unpack() {
  local pkg=$1 ver=$2 upstream dir
  upstream=${ver#*:}
  dir=$deps/src/$pkg/$pkg-${upstream%-*}
  if [ ! -d "$dir" ]; then
    (cd "$deps/src/$pkg" && dpkg-source --no-check -x "${pkg}_${upstream}.dsc" "$dir" >/dev/null)
  fi
  echo "$dir"
}

emflags="-O3 -fexceptions"

if [ "$(built_version bullet)" != "${pinned[bullet]}" ]; then
  ver=$(fetch bullet)
  src=$(unpack bullet "$ver")
  echo "web deps: building bullet $ver (collision and its maths only)"
  rm -rf "$deps/build/bullet"
  emcmake cmake -S "$src" -B "$deps/build/bullet" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$emflags" -DCMAKE_C_FLAGS="$emflags" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DINSTALL_LIBS=ON \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >"$deps/build-bullet.log" 2>&1 \
    || { tail -30 "$deps/build-bullet.log" >&2; exit 1; }
  cmake --build "$deps/build/bullet" -j "$jobs" --target BulletCollision LinearMath >>"$deps/build-bullet.log" 2>&1 \
    || { tail -30 "$deps/build-bullet.log" >&2; exit 1; }
  # Only the two libraries and their headers.
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  cp "$deps/build/bullet/src/BulletCollision/libBulletCollision.a" "$deps/build/bullet/src/LinearMath/libLinearMath.a" "$prefix/lib/"
  (cd "$src/src" && find . -name '*.h' | tar -cf - -T -) | tar -xf - -C "$prefix/include/bullet"
  echo "${pinned[bullet]} $ver" > "$prefix/.built-bullet"
fi

if [ "$(built_version libsdl2)" != "${pinned[libsdl2]}" ]; then
  ver=$(fetch libsdl2)
  src=$(unpack libsdl2 "$ver")
  echo "web deps: building SDL2 $ver (static)"
  rm -rf "$deps/build/sdl2"
  emcmake cmake -S "$src" -B "$deps/build/sdl2" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="-O3" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >"$deps/build-sdl2.log" 2>&1 \
    || { tail -30 "$deps/build-sdl2.log" >&2; exit 1; }
  cmake --build "$deps/build/sdl2" -j "$jobs" >>"$deps/build-sdl2.log" 2>&1 \
    || { tail -30 "$deps/build-sdl2.log" >&2; exit 1; }
  cmake --install "$deps/build/sdl2" >>"$deps/build-sdl2.log" 2>&1
  echo "${pinned[libsdl2]} $ver" > "$prefix/.built-libsdl2"
fi
if [ "$(built_version zlib)" != "${pinned[zlib]}" ]; then
  ver=$(fetch zlib)
  src=$(unpack zlib "$ver")
  echo "web deps: building zlib $ver (static)"
  # Debian's source leaves out the Windows files its CMake project names: the library's C files
  # are compiled directly.
  rm -rf "$deps/build/zlib"
  mkdir -p "$deps/build/zlib" "$prefix/lib" "$prefix/include"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O3 -DHAVE_UNISTD_H -c "$src/$c.c" -o "$deps/build/zlib/$c.o" 2>>"$deps/build-zlib.log" \
      || { tail -30 "$deps/build-zlib.log" >&2; exit 1; }
  done
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "$deps"/build/zlib/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  echo "${pinned[zlib]} $ver" > "$prefix/.built-zlib"
  rm -f "$prefix/.built-freetype" # built against this zlib
fi

if [ "$(built_version freetype)" != "${pinned[freetype]}" ]; then
  ver=$(fetch freetype)
  src=$(unpack freetype "$ver")
  echo "web deps: building FreeType $ver (static, with the zlib above and no other library)"
  rm -rf "$deps/build/freetype"
  emcmake cmake -S "$src" -B "$deps/build/freetype" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="-O3" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$deps/build-freetype.log" 2>&1 \
    || { tail -30 "$deps/build-freetype.log" >&2; exit 1; }
  cmake --build "$deps/build/freetype" -j "$jobs" >>"$deps/build-freetype.log" 2>&1 \
    || { tail -30 "$deps/build-freetype.log" >&2; exit 1; }
  cmake --install "$deps/build/freetype" >>"$deps/build-freetype.log" 2>&1
  echo "${pinned[freetype]} $ver" > "$prefix/.built-freetype"
fi
echo "web deps: $(built_list) in $prefix"
