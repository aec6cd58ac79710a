#!/usr/bin/env python3
"""Fails when a text of the game uses a character that none of the shipped
fonts has (it would show as a replacement box).

    scripts/glyph_check.py --assets ASSET_DIR --font FONT [--font FONT ...]

ASSET_DIR holds Text/*.json and Option/*.txt (scripts/game_texts.py); the
fonts are the ones the game ships, in the order it draws from them. Every
uncovered character is listed with the file and the key (or a document's
line) that uses it. Run by the asset build and by ctest.
"""
import argparse
import os
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_texts  # noqa: E402


def describe(c):
    name = unicodedata.name(c, "unnamed")
    return f"U+{ord(c):04X} {c!r} ({name})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", required=True)
    parser.add_argument("--font", action="append", required=True)
    args = parser.parse_args()

    have = set()
    for path in args.font:
        have |= game_texts.covered(game_texts.load_font(path))
    fonts = ", ".join(os.path.basename(p) for p in args.font)
    missing, count = [], 0
    for rel, key, text in game_texts.texts(args.assets):
        reported = set()
        for c in text:
            if c in game_texts.UNDRAWN or ord(c) in have or c in reported:
                continue
            reported.add(c)
            missing.append(f"{rel}: {key}: {describe(c)} is in no shipped font")
        count += 1
    if missing:
        for line in missing[:40]:
            print(line, file=sys.stderr)
        if len(missing) > 40:
            print(f"... and {len(missing) - 40} more", file=sys.stderr)
        print(f"glyph check: {len(missing)} uncovered characters ({fonts})", file=sys.stderr)
        return 1
    chars = len(game_texts.characters(args.assets))
    print(f"glyph check: {chars} characters in {count} strings and lines, all in {fonts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
