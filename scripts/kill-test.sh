#!/usr/bin/env bash
# Kill test: runs the built-in player on fresh data folders and SIGKILLs it at
# random moments, then checks that the store opens as it is (nothing moved
# aside, no error) and holds the level of the last save before the kill or the
# one after it: never lower, never garbage.
#
#   scripts/kill-test.sh [KILLS=1000] [JOBS=2]
#
# Uses the release build (built when missing). Prints one summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
KILLS=${1:-1000}
JOBS=${2:-2}
EXE=build/release/src/washday
if [ ! -x "$EXE" ]; then
  cmake --preset release >/dev/null && cmake --build --preset release -j4 >/dev/null
fi
WORK=$(mktemp -d /tmp/washday-kill-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# The stored SaveData level of a folder ("none" when there is no record).
read_level() {
  python3 - "$1" <<'PY'
import hmac, hashlib, json, sqlite3, sys
key = hmac.new(b"Hq3vRw8Z", b"SaveData", hashlib.sha256).hexdigest()
db = sqlite3.connect(f"file:{sys.argv[1]}/save.db?mode=ro", uri=True)
row = db.execute("SELECT value FROM kv WHERE key = ?", (key,)).fetchone()
print(json.loads(row[0])["level"] if row else "none")
PY
}

one_kill() {
  local n=$1 dir="$WORK/$1"
  mkdir -p "$dir"
  "$EXE" --headless --data-dir "$dir" --autoplay 40 --seed "$n" >"$dir/out" 2>"$dir/err" &
  local pid=$!
  sleep "$(python3 -c "import random; print(round(random.uniform(0.05, 2.5), 3))")"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # The level printed by the last visit line: the save after it may or may not have landed.
  local last
  last=$(grep -o '^visit [0-9]* level [0-9]*' "$dir/out" | tail -1 | awk '{print $4}')
  last=${last:-1}
  if ! "$EXE" --headless --data-dir "$dir" --frames 2 >/dev/null 2>"$dir/check"; then
    echo "kill $n: the game did not start again: $(cat "$dir/check")"; return 1
  fi
  if ls "$dir" | grep -q 'corrupt\|unreadable' || grep -q '\[error\]' "$dir/check"; then
    echo "kill $n: store moved aside or reported: $(cat "$dir/check")"; return 1
  fi
  local level
  level=$(read_level "$dir")
  if [ "$level" = none ]; then level=1; fi
  if ! [[ "$level" =~ ^[0-9]+$ ]] || [ "$level" -lt "$last" ] || [ "$level" -gt $((last + 1)) ]; then
    echo "kill $n: stored level $level after a visit at level $last"; return 1
  fi
  rm -rf "$dir"
}

export -f one_kill read_level
export EXE WORK
start=$(date +%s)
failures=$(seq 1 "$KILLS" | xargs -P "$JOBS" -I{} bash -c 'one_kill {} || true' | tee "$WORK/failures" | wc -l)
cat "$WORK/failures" >&2
echo "kill test: $KILLS kills, $failures broken stores or lost levels ($(( $(date +%s) - start )) s)"
[ "$failures" -eq 0 ]
