#!/usr/bin/env bash
# Builds the libraries the browser build links, once, into a cache folder:
# SDL2, Bullet, SQLite, FreeType, utf8proc and OpenSSL's libcrypto from their
# Debian source packages (the versions pinned below, Debian's patches applied),
# compiled to WebAssembly with emscripten; the header-only libraries (glm,
# nlohmann_json, Boost, fmt, stb, tweeny) are linked in from their Debian -dev
# packages, and stb's implementations are compiled here.
#
#   scripts/web-deps.sh [--threads] [PREFIX_ROOT]   (default: $WASHDAY_WEB_DEPS or build/web-deps)
#
# --threads builds the variant for pages that may start threads (compiled
# with -pthread) into PREFIX_ROOT/prefix-threads.
#
# Each library is rebuilt only when its stamp (package and version) is missing,
# so a second run costs nothing. Everything lands in PREFIX_ROOT/prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
VARIANT=""   # "-threads" for the build with threads
FLAGS="-O2"
if [ "${1:-}" = "--threads" ]; then
  VARIANT="-threads"
  FLAGS="-O2 -pthread"
  shift
fi
ROOT="${1:-${WASHDAY_WEB_DEPS:-$PWD/build/web-deps}}"
mkdir -p "$ROOT"
ROOT="$(cd "$ROOT" && pwd)"
PREFIX="$ROOT/prefix$VARIANT"
SRC="$ROOT/src"
STAMPS="$ROOT/stamps"
APT="$ROOT/apt"
JOBS="${WASHDAY_WEB_JOBS:-3}"  # per library; up to seven build at once
export NODE_PATH=/usr/share/nodejs
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$SRC" "$STAMPS"

# Debian source package, version and build step of each library (bookworm
# and its updates).
PINS=(
  "libsdl2 2.26.5+dfsg-1 build_sdl2"
  "bullet 3.24+dfsg-2 build_bullet"
  "sqlite3 3.40.1-2+deb12u2 build_sqlite"
  "freetype 2.12.1+dfsg-5+deb12u4 build_freetype"
  "utf8proc 2.8.0-1 build_utf8proc"
  "openssl 3.0.20-1~deb12u2 build_openssl"
)

log() { echo "web-deps: $*" >&2; }

# apt-get with a source list of our own: deb-src lines for the suites this
# machine installs from, so the system's own lists stay as they are.
apt_src() {
  apt-get -o Dir::Etc::SourceParts="$APT/parts" -o Dir::Etc::SourceList=/dev/null \
    -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" "$@"
}

prepare_apt() {
  [ -f "$APT/lists.done" ] && return
  mkdir -p "$APT/parts" "$APT/lists/partial" "$APT/cache/archives/partial"
  local found=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" > "$APT/parts/$(basename "$f")"
    found=1
  done
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$APT/parts/web-src.list"
    found=1
  fi
  [ "$found" = 1 ] || { log "no apt sources found under /etc/apt"; exit 1; }
  log "reading the Debian source package lists"
  apt_src update -q >/dev/null
  touch "$APT/lists.done"
}

