#!/usr/bin/env python3
"""The font generator makes the same bytes from the same inputs, and its fonts and table agree.

    test_genfonts.py GENFONTS BUILT_DIR SCRATCH_DIR GENFONTS_ARGS...

Runs GENFONTS twice into SCRATCH_DIR and compares every file with the other run's and with
what the build made in BUILT_DIR; then checks that each face's font holds exactly the
characters the advance table lists for it, with the same advances and units.
"""

import json
import shutil
import subprocess
import sys
from pathlib import Path

from fontTools.ttLib import TTFont


def files_of(folder):
    return {p.name: p.read_bytes() for p in sorted(folder.iterdir()) if p.is_file()}


def main():
    genfonts, built, scratch, args = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3]), sys.argv[4:]
    problems = []
    runs = []
    for n in (1, 2):
        out = scratch / f"run{n}"
        shutil.rmtree(out, ignore_errors=True)
        subprocess.run([sys.executable, genfonts, "--out", str(out), *args], check=True)
        runs.append(files_of(out))
    for name, other in (("the second run", runs[1]), (f"the build's {built}", files_of(built))):
        if set(other) != set(runs[0]):
            problems.append(f"{name} has files {sorted(other)}, the first run {sorted(runs[0])}")
        for file, data in runs[0].items():
            if file in other and other[file] != data:
                problems.append(f"{name} has another {file}")

    out = scratch / "run1"
    table = json.loads((out / "advances.json").read_text(encoding="utf-8"))
    for face, entry in table["faces"].items():
        font = TTFont(out / entry["font"])
        cmap, hmtx = font.getBestCmap(), font["hmtx"]
        listed = {c: a for c, a in entry["advances"]}
        if set(cmap) != set(listed):
            missing = sorted(set(listed) - set(cmap))[:10]
            extra = sorted(set(cmap) - set(listed))[:10]
            problems.append(f"{face}: the table lists {missing} the font lacks, the font has {extra} the table lacks")
        for c, a in listed.items():
            if c in cmap and hmtx[cmap[c]][0] != a:
                problems.append(f"{face}: U+{c:04X} advances {hmtx[cmap[c]][0]} in the font, {a} in the table")
        if font["head"].unitsPerEm != entry["unitsPerEm"]:
            problems.append(f"{face}: {font['head'].unitsPerEm} units per em in the font, {entry['unitsPerEm']} in the table")

    for p in problems:
        print(p)
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
