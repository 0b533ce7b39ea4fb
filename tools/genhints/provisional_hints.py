#!/usr/bin/env python3
"""Writes a stand-in hint table content/solve/hints.json from content/solve/room.json.

    provisional_hints.py [--root DIR]

The game reads the hint table that `vorn solve` writes (docs/hints.md). Until the solver writes
it, this stand-in gives the same format: "order" is the design's order of the steps that are not
optional, each step's "flags" its progress flag (none for a step marked done by a view or an
ending, which the game cannot see), and "next" is empty, so the game falls back to the first step
in "order" that is not done.
"""

import argparse
import json
from pathlib import Path


def table(design):
    steps = [s for s in design["steps"] if not s.get("optional")]
    return {
        "order": [s["id"] for s in steps],
        "steps": {s["id"]: {"flags": [s["done"]["flag"]] if "flag" in s["done"] else [], "hint": s["hint"]} for s in steps},
        "next": {},
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=str(Path(__file__).resolve().parents[2]), help="the project folder")
    root = Path(parser.parse_args().root)
    design = json.loads((root / "content/solve/room.json").read_text(encoding="utf-8"))
    text = json.dumps(table(design), ensure_ascii=False, indent=1) + "\n"
    (root / "content/solve/hints.json").write_text(text, encoding="utf-8")
    print("wrote content/solve/hints.json")


if __name__ == "__main__":
    main()
