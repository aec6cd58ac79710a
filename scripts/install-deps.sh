#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need.
# Idempotent: does nothing when all packages are already present.
#   scripts/install-deps.sh          the native build, tests and game
#   scripts/install-deps.sh --web    also the browser build and its test (./web, ./web-test)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  libsdl2-dev libepoxy-dev libbullet-dev libssl-dev libsqlite3-dev
  nlohmann-json3-dev libboost1.81-dev libutf8proc-dev libstb-dev
  libfreetype-dev zlib1g-dev libvorbis-dev libglm-dev libtweeny-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-noto-color-emoji fonts-noto-cjk fonttools libunibreak-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0
  python3-pil python3-numpy
)

# The browser build: the compiler, Debian's source-package tools (the
# libraries are built from their sources), tclsh for SQLite's amalgamation,
# Chromium for ./web-test (Pillow and NumPy, which pack the page's pictures,
# are in the list above: the packing test runs with the native tests),
# binaryen's wasm-opt (emscripten's link step runs it); npm installs the
# test's Lighthouse (from tests/web/lighthouse/package-lock.json), unless Node
# came with its own npm.
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=(emscripten dpkg-dev tcl chromium binaryen)
  command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
