#!/usr/bin/env python3
"""Fails on an #include "..." under src/ that runs up or sideways between layers.

The table below is the one statement of which layer may include which; the
CMake libraries in src/CMakeLists.txt link along the same edges, and
docs/architecture.md shows it as a matrix. A layer may include itself, the
layers it lists and, through them, everything those list in turn.

    scripts/check_layers.py [src dir]            check, naming each bad line
    scripts/check_layers.py --matrix [src dir]   print layer -> layers (counts)
"""
import os
import re
import sys

# Folders under src/ and their layer; the longest matching folder wins.
FOLDERS = {
    "engine/core": "engine_core", "engine/sequence": "engine_core",
    "engine/time": "engine_core", "engine/input": "engine_core",
    "engine/log": "engine_core", "engine/random": "engine_core",
    "engine/assets": "engine_core", "engine/math": "engine_core",
    "engine/store": "engine_store",
    "engine/crypto": "engine_crypto",
    "engine/physics": "engine_physics",
    "engine/audio": "engine_audio",
    "engine/render": "engine_render", "engine/anim": "engine_render",
    "engine/tween": "engine_render", "engine/paint": "engine_render",
    "engine/ui": "engine_ui",
    "engine/platform": "engine_platform",
    "app_system": "app_system",
    "core/records": "records",
    "core/base": "base",
    "sound": "sound",
    "ui": "ui",
    "core/routing": "routing",
    "minigame": "minigame",
    "autoplay": "autoplay",
    "game1": "game1", "game2": "game2", "game3": "game3",
    "game4": "game4", "game5": "game5",
    "core": "core",
    "debug": "debug",
    "app": "app",
}

# Each layer and the layers directly below it that it may include.
ALLOWED = {
    "engine_core": [],
    "engine_store": ["engine_core"],
    "engine_crypto": ["engine_core"],
    "engine_physics": ["engine_core"],
    "engine_audio": ["engine_core"],
    "engine_render": ["engine_core"],
    "engine_ui": ["engine_render"],
    "engine_platform": ["engine_render", "engine_audio", "engine_ui", "engine_physics"],
    "app_system": ["engine_crypto", "engine_render", "engine_platform"],
    "records": ["app_system", "engine_store"],
    "base": ["app_system"],
    "sound": ["base", "records", "engine_audio"],
    "ui": ["sound", "engine_ui", "engine_physics"],
    "routing": ["ui"],
    "minigame": ["routing"],
    "autoplay": ["minigame"],
    "game1": ["autoplay"], "game2": ["autoplay"], "game3": ["autoplay"],
    "game4": ["autoplay"], "game5": ["autoplay"],
    "core": ["game1", "game2", "game3", "game4", "game5"],
    "debug": ["core"],
    "app": ["debug"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    best = None
    for folder, layer in FOLDERS.items():
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, layer)
    return best[1] if best else None


def reachable():
    closure = {}

    def walk(layer):
        if layer not in closure:
            closure[layer] = set()
            for below in ALLOWED[layer]:
                closure[layer] |= {below} | walk(below)
        return closure[layer]

    for layer in ALLOWED:
        walk(layer)
    return closure


def includes(src):
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".c", ".inl")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        yield rel, number, m.group(1)


def main(argv):
    matrix = "--matrix" in argv
    args = [a for a in argv if a != "--matrix"]
    src = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "src")
    closure = reachable()
    bad = []
    counts = {}
    for rel, number, target in includes(src):
        here, there = layer_of(rel), layer_of(target)
        if here is None:
            bad.append(f"src/{rel}:{number}: no layer holds this file's folder")
            continue
        if there is None:
            if os.path.exists(os.path.join(src, target)):
                bad.append(f"src/{rel}:{number}: \"{target}\" is in no layer")
            continue  # a header beside the file or from a library
        if here != there:
            counts[(here, there)] = counts.get((here, there), 0) + 1
            if there not in closure[here]:
                bad.append(f"src/{rel}:{number}: {here} may not include {there} (\"{target}\")")
    if matrix:
        for here in ALLOWED:
            row = [f"{t}({n})" for (h, t), n in sorted(counts.items()) if h == here]
            print(f"{here} -> {' '.join(row) if row else '-'}")
        return 0
    for line in bad:
        print(line)
    if bad:
        print(f"{len(bad)} include(s) run up or sideways; the table is in scripts/check_layers.py")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
