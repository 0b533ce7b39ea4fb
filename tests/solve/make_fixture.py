#!/usr/bin/env python3
"""Makes the solver's fixture room: the game's own design with a deliberate dead end and a
deliberate shortcut, through the room generator, as a content folder `vorn solve` reads.

    make_fixture.py ROOT CONTENT OUT

ROOT is the project folder, CONTENT the build's content folder (the other scenes), OUT the
content folder to make. The edits are applied to content/room/room.toml as it stands, each to
text that must occur exactly once, so a design that moves on makes this fail loudly instead of
testing something else:

- the watering can, once on the dish, cannot be taken back: stood there before the bulb is
  watered, the blue flower, the vase's star and so the iron door's answer are out of reach
  (a dead end);
- the iron door's lock takes a clue set without the music box's slip (view 47): it opens
  before the slip is read (a shortcut of lock5 past slip);
- the passage (the second ending) leads back to the west wall, so that the dead end leaves no
  ending.
"""

import shutil
import subprocess
import sys
from pathlib import Path

EDITS = [
    ("clues = [[148, 31, 47]]", "clues = [[148, 31, 47], [148, 31, 4]]"),
    ('  { box = [600, 520, 300, 240], thing = "Watering can", op = "Item9get2vorn", icon = "icon-item9" },\n', ""),
    ('thing = "Enter the passage", ending = 2 }', 'thing = "Enter the passage", go = 30 }'),
]


def main():
    root, content, out = (Path(a) for a in sys.argv[1:4])
    design = (root / "content/room/room.toml").read_text(encoding="utf-8")
    for old, new in EDITS:
        if design.count(old) != 1:
            print(f"make_fixture.py: the design no longer holds exactly one {old.strip()!r}; update the fixture's edits", file=sys.stderr)
            return 2
        design = design.replace(old, new)
    work = out.parent / (out.name + ".root")
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(root / "content/room", work / "content/room")
    shutil.copytree(root / "content/art", work / "content/art", ignore=shutil.ignore_patterns("*.png", "*.svg"))
    (work / "content/room/room.toml").write_text(design, encoding="utf-8")
    made = subprocess.run([sys.executable, str(root / "tools/genroom/genroom.py"), "--root", str(work)], capture_output=True, text=True)
    if made.returncode != 0:
        print(made.stderr, file=sys.stderr)
        return 2
    shutil.rmtree(out, ignore_errors=True)
    shutil.copytree(content / "scenes", out / "scenes")
    (out / "solve").mkdir(parents=True)
    shutil.copy(work / "content/scenes/vornroom1.json", out / "scenes/vornroom1.json")
    shutil.copy(work / "content/solve/room.json", out / "solve/room.json")
    shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
