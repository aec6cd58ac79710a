#!/usr/bin/env python3
"""Hitches in a run's frame log: the frames whose main-thread CPU time is over
a limit after the first frame of their scene (a scene's first frame loads it
and is left out), and how the worst of the rest compares with the median.

Reads what `WASHDAY_FRAME_LOG=1` prints on standard output with `--frame-stats`:
`scene NAME` when a scene starts and `frame WALL_MS CPU_MS [PART MS ...]` for
each frame.

    WASHDAY_FRAME_LOG=1 xvfb-run -a ./play --autoplay 10 --seed 1 --frame-stats > run.log
    scripts/frame_hitches.py run.log [--limit-ms 16]

Prints one `hitch` line per frame over the limit (its number in the run, its
scene, its number within the scene, wall and CPU time), then
`frames N, cpu p50 A ms, cpu max after scene starts B ms (Cx the median), over-LIMITms K`.
The median leaves out the run's first frame, as `--frame-stats` does.
"""
import argparse
import statistics
import sys


def read_frames(lines):
    """(run frame number from 1, scene, frame number within the scene from 0, wall, cpu)."""
    frames = []
    scene = "?"
    in_scene = 0
    for line in lines:
        parts = line.split()
        if len(parts) == 2 and parts[0] == "scene":
            scene = parts[1]
            in_scene = 0
        elif len(parts) >= 3 and parts[0] == "frame":  # then the frame's parts
            try:
                wall, cpu = float(parts[1]), float(parts[2])
            except ValueError:
                continue
            frames.append((len(frames) + 1, scene, in_scene, wall, cpu))
            in_scene += 1
    return frames


def summarize(frames, limit_ms):
    """The report's lines."""
    if not frames:
        return ["no frames in the log"]
    out = []
    after_start = [f for f in frames if f[2] > 0]
    for number, scene, in_scene, wall, cpu in after_start:
        if cpu > limit_ms:
            out.append("hitch frame %d %s +%d wall %.1f ms cpu %.1f ms" %
                       (number, scene, in_scene, wall, cpu))
    cpus = [f[4] for f in frames[1:]] or [frames[0][4]]
    median = statistics.median(cpus)
    worst = max((f[4] for f in after_start), default=0.0)
    ratio = worst / median if median > 0 else 0.0
    over = sum(1 for f in after_start if f[4] > limit_ms)
    out.append("frames %d, cpu p50 %.2f ms, cpu max after scene starts %.2f ms (%.1fx the median), "
               "over-%gms %d" % (len(frames), median, worst, ratio, limit_ms, over))
    return out


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("log", help="the run's standard output ('-' for standard input)")
    parser.add_argument("--limit-ms", type=float, default=16.0,
                        help="a frame's CPU time above this is a hitch (default 16)")
    args = parser.parse_args(argv)
    if args.log == "-":
        lines = sys.stdin.readlines()
    else:
        with open(args.log, encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
    for line in summarize(read_frames(lines), args.limit_ms):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
