#!/usr/bin/env python3
"""scripts/glyph_check.py passes on the game's texts with the fonts the build
ships, and fails on a fixture whose texts use characters neither font has
(a rare ideograph, an emoji; its kana are in the shipped texts), naming the file, the key and the character.

    glyph_check_test.py ASSET_DIR FONT...
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "glyph_check.py")


def check(assets, fonts):
    args = [sys.executable, SCRIPT, "--assets", assets]
    for font in fonts:
        args += ["--font", font]
    return subprocess.run(args, capture_output=True, text=True)


def main():
    assets, fonts = sys.argv[1], sys.argv[2:]
    failures = []

    shipped = check(assets, fonts)
    if shipped.returncode != 0:
        failures.append(f"the shipped texts fail:\n{shipped.stderr}")

    fixture = check(os.path.join(HERE, "uncovered"), fonts)
    if fixture.returncode == 0:
        failures.append("uncovered characters pass")
    for line in ("Text/ja.json: fixture.rare: U+2A6D6",
                 "Option/Notes_EN.txt: line 2: U+1FAE7"):
        if line not in fixture.stderr:
            failures.append(f"not reported: {line!r} in\n{fixture.stderr}")
    if "U+3059" in fixture.stderr or "fixture.fold" in fixture.stderr:
        failures.append(f"covered characters reported:\n{fixture.stderr}")

    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
