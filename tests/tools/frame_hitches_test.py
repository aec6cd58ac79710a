#!/usr/bin/env python3
"""The frame-log summary: a scene's first frame is never a hitch, frames over
the limit later in a scene are, and the median leaves out the run's first frame.

    tests/tools/frame_hitches_test.py scripts/frame_hitches.py
"""
import subprocess
import sys

LOG = """scene Main
frame 50.0 49.0
frame 2.0 1.0
scene Game1_CatchTheLaundry
frame 300.0 290.0
frame 2.0 1.0
frame 2.0 3.0
frame 40.0 30.0
frame 2.0 1.0
scene Game2_MixDetergent
frame 200.0 180.0
frame 18.0 16.5
frame 2.0 2.0
"""

CASES = [
    # (limit, lines that must be printed)
    (16.0, ["hitch frame 6 Game1_CatchTheLaundry +3 wall 40.0 ms cpu 30.0 ms",
            "hitch frame 9 Game2_MixDetergent +1 wall 18.0 ms cpu 16.5 ms",
            "frames 10, cpu p50 3.00 ms, cpu max after scene starts 30.00 ms (10.0x the median), "
            "over-16ms 2"]),
    (20.0, ["hitch frame 6 Game1_CatchTheLaundry +3 wall 40.0 ms cpu 30.0 ms",
            "frames 10, cpu p50 3.00 ms, cpu max after scene starts 30.00 ms (10.0x the median), "
            "over-20ms 1"]),
]


def main():
    script = sys.argv[1]
    failed = False
    for limit, expected in CASES:
        out = subprocess.run([sys.executable, script, "-", "--limit-ms", str(limit)], input=LOG,
                             capture_output=True, text=True, check=True).stdout.splitlines()
        if out != expected:
            failed = True
            print("limit %g ms:\n  expected %r\n  got      %r" % (limit, expected, out))
    empty = subprocess.run([sys.executable, script, "-"], input="scene Main\n",
                           capture_output=True, text=True, check=True).stdout.strip()
    if empty != "no frames in the log":
        failed = True
        print("a log without frames: got %r" % empty)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
