#!/usr/bin/env python3
"""Copies the game's assets for the browser's data package, pictures made cheaper to ship.

    scripts/web-pack-assets.py SOURCE_DIR TARGET_DIR [--soundgen PATH] [--report]

Every player downloads the page, so its pictures are packed for a phone's
screen (the native build keeps the generated files as they are):
  - pictures the game reads back for its rules (the garments' wrinkle maps,
    the stain shapes, the iron's brushes) are shipped exactly as generated,
    only deflated again at the highest level, so the page plays exactly as
    the desktop does; the garments' and cloths' pictures, whose rules read
    only where the cloth is, become palette PNGs (128 colours) that keep that
    outline exact;
  - opaque pictures that are only drawn become JPEG (quality 82; normal maps
    86 with full-resolution colour channels), which the game's picture loader
    reads as well as PNG (it finds "name.jpg" where "name.png" is missing);
  - drawn pictures with transparency become palette PNGs (128 colours with
    dithering, alpha kept per colour; libimagequant through Pillow); pictures
    of words and buttons, a few smooth gradients each, take 64.
A lossy copy is kept only when it is clearly smaller than the lossless one.
The default font is cut to what the game's texts can use (the Latin
alphabets, punctuation, currency signs, arrows and a few symbols; fontTools). Other files are copied as they
are; build stamps and the page's own pictures (WebPage/, beside index.html)
are left out. Files already up to date are skipped.

With --soundgen (the native sound generator), the sound effects are not
copied as WAV: the generator writes them as Ogg Vorbis into the package
(`soundgen --web`), a sixth of the size. --report prints each picture's
packed size and form.

Needs Debian's python3-pil, python3-numpy and fonttools (scripts/install-deps.sh).
tests/web/pack_assets_test.py checks what must stay exact.
"""
import argparse
import io
import os
import shutil
import struct
import subprocess
import sys
import zlib

import numpy as np
from PIL import Image

# Read back by the game's rules (wrinkle maps, stain shapes, brushes): exact copies.
EXACT_PICTURES = (
    "Textures/Garments/",
    "Textures/Stains/",
    "Textures/Brushes/",
)
# The garments' and game 5's cloths, whose rules read only where the cloth is
# (alpha 0 or not, also after scaling down): palette copies that keep the
# outline exact (see outline_palette).
OUTLINE_PICTURES = (
    "Textures/Garments/towel.", "Textures/Garments/shirt.", "Textures/Garments/trousers.",
    "Textures/Garments/socks.", "Textures/Washing/tee.", "Textures/Washing/dress.",
    "Textures/Washing/apron.",
)
# Pictures of words and buttons, drawn in a few smooth gradients: 64 colours
# with dithering look the same on a phone as the generated picture.
FEW_COLOUR_PICTURES = (
    "Textures/Captions/", "Textures/Grades/", "Textures/Praise/", "Textures/UI/",
)
FEW_COLOURS = 64
# Every other drawn picture with transparency, and the outline palettes.
COLOURS = 128
# JPEG quality of opaque drawn pictures, and of normal maps (full-resolution
# colour channels: each is a direction).
JPEG_QUALITY = 82
NORMAL_JPEG_QUALITY = 86
# Alpha below this is kept exact in an outline palette; above it stays above.
FAINT_ALPHA = 16
# A lossy copy must save at least this share of the lossless size.
WORTH_IT = 0.9
# What the game's own texts are written with (the Japanese texts have a font
# of their own). The rest of DejaVu is left out of the page.
FONT_UNICODES = ("U+0000-024F,U+0300-036F,U+2000-206F,U+20A0-20CF,U+2100-21FF,U+2212,U+2215,"
                 "U+221E,U+2264,U+2265,U+25A0-25FF,U+2605,U+2606,U+2661,U+2665,U+266A,U+266B,"
                 "U+FFFD")


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def repack_png(data):
    """The same PNG with its pixel data deflated at the highest level."""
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


