#!/usr/bin/env python3
"""The page's asset packer keeps what the rules read back.

    pack_assets_test.py PACKER

Packs a small fixture of pictures with scripts/web-pack-assets.py and checks
the copies: the pictures the rules read (wrinkle maps, stain shapes, brushes)
decode to the same pixels; a garment's outline palette keeps every clear and
faint alpha and lifts no solid pixel below the faint level; drawn pictures stay
close to what was generated; an opaque picture ships as JPEG only.
"""
import io
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

FAINT_ALPHA = 16  # as in the packer: alpha below it is kept exact in an outline


def save(root, rel, pixels, mode):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    Image.fromarray(pixels, mode).save(path)


def decoded(root, rel):
    with open(os.path.join(root, rel), "rb") as f:
        return np.asarray(Image.open(io.BytesIO(f.read())).convert("RGBA"))


def shipped(root, rel):
    """The packed copy of a picture: the PNG, or the JPEG the loader finds after it."""
    stem = rel[:-len(".png")]
    return next((stem + e for e in (".png", ".jpg") if os.path.exists(os.path.join(root, stem + e))),
                None)


def fixture(root, rng):
    """(relative path, RGBA pixels as generated) of each fixture picture."""
    pictures = {}
    # Noise: any lossy copy of it is smaller than the lossless one, and wrong.
    noise = rng.integers(0, 256, (96, 96, 3), dtype=np.uint8)
    for rel in ("Textures/Garments/shirt_normal.png", "Textures/Stains/stain_ring.png",
                "Textures/Brushes/iron_brush.png"):
        save(root, rel, noise, "RGB")
        pictures[rel] = np.dstack([noise, np.full((96, 96), 255, np.uint8)])
    # A garment: soft colours, a clear surround, faint edge levels and solid
    # pixels just above them, which a plain palette would round down: a band
    # whose alpha climbs through the faint level under colourful grain.
    yy, xx = np.mgrid[0:128, 0:128]
    rgba = np.zeros((128, 128, 4), np.uint8)
    rgba[..., 0] = (xx * 2) % 256
    rgba[..., 1] = (yy * 2) % 256
    rgba[..., 2] = rng.integers(100, 140, (128, 128))
    alpha = np.zeros((128, 128), np.uint8)
    alpha[16:112, 16:112] = 255
    levels = np.array([1, 3, 8, 15, 16, 17, 18, 20, 24, 40], np.uint8)
    ring = (alpha == 0) & (xx >= 8) & (xx < 120) & (yy >= 8) & (yy < 120)
    alpha[ring] = levels[rng.integers(0, len(levels), ring.sum())]
    alpha[60:68, 20:100] = levels[rng.integers(0, len(levels), (8, 80))]
    alpha[24:56, 24:104] = np.linspace(12, 28, 80).astype(np.uint8)[None, :]
    rgba[24:56, 24:104, :3] = rng.integers(0, 256, (32, 80, 3))
    rgba[..., 3] = alpha
    save(root, "Textures/Garments/shirt.png", rgba, "RGBA")
    pictures["Textures/Garments/shirt.png"] = rgba
    # A drawn word: gradients with some grain in a transparent surround.
    word = np.zeros((64, 192, 4), np.uint8)
    word[..., 0] = np.linspace(200, 255, 192, dtype=np.uint8)[None, :]
    word[..., 1] = np.linspace(120, 230, 64, dtype=np.uint8)[:, None]
    word[..., 2] = rng.integers(30, 60, (64, 192))
    word[16:48, 16:176, 3] = 255
    word[14:16, 16:176, 3] = 128
    save(root, "Textures/Captions/great.png", word, "RGBA")
    pictures["Textures/Captions/great.png"] = word
    # An opaque backdrop: smooth, with some grain.
    sky = np.zeros((128, 128, 3), np.uint8)
    sky[..., 0] = 90 + yy // 4
    sky[..., 1] = 140 + yy // 8
    sky[..., 2] = np.clip(200 + rng.integers(-6, 7, (128, 128)), 0, 255)
    save(root, "Textures/Environment/sky.png", sky, "RGB")
    pictures["Textures/Environment/sky.png"] = np.dstack([sky, np.full((128, 128), 255, np.uint8)])
    return pictures


def main():
    packer = sys.argv[1]
    rng = np.random.default_rng(29)
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)
        return ok

    with tempfile.TemporaryDirectory(prefix="washday-pack-") as tmp:
        source, target = os.path.join(tmp, "in"), os.path.join(tmp, "out")
        pictures = fixture(source, rng)
        subprocess.run([sys.executable, packer, source, target], check=True)
        for rel in ("Textures/Garments/shirt_normal.png", "Textures/Stains/stain_ring.png",
                    "Textures/Brushes/iron_brush.png"):
            if not check(shipped(target, rel) == rel, f"{rel} ships as PNG"):
                continue
            copy = decoded(target, rel)
            check(np.array_equal(copy, pictures[rel]), f"{rel} decodes to the generated pixels")

        rel = "Textures/Garments/shirt.png"
        alpha, copy = pictures[rel][..., 3], decoded(target, rel)[..., 3]
        faint = alpha < FAINT_ALPHA
        check(np.array_equal(copy == 0, alpha == 0), f"{rel}: clear where it was clear")
        check(np.array_equal(copy[faint], alpha[faint]), f"{rel}: every faint alpha kept")
        check(bool((copy[~faint] >= FAINT_ALPHA).all()), f"{rel}: no solid pixel turned faint")
        soft = (alpha >= FAINT_ALPHA) & (alpha < 255)
        error = float(np.abs(copy[soft].astype(np.int32) - alpha[soft]).mean())
        check(error <= 6.0, f"{rel}: soft edges stay soft (mean alpha error {error:.1f})")

        # Drawn pictures may change, but only as far as the eye won't see.
        for rel in ("Textures/Captions/great.png", "Textures/Environment/sky.png"):
            copy_rel = shipped(target, rel)
            if not check(copy_rel is not None, f"{rel} is in the package"):
                continue
            original = pictures[rel].astype(np.float64)
            copy = decoded(target, copy_rel).astype(np.float64)
            weight = original[..., 3:] / 255.0  # colour only counts where it shows
            error = np.abs(copy[..., :3] - original[..., :3]) * weight
            check(float(error.mean()) <= 4.0 and
                  float(np.abs(copy[..., 3] - original[..., 3]).mean()) <= 2.0,
                  f"{copy_rel} stays close to the generated picture "
                  f"(mean colour error {error.mean():.2f})")
        check(os.path.exists(os.path.join(target, "Textures/Environment/sky.jpg")) and
              not os.path.exists(os.path.join(target, "Textures/Environment/sky.png")),
              "the opaque backdrop ships as JPEG alone (the loader finds it after the PNG)")
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
