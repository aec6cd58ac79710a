#!/usr/bin/env bash
# Whole-process start-up, side by side in one run: the bare SDL2 floor, then
# the game from process start to its first "Title" frame, headless. Uses
# hyperfine when it is installed (apt-get install hyperfine), else a loop.
# Target: the game within 3 × the floor.
#   bench/boot_time.sh [build dir]      (default build/release)
set -euo pipefail
build="${1:-build/release}"
floor="$build/bench/bare_sdl2"
game="$build/src/washday"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# "Main" runs frame 1 and loads "Title"; frame 2 is the title's first.
boot="$game --headless --frames 2 --data-dir $data"
if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 5 --runs "${RUNS:-60}" "$floor" "$boot"
else
    for cmd in "$floor" "$boot"; do
        start=$(date +%s%N)
        for _ in $(seq "${RUNS:-60}"); do $cmd >/dev/null; done
        end=$(date +%s%N)
        echo "$cmd: $(((end - start) / ${RUNS:-60} / 1000)) µs per run"
    done
fi
