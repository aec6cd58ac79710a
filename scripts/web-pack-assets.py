#!/usr/bin/env python3
"""Copies the game's assets for the browser's data package, PNGs recompressed.

    scripts/web-pack-assets.py SOURCE_DIR TARGET_DIR [--soundgen PATH]

The native generators write their PNGs with zlib's fast setting (the build
waits for them); a page is downloaded by every player, so here each PNG's
pixel data is deflated again at the highest level. Lossless: the filtered
rows are the same bytes, only packed tighter. Other files are copied as they
are; build stamps and the page's own pictures (WebPage/, beside index.html)
are left out. Files already up to date are skipped.

With --soundgen (the native sound generator), the sound effects are not
copied as WAV: the generator writes them as Ogg Vorbis into the package
(`soundgen --web`), a sixth of the size.
"""
import argparse
import subprocess
import os
import shutil
import struct
import sys
import zlib


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def repack_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return data
    pos, chunks = 8, []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.append((kind, data[pos + 8:pos + 8 + length]))
        pos += 12 + length
    pixels = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    packed = zlib.compress(pixels, 9)
    out, written = [data[:8]], False
    for kind, body in chunks:
        if kind != b"IDAT":
            out.append(chunk(kind, body))
        elif not written:
            out.append(chunk(b"IDAT", packed))
            written = True
    result = b"".join(out)
    return result if len(result) < len(data) else data


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("--soundgen")
    args = parser.parse_args()
    source, target = os.path.abspath(args.source), os.path.abspath(args.target)
    wanted = set()
    for folder, _, files in os.walk(source):
        for name in files:
            src = os.path.join(folder, name)
            rel = os.path.relpath(src, source)
            if name.endswith(".stamp"):
                continue
            if rel.startswith("WebPage" + os.sep):
                continue  # the page's own icons and pictures go beside index.html
            if args.soundgen and rel.startswith("Sound" + os.sep):
                continue  # written by the generator below
            dst = os.path.join(target, rel)
            wanted.add(rel)
            if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src):
                continue
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if name.endswith(".png"):
                with open(src, "rb") as f:
                    data = repack_png(f.read())
                with open(dst, "wb") as f:
                    f.write(data)
            else:
                shutil.copyfile(src, dst)
    if args.soundgen:
        os.makedirs(os.path.join(target, "Sound"), exist_ok=True)
        subprocess.run([args.soundgen, "--web", target], check=True, stdout=subprocess.DEVNULL)
        for name in os.listdir(os.path.join(target, "Sound")):
            wanted.add(os.path.join("Sound", name))
    # Files the generators no longer write leave the package too.
    for folder, _, files in os.walk(target):
        for name in files:
            path = os.path.join(folder, name)
            if os.path.relpath(path, target) not in wanted:
                os.remove(path)


if __name__ == "__main__":
    main()
