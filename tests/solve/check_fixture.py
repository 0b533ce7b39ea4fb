#!/usr/bin/env python3
"""The solver finds what the fixture room was made to hold (make_fixture.py): one line naming
the dead end (the watering can stood on the dish before the bulb is watered) and one naming the
shortcut (the iron door's lock opened before the slip is read), and exits 1.

    check_fixture.py --vorn VORN --root ROOT --content CONTENT --out DIR
"""

import argparse
import re
import subprocess
import sys
from pathlib import Path

import make_fixture

# A saved game near the end, from the walkthroughs (tests/content/ending1.play, ending2.play):
# everything done but the bulb, the flower, the vase, the iron door and the passage.
SAVE = ("1,2,3,4,5,6,7,8,9,10,17,21,25,28,78,79,80,82,83,84,85,86,87,88,89,90,91,92,104,105,106,107,108,"
        "110,111,112,114,117,118,119,120,122,123,124,125,126,127,147,148")


def main():
    parser = argparse.ArgumentParser()
    for name in ("--vorn", "--root", "--content", "--out"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    out = Path(args.out)
    sys.argv = ["make_fixture.py", args.root, args.content, str(out / "content")]
    if make_fixture.main() != 0:
        return 1
    run = subprocess.run([args.vorn, "solve", "--content", str(out / "content"), "--from-flags", SAVE, str(out / "report")],
                         capture_output=True, text=True)
    print(run.stdout)
    print(run.stderr, file=sys.stderr)
    lines = run.stderr.splitlines()
    dead = [l for l in lines if l.startswith("problem: dead end") and l.endswith("Canvas/PanelRooms/V064/Dish")]
    shortcut = [l for l in lines if re.fullmatch(r"problem: shortcut: lock5 is done before slip, after \d+ taps: .*", l)]
    failed = []
    if run.returncode != 1:
        failed.append(f"vorn solve exited {run.returncode}, not 1")
    if len(dead) != 1:
        failed.append(f"{len(dead)} dead-end lines end with the can stood on the dish, not 1")
    if len(shortcut) != 1:
        failed.append(f"{len(shortcut)} lines tell of lock5 done before slip, not 1")
    for f in failed:
        print("check_fixture.py: " + f, file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
