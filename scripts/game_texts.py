"""The characters a player can read: every string of the string tables
(assets/Text/*.json) and every document (assets/Option/*.txt).

Shared by scripts/font_subset.py (which glyphs the CJK font ships) and
scripts/glyph_check.py (the build fails on a character no font has).
"""
import glob
import json
import os

# Layout handles these itself; they are never drawn.
UNDRAWN = {"\n", "\r", "\t"}


def _strings(value, key):
    """(key, text) for every string inside a JSON value, keys dotted."""
    if isinstance(value, str):
        yield key, value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield from _strings(v, f"{key}.{k}" if key else k)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from _strings(v, f"{key}[{i}]")


def texts(asset_dir):
    """(file relative to asset_dir, key, text) for every text of the game.
    A document's key is its line ("line 12")."""
    out = []
    for path in sorted(glob.glob(os.path.join(asset_dir, "Text", "*.json"))):
        rel = os.path.relpath(path, asset_dir)
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        out.extend((rel, key, text) for key, text in _strings(table, ""))
    for path in sorted(glob.glob(os.path.join(asset_dir, "Option", "*.txt"))):
        rel = os.path.relpath(path, asset_dir)
        with open(path, encoding="utf-8-sig") as f:
            for number, line in enumerate(f, 1):
                out.append((rel, f"line {number}", line))
    return out


def characters(asset_dir):
    """Every drawn character, with where it is first used: {char: (file, key)}."""
    seen = {}
    for rel, key, text in texts(asset_dir):
        for c in text:
            if c not in UNDRAWN and c not in seen:
                seen[c] = (rel, key)
    return seen


def load_font(path, face=None):
    """A fontTools font; from a collection (.ttc) the face whose family is `face`
    (the first face when none is named)."""
    from fontTools.ttLib import TTCollection, TTFont

    if path.lower().endswith((".ttc", ".otc")):
        faces = TTCollection(path).fonts
        for font in faces:
            if face is None or font["name"].getDebugName(1) == face:
                return font
        names = ", ".join(str(f["name"].getDebugName(1)) for f in faces)
        raise SystemExit(f"{path} has no face named {face!r} (it has {names})")
    return TTFont(path)


def covered(font):
    """The code points a font maps to a glyph."""
    return set(font.getBestCmap() or {})
