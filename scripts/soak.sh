#!/usr/bin/env bash
# Soak: the built-in player through many visits, headless.
#  1. under the asan build: no sanitizer report, exit 0;
#  2. under the release build: resident memory after visit 100 and after the
#     last visit within 5 %.
#
#   scripts/soak.sh [VISITS=2000]
set -euo pipefail
cd "$(dirname "$0")/.."
VISITS=${1:-2000}
WORK=$(mktemp -d /tmp/washday-soak-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

for preset in asan release; do
  if [ ! -x "build/$preset/src/washday" ]; then
    cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j4 >/dev/null
  fi
done

start=$(date +%s)
status=0
build/asan/src/washday --headless --seed 7 --data-dir "$WORK/asan" --autoplay "$VISITS" \
  >"$WORK/asan.out" 2>"$WORK/asan.err" || status=$?
reports=$(grep -c 'ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:' "$WORK/asan.err" || true)
echo "soak asan: $VISITS visits, exit $status, $reports sanitizer reports, $(( $(date +%s) - start )) s;" \
  "$(grep '^autoplay' "$WORK/asan.out" || echo 'no autoplay line')"
if [ "$reports" -ne 0 ] || [ "$status" -ne 0 ]; then tail -30 "$WORK/asan.err" >&2; exit 1; fi

start=$(date +%s)
python3 - "$VISITS" "$WORK/release" <<'PY'
import subprocess, sys
visits, data = int(sys.argv[1]), sys.argv[2]
first = min(100, visits)
proc = subprocess.Popen(["build/release/src/washday", "--headless", "--seed", "7",
                         "--data-dir", data, "--autoplay", str(visits)],
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
def rss_kib():
    with open(f"/proc/{proc.pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
rss = {}
done = ""
for line in proc.stdout:
    if line.startswith("visit "):
        n = int(line.split()[1])
        if n in (first, visits):
            rss[n] = rss_kib()
    if line.startswith("autoplay"):
        done = line.strip()
proc.wait()
if first not in rss or visits not in rss:
    sys.exit(f"soak release: missing samples {rss}, {done}, exit {proc.returncode}")
growth = (rss[visits] - rss[first]) / rss[first] * 100
print(f"soak release: RSS {rss[first] / 1024:.1f} MiB after visit {first}, "
      f"{rss[visits] / 1024:.1f} MiB after visit {visits} ({growth:+.2f} %); {done}")
sys.exit(0 if abs(growth) <= 5 and proc.returncode == 0 else 1)
PY
echo "soak release: $(( $(date +%s) - start )) s"
