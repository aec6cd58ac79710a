#!/usr/bin/env python3
"""Writes the game's fallback font: one face of a large font (the Japanese face
of Noto Sans CJK) cut down to the characters the game's texts use that the
fonts before it do not have.

    scripts/font_subset.py --assets ASSET_DIR --font FONT [--face FAMILY]
                           [--before FONT ...] --output OUT

ASSET_DIR holds Text/*.json and Option/*.txt (scripts/game_texts.py). Each
--before font is drawn from first at run time, so its characters are left
out here. The subset keeps the outlines, the horizontal metrics and the
licence and naming records. The layout tables go (the game draws glyph by
glyph, without shaping) and so do the hints: a fifth of the size, and the
game's text is drawn large on dense phone screens, where they add little. Uses fontTools' subsetter (the
library behind pyftsubset, Debian's fonttools).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_texts  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", required=True)
    parser.add_argument("--font", required=True)
    parser.add_argument("--face")
    parser.add_argument("--before", action="append", default=[])
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    from fontTools import subset

    wanted = set(map(ord, game_texts.characters(args.assets)))
    for path in args.before:
        wanted -= game_texts.covered(game_texts.load_font(path))
    font = game_texts.load_font(args.font, args.face)
    wanted &= game_texts.covered(font)

    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # names, copyright and licence
    options.notdef_outline = True
    options.recalc_bounds = True
    subsetter = subset.Subsetter(options)
    # Always something to write: the replacement glyph at least.
    subsetter.populate(unicodes=sorted(wanted))
    subsetter.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    tmp = args.output + ".tmp"
    font.save(tmp)
    os.replace(tmp, args.output)
    print(f"{args.output}: {len(wanted)} characters, {os.path.getsize(args.output)} bytes")


if __name__ == "__main__":
    main()
