#!/usr/bin/env bash
# Kill test: runs the built-in player on fresh data folders and SIGKILLs it at
# random moments, then checks that the store opens as it is (nothing moved
# aside or restored, no error) and holds the level of the last save before the
# kill or the one after it: never lower, never garbage. The last good copy
# (save.db.backup), when there is one, must be whole and at most one save
# behind the store.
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
# Opened as the game opens it: the log of a killed run is read in.
db = sqlite3.connect(f"file:{sys.argv[1]}/save.db?mode=rw", uri=True)
# Killed before the table's first commit: an empty store.
if not db.execute("SELECT 1 FROM sqlite_schema WHERE name = 'kv'").fetchone():
    print("none"); sys.exit()
row = db.execute("SELECT value FROM kv WHERE key = ?", (key,)).fetchone()
print(json.loads(row[0])["level"] if row else "none")
PY
}

# The SaveData level in the folder's last good copy: "none" without a copy or
# a record in it, "broken" when the copy is not whole.
read_backup_level() {
  python3 - "$1" <<'PY'
import hmac, hashlib, json, os, sys
key = hmac.new(b"Hq3vRw8Z", b"SaveData", hashlib.sha256).hexdigest().encode()
path = f"{sys.argv[1]}/save.db.backup"
if not os.path.exists(path):
    print("none"); sys.exit()
data = open(path, "rb").read()
magic = b"washday save backup 1\n"
body, trailer = data[:-21], data[-21:]
h = 14695981039346656037
for c in body:
    h = ((h ^ c) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
if not data.startswith(magic) or trailer != b"end %016x\n" % h:
    print("broken"); sys.exit()
pos = len(magic)
end = body.index(b"\n", pos); count = int(body[pos:end]); pos = end + 1
level = "none"
for _ in range(count):
    end = body.index(b"\n", pos); k, v = map(int, body[pos:end].split()); pos = end + 1
    name, value = body[pos:pos + k], body[pos + k:pos + k + v]; pos += k + v + 1
    if name == key:
        level = json.loads(value)["level"]
print(level)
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
  if ls "$dir" | grep -q 'corrupt\|unreadable' || grep -q '\[error\]\|restored' "$dir/check"; then
    echo "kill $n: store moved aside or reported: $(cat "$dir/check")"; return 1
  fi
  local level
  level=$(read_level "$dir")
  if [ "$level" = none ]; then level=1; fi
  if ! [[ "$level" =~ ^[0-9]+$ ]] || [ "$level" -lt "$last" ] || [ "$level" -gt $((last + 1)) ]; then
    echo "kill $n: stored level $level after a visit at level $last"; return 1
  fi
  # A kill between a save and its copy leaves the copy one save behind.
  local copy
  copy=$(read_backup_level "$dir")
  if [ "$copy" = none ] && [ -f "$dir/save.db.backup" ]; then copy=1; fi
  if [ "$copy" != none ] && { ! [[ "$copy" =~ ^[0-9]+$ ]] || [ "$copy" -gt "$level" ] ||
                              [ "$copy" -lt $((level - 1)) ]; }; then
    echo "kill $n: last good copy at level $copy, store at level $level"; return 1
  fi
  rm -rf "$dir"
}

export -f one_kill read_level read_backup_level
export EXE WORK
start=$(date +%s)
failures=$(seq 1 "$KILLS" | xargs -P "$JOBS" -I{} bash -c 'one_kill {} || true' | tee "$WORK/failures" | wc -l)
cat "$WORK/failures" >&2
echo "kill test: $KILLS kills, $failures broken stores or lost levels ($(( $(date +%s) - start )) s)"
[ "$failures" -eq 0 ]
