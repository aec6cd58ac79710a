#!/usr/bin/env python3
"""Fails when the code names a text id that the English table lacks, or the
table holds an id that nothing names.

Text ids are dotted lower-case names ("game4.release", "notice.lost.title");
the code writes them as string literals, in engine::Tr("...") or in a
constant. The picture.* ids are read by the art generator, not by the game's
code, and are left out of the unused check.

    scripts/check_texts.py [src dir] [English table]
"""
import json
import os
import re
import sys

PREFIXES = ("title", "common", "game1", "game2", "game3", "game4", "game5", "option",
            "dialog", "notice")
ID = re.compile(r'"((?:%s)(?:\.[a-z0-9_]+)+)"' % "|".join(PREFIXES))
OWN_ELSEWHERE = ("picture.",)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "src")
    table_path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "assets/Text/en.json")
    with open(table_path, encoding="utf-8") as f:
        table = json.load(f)
    used = {}
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    for found in ID.findall(line):
                        used.setdefault(found, f"{os.path.relpath(path, src)}:{number}")
    faults = [f"{where}: the text {text_id} is not in {table_path}"
              for text_id, where in sorted(used.items()) if text_id not in table]
    faults += [f"{table_path}: nothing shows the text {text_id}"
               for text_id in sorted(table)
               if text_id not in used and not text_id.startswith(OWN_ELSEWHERE)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