def is_opaque(image):
    if image.mode in ("RGB", "L"):
        return True
    return image.mode in ("RGBA", "LA") and image.getchannel("A").getextrema()[0] == 255


def outline_palette(image, colours=256):
    """A palette copy of an RGBA picture whose cloth outline stays exact: alpha 0
    stays 0, every faint alpha (below FAINT_ALPHA) is kept as it is, and no
    other pixel falls below FAINT_ALPHA. So whether a pixel is cloth, and
    whether an average of pixels (the picture scaled down) is, never changes."""
    rgba = np.asarray(image.convert("RGBA"))
    alpha = rgba[:, :, 3]
    faint_levels = [int(a) for a in np.unique(alpha) if 0 < a < FAINT_ALPHA]
    spare = 1 + len(faint_levels)  # the clear entry and one per faint level
    wanted = max(colours, spare + 16) - spare
    quantized = image.convert("RGBA").quantize(wanted, method=Image.Quantize.LIBIMAGEQUANT,
                                               dither=Image.Dither.FLOYDSTEINBERG)
    colours = min(len(quantized.getpalette()) // 3, wanted)
    palette = np.zeros((256, 4), dtype=np.uint8)
    if quantized.palette.mode == "RGBA":
        # Each entry's alpha is in the palette itself (Pillow 9 and later).
        palette[:colours] = np.asarray(quantized.getpalette("RGBA")[:colours * 4],
                                       dtype=np.uint8).reshape(-1, 4)
    else:
        palette[:colours, :3] = np.asarray(quantized.getpalette()[:colours * 3],
                                           dtype=np.uint8).reshape(-1, 3)
        trns = quantized.info.get("transparency", b"")
        palette[:colours, 3] = 255
        if isinstance(trns, bytes):
            trns = trns[:colours]
            palette[:len(trns), 3] = np.frombuffer(trns, dtype=np.uint8)
    index = np.asarray(quantized).astype(np.int32)
    # Solid pixels that came out faint or clear: the nearest solid entry.
    solid = np.nonzero(palette[:colours, 3] >= FAINT_ALPHA)[0]
    wrong = (alpha >= FAINT_ALPHA) & (palette[index, 3] < FAINT_ALPHA)
    if wrong.any():
        wanted = rgba[wrong].astype(np.int32)
        distance = ((wanted[:, None, :] - palette[solid][None, :, :].astype(np.int32)) ** 2).sum(2)
        index[wrong] = solid[distance.argmin(1)]
    # The clear entry, then the faint ones with the mean colour of their pixels.
    entry = colours
    palette[entry] = (0, 0, 0, 0)
    index[alpha == 0] = entry
    for level in faint_levels:
        entry += 1
        where = alpha == level
        palette[entry, :3] = rgba[where][:, :3].mean(0).round().astype(np.uint8)
        palette[entry, 3] = level
        index[where] = entry
    out = Image.fromarray(index.astype(np.uint8), "P")
    out.putpalette(palette[:, :3].flatten().tolist())
    out.info["transparency"] = palette[:, 3].tobytes()
    buffer = io.BytesIO()
    out.save(buffer, "PNG", optimize=True, transparency=palette[:, 3].tobytes())
    copy = np.asarray(Image.open(io.BytesIO(buffer.getvalue())).convert("RGBA"))[:, :, 3]
    kept = (copy == 0) == (alpha == 0)
    faint = alpha < FAINT_ALPHA
    if not (kept.all() and (copy[faint] == alpha[faint]).all() and
            (copy[~faint] >= FAINT_ALPHA).all()):
        return None
    return buffer.getvalue()


def pack_picture(rel, data):
    """(extension, bytes, form) of the picture's copy for the page."""
    lossless = repack_png(data)
    name = rel.replace(os.sep, "/")
    if name.startswith(OUTLINE_PICTURES):
        image = Image.open(io.BytesIO(data))
        packed = outline_palette(image, COLOURS)
        if packed and len(packed) <= len(lossless) * WORTH_IT:
            return ".png", packed, "outline"
        return ".png", lossless, "exact"
    if name.startswith(EXACT_PICTURES):
        return ".png", lossless, "exact"
    image = Image.open(io.BytesIO(data))
    image.load()
    out = io.BytesIO()
    if is_opaque(image):
        if rel.endswith("_normal.png"):
            # Each channel is a direction: no colour subsampling.
            image.convert("RGB").save(out, "JPEG", quality=NORMAL_JPEG_QUALITY, subsampling=0,
                                      optimize=True)
        else:
            image.convert("RGB").save(out, "JPEG", quality=JPEG_QUALITY, optimize=True)
        ext, form = ".jpg", "jpeg"
    else:
        colours = FEW_COLOURS if name.startswith(FEW_COLOUR_PICTURES) else COLOURS
        palette = image.convert("RGBA").quantize(colours, method=Image.Quantize.LIBIMAGEQUANT,
                                                 dither=Image.Dither.FLOYDSTEINBERG)
        palette.save(out, "PNG", optimize=True)
        ext, form = ".png", "palette"
    if len(out.getvalue()) <= len(lossless) * WORTH_IT:
        return ext, out.getvalue(), form
    return ".png", lossless, "lossless"


def texts_characters(source):
    """Every character of the string tables and documents: the cut font keeps
    them all, whatever a translation comes to use."""
    chars = set()
    for sub, ext in (("Text", ".json"), ("Option", ".txt")):
        folder = os.path.join(source, sub)
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if name.endswith(ext):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    chars |= set(f.read())
    return "".join(sorted(c for c in chars if c.isprintable()))


def subset_font(src, dst, source):
    subprocess.run([sys.executable, "-m", "fontTools.subset", src, "--unicodes=" + FONT_UNICODES,
                    "--text=" + texts_characters(source), "--layout-features=*",
                    "--drop-tables+=FFTM", "--output-file=" + dst], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("--soundgen")
    parser.add_argument("--report", action="store_true")
    args = parser.parse_args()
    source, target = os.path.abspath(args.source), os.path.abspath(args.target)
    # A change of packing makes every earlier copy stale.
    packer_time = os.path.getmtime(os.path.abspath(__file__))
    wanted = set()
    for folder, _, files in os.walk(source):
        for name in sorted(files):
            src = os.path.join(folder, name)
            rel = os.path.relpath(src, source)
            if name.endswith(".stamp"):
                continue
            if rel.startswith("WebPage" + os.sep):
                continue  # the page's own icons and pictures go beside index.html
            if args.soundgen and rel.startswith("Sound" + os.sep):
                continue  # written by the generator below
            if name.endswith(".png"):
                stem = rel[:-len(".png")]
                done = [stem + e for e in (".png", ".jpg")
                        if os.path.exists(os.path.join(target, stem + e)) and
                        os.path.getmtime(os.path.join(target, stem + e)) >=
                        max(os.path.getmtime(src), packer_time)]
                if done and not args.report:
                    wanted.add(done[0])
                    continue
                with open(src, "rb") as f:
                    ext, data, form = pack_picture(rel, f.read())
                if args.report:
                    print(f"{len(data):8d} {form:8s} {stem + ext}")
                rel = stem + ext
            else:
                data = None
            dst = os.path.join(target, rel)
            wanted.add(rel)
            # The cut font also follows the texts it is cut for.
            inputs = [src]
            if name == "DejaVuSans-Bold.ttf":
                for sub in ("Text", "Option"):
                    texts = os.path.join(source, sub)
                    if os.path.isdir(texts):
                        inputs += [os.path.join(texts, n) for n in os.listdir(texts)]
            newest = max([packer_time] + [os.path.getmtime(i) for i in inputs if os.path.exists(i)])
            if data is None and os.path.exists(dst) and os.path.getmtime(dst) >= newest:
                continue
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if data is not None:
                with open(dst, "wb") as f:
                    f.write(data)
            elif name == "DejaVuSans-Bold.ttf":
                subset_font(src, dst, source)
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
