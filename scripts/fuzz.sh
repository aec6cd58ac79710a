#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset: clang with address
# sanitizer) and runs each for a while. Not part of ./test.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET=10] [TARGET...]
#
# Corpora grow in build/fuzz/corpus/<target>; an input that crashes is written
# to build/fuzz/crashes/<target>/ and should become a case in
# tests/fuzz_regressions (as text or hex, not a binary file).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-10}
shift || true
ALL=(fuzz_stage_csv fuzz_record_json fuzz_rich_text fuzz_crypto fuzz_date fuzz_obj
     fuzz_picture fuzz_sound fuzz_ogg_stream fuzz_store)
ALL+=(fuzz_font fuzz_slice fuzz_option_config fuzz_command_line fuzz_records)
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=("${ALL[@]}")

# clang and its libFuzzer runtime, beside the packages of the game itself.
scripts/install-deps.sh
need=()
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  need+=(libclang-rt-14-dev)
# SQLite, FreeType and the Ogg Vorbis decoder are built from their Debian sources (tclsh makes SQLite's amalgamation).
command -v dpkg-source >/dev/null || need+=(dpkg-dev)
command -v tclsh >/dev/null || need+=(tcl)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -q && $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
fi

# SQLite, FreeType and libunibreak are built instrumented (scripts/fuzz-deps.sh); the Ogg
# Vorbis decoder's sources (the versions the browser build pins) are compiled
# into the fuzz build itself, so coverage reaches inside both.
scripts/fuzz-deps.sh
SRC=$PWD/build/web-deps/src APT=$PWD/build/web-deps/apt
mkdir -p "$SRC"
log() { echo "fuzz: $*" >&2; }
source scripts/deb-sources.sh
fetch libogg 1.3.5-3 >/dev/null
fetch libvorbis 1.3.7-1 >/dev/null

cmake --preset fuzz -DWASHDAY_VORBIS_SOURCES="$SRC" >/dev/null
cmake --build --preset fuzz -j4 --target "${TARGETS[@]}"

# Seeds: the game's own files of each kind.
seed() {
  local target=$1 dir=build/fuzz/corpus/$1
  mkdir -p "$dir"
  [ -n "$(ls -A "$dir")" ] && return 0
  case $target in
    fuzz_stage_csv) cp assets/MasterData/*.csv "$dir"/ ;;
    fuzz_record_json)
      printf '{"level":42,"gameType":3,"stageId":12,"isCleared":true}' >"$dir/save"
      printf '{"isMuteBgm":false,"isMuteSe":1}' >"$dir/option" ;;
    fuzz_rich_text)
      printf '\x40\x20\x03\x02Hello <size=150%%>big</size> <color=#FF0000>red</color><br>next' >"$dir/markup" ;;
    fuzz_crypto) printf 'SGVsbG8gd29ybGQ=' >"$dir/b64" ;;
    fuzz_date)
      printf '2024-05-01T09:30:00.123+09:00' >"$dir/iso"
      printf '2024/05/01 09:30' >"$dir/slash" ;;
    fuzz_obj)
      printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n' >"$dir/tri.obj" ;;
    fuzz_picture)
      find build/*/assets -name '*.png' -size -64k 2>/dev/null | head -4 |
        while read -r f; do cp "$f" "$dir/"; done || true ;;
    fuzz_sound|fuzz_ogg_stream)
      # Every Ogg the game and its audio tests have (the music too: runs read
      # its first 64 KB, see below), and for whole decodes the small WAVs.
      find build/*/assets build/*/test_data/audio -name '*.ogg' 2>/dev/null |
        while read -r f; do cp "$f" "$dir/"; done || true
      [ "$target" = fuzz_ogg_stream ] ||
        find build/*/assets -name '*.wav' -size -64k 2>/dev/null | head -4 |
          while read -r f; do cp "$f" "$dir/"; done || true ;;
    fuzz_store | fuzz_records)
      local tmp game; tmp=$(mktemp -d)
      game=$(ls build/release/src/washday build/*/src/washday 2>/dev/null | head -1 || true)
      if [ -n "$game" ]; then
        "$game" --headless --data-dir "$tmp" --autoplay 1 --seed 1 >/dev/null 2>&1 || true
        [ -f "$tmp/save.db" ] && cp "$tmp/save.db" "$dir/save.db"
      fi
      rm -rf "$tmp" ;;
    fuzz_font) cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$dir/" ;;  # the game's font
    fuzz_slice)
      find build/*/assets -name '*.slice' 2>/dev/null | head -8 |
        while read -r f; do cp "$f" "$dir/"; done || true
      printf 'left=80 top=252 right=80 bottom=220\n' >"$dir/panel" ;;
    fuzz_option_config) cp assets/Config/option.json "$dir/" ;;
    fuzz_command_line)
      printf '\001--headless\000--frames\000300\000--scene\000Title\000--seed\0007\000--window-size\000443x960\000--log-level\000warning' >"$dir/args"
      printf '\001--autoplay\0005\000--data-dir\000/tmp/wd\000--assets\000assets\000--screenshot\000/tmp/x.png\000--frame-stats' >"$dir/args2"
      printf '\000autoplay=5&seed=7&scene=Game1&log-level=info&frame-stats' >"$dir/query" ;;
  esac
}

# The store targets write a save.db per input with full sync: on a memory file
# system they run about 13 times as fast.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
for target in "${TARGETS[@]}"; do
  seed "$target"
  mkdir -p "build/fuzz/crashes/$target"
  log=build/fuzz/$target.log
  status=0
  # Sound files are cut to 64 KB: a few seconds of the music, decoded at every run.
  extra=()
  case $target in fuzz_sound|fuzz_ogg_stream) extra=(-max_len=65536) ;; esac
  ASAN_OPTIONS=detect_leaks=1 "build/fuzz/fuzz/$target" "build/fuzz/corpus/$target" "${extra[@]}" \
    -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=1 -rss_limit_mb=2048 \
    -artifact_prefix="build/fuzz/crashes/$target/" >"$log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  if [ "$status" -eq 0 ]; then
    echo "$target: $runs executions in ${SECONDS_PER_TARGET} s, no report"
  else
    echo "$target: REPORT after $runs executions, see $log and build/fuzz/crashes/$target/"
  fi
done