# Fetches and unpacks one source package into $SRC/<pkg>; prints the folder.
# The pinned version when the archive still offers it, else the current one.
fetch() {
  local pkg="$1" version="$2" dir="$SRC/$1"
  if [ -f "$dir/.version" ] && [ "$(cat "$dir/.version")" = "$version" ]; then
    echo "$dir"
    return
  fi
  prepare_apt
  rm -rf "$dir" "$SRC/$pkg.dl"
  mkdir -p "$SRC/$pkg.dl"
  (
    cd "$SRC/$pkg.dl"
    if ! apt_src source -q --download-only "$pkg=$version" >/dev/null 2>&1; then
      log "$pkg $version is no longer offered; taking the archive's current version"
      apt_src source -q --download-only "$pkg" >/dev/null
    fi
    dpkg-source --no-check -x ./*.dsc "$dir" >/dev/null
  )
  rm -f "$SRC/$pkg"_*.orig*
  echo "$version" > "$dir/.version"
  rm -rf "$SRC/$pkg.dl"
  echo "$dir"
}

built() { [ -f "$STAMPS/$1-$2$VARIANT" ]; }
mark() { touch "$STAMPS/$1-$2$VARIANT"; }

CMAKE_WEB=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" -DBUILD_SHARED_LIBS=OFF)
BUILD="web-build$VARIANT"   # each variant's build folder inside a source tree

build_sdl2() {
  local dir; dir=$(fetch libsdl2 "$1")
  rm -rf "$dir/$BUILD"
  emcmake cmake -S "$dir" -B "$dir/$BUILD" -G Ninja "${CMAKE_WEB[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS="$([ -n "$VARIANT" ] && echo ON || echo OFF)" >/dev/null
  cmake --build "$dir/$BUILD" -j"$JOBS" >/dev/null
  cmake --install "$dir/$BUILD" >/dev/null
}

build_bullet() {
  local dir; dir=$(fetch bullet "$1")
  rm -rf "$dir/$BUILD"
  emcmake cmake -S "$dir" -B "$dir/$BUILD" -G Ninja "${CMAKE_WEB[@]}" \
    -DBUILD_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
  cmake --build "$dir/$BUILD" -j"$JOBS" \
    --target BulletDynamics BulletCollision LinearMath >/dev/null
  # Only the three libraries the game links, with every header of theirs.
  mkdir -p "$PREFIX/include/bullet"
  (cd "$dir/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
  find "$dir/$BUILD" \( -name libBulletDynamics.a -o -name libBulletCollision.a \
    -o -name libLinearMath.a \) -exec cp {} "$PREFIX/lib/" \;
}

build_sqlite() {
  local dir; dir=$(fetch sqlite3 "$1")
  # The amalgamation is generated by the source tree's own build (needs tclsh).
  if [ ! -f "$dir/sqlite3.c" ]; then
    (cd "$dir" && ./configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  fi
  emcc $FLAGS -c "$dir/sqlite3.c" -o "$dir/sqlite3-web$VARIANT.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0
  rm -f "$PREFIX/lib/libsqlite3.a"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$dir/sqlite3-web$VARIANT.o"
  cp "$dir/sqlite3.h" "$dir/sqlite3ext.h" "$PREFIX/include/"
}

build_freetype() {
  local dir; dir=$(fetch freetype "$1")
  rm -rf "$dir/$BUILD"
  emcmake cmake -S "$dir" -B "$dir/$BUILD" -G Ninja "${CMAKE_WEB[@]}" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >/dev/null
  cmake --build "$dir/$BUILD" -j"$JOBS" >/dev/null
  cmake --install "$dir/$BUILD" >/dev/null
}

build_utf8proc() {
  local dir; dir=$(fetch utf8proc "$1")
  emcc $FLAGS -c "$dir/utf8proc.c" -o "$dir/utf8proc-web$VARIANT.o" -DUTF8PROC_STATIC
  rm -f "$PREFIX/lib/libutf8proc.a"
  emar rcs "$PREFIX/lib/libutf8proc.a" "$dir/utf8proc-web$VARIANT.o"
  cp "$dir/utf8proc.h" "$PREFIX/include/"
}

build_openssl() {
  local dir; dir=$(fetch openssl "$1")
  # libcrypto only, portable C (no assembly), no threads, no sockets: the game
  # uses its digests, HMAC, AES, base64 and random bytes.
  (
    cd "$dir"
    make distclean >/dev/null 2>&1 || true
    ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-tests \
      no-afalgeng no-async no-sock no-ui-console no-secure-memory \
      --prefix="$PREFIX" --libdir=lib CC=emcc AR=emar RANLIB=emranlib CROSS_COMPILE= $FLAGS \
      >/dev/null
    make -j"$JOBS" build_generated >/dev/null
    make -j"$JOBS" libcrypto.a >/dev/null
  )
  cp "$dir/libcrypto.a" "$PREFIX/lib/"
  rm -rf "$PREFIX/include/openssl"
  cp -r "$dir/include/openssl" "$PREFIX/include/openssl"
}

# stb's implementations, compiled once (Debian's libstb-dev holds the headers).
build_stb() {
  local dir="$SRC/stb"
  mkdir -p "$dir"
  cat > "$dir/stb_impl.c" <<'EOF'
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#undef STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
EOF
  emcc $FLAGS -I/usr/include/stb -c "$dir/stb_impl.c" -o "$dir/stb_impl$VARIANT.o"
  rm -f "$PREFIX/lib/libstb.a"
  emar rcs "$PREFIX/lib/libstb.a" "$dir/stb_impl$VARIANT.o"
}

# Header-only libraries: linked from the Debian packages into the prefix, so
# the browser build never searches the host's /usr/include as a whole.
link_headers() {
  local name
  for name in glm nlohmann boost fmt stb tweeny; do
    if [ ! -e "/usr/include/$name" ]; then
      log "missing /usr/include/$name (scripts/install-deps.sh installs it)"
      exit 1
    fi
    ln -sfn "/usr/include/$name" "$PREFIX/include/$name"
  done
}

# Builds one library unless its stamp is there; its output goes to a log.
# Runs as a job of its own: any failing command ends it without a stamp.
run() {
  local fn="$1" pkg="$2" version="$3"
  if built "$pkg" "$version"; then return 0; fi
  log "building $pkg $version (log: $ROOT/$pkg$VARIANT.log)"
  local start=$SECONDS
  (set -euo pipefail; "$fn" "$version") > "$ROOT/$pkg$VARIANT.log" 2>&1
  mark "$pkg" "$version"
  log "built $pkg in $((SECONDS - start)) s"
}

link_headers
# Sources first, one at a time (apt's lists are shared); then the builds side by side.
for pin in "${PINS[@]}"; do
  read -r pkg version _ <<<"$pin"
  built "$pkg" "$version" || fetch "$pkg" "$version" >/dev/null
done
pids=() names=()
for pin in "${PINS[@]}"; do
  read -r pkg version step <<<"$pin"
  run "$step" "$pkg" "$version" &
  pids+=($!) names+=("$pkg")
done
run build_stb stb "$(dpkg-query -W -f='${Version}' libstb-dev 2>/dev/null || echo unknown)" &
pids+=($!) names+=(stb)
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    log "building ${names[$i]} failed; the end of $ROOT/${names[$i]}$VARIANT.log:"
    tail -15 "$ROOT/${names[$i]}$VARIANT.log" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1
log "ready: $PREFIX"
