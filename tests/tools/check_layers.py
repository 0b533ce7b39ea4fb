#!/usr/bin/env python3
"""Checks that includes point one way between the source folders (docs/layers.md).

Every quoted include of a file under src/, tools/ or bench/ names the folder it reaches; a
folder may reach only the folders its row below names. Prints each include that runs the wrong
way as FILE:LINE: what, and exits 1 when there is one.
"""
import pathlib
import re
import sys

# folder -> the folders its files may include, besides their own
ALLOWED = {
    "src/engine": set(),
    "src/platform": {"src/engine"},
    "src/game": {"src/engine", "src/platform"},
    "src/content": {"src/engine", "src/platform"},
    "src/text": {"src/engine"},
    "src/render": {"src/text", "src/engine", "src/platform"},
    "src/frontends/host": {"src/game", "src/content", "src/engine", "src/platform"},
    "src/frontends/script": {"src/frontends/host", "src/game", "src/content", "src/engine", "src/platform"},
    "src/frontends/headless": {"src/frontends/script", "src/frontends/host", "src/render", "src/game", "src/content",
                               "src/engine", "src/platform"},
    "src/frontends/desktop": {"src/frontends/host", "src/render", "src/game", "src/content", "src/engine", "src/platform"},
    "src/frontends/web": {"src/frontends/script", "src/frontends/host", "src/text", "src/game", "src/content",
                          "src/engine", "src/platform"},
    "src/lint": {"src/game", "src/content", "src/render", "src/text", "src/engine", "src/platform"},
    "src/solve": {"src/frontends/script", "src/frontends/host", "src/game", "src/content", "src/engine", "src/platform"},
    "src/monkey": {"src/frontends/script", "src/frontends/host", "src/game", "src/content", "src/engine", "src/platform"},
    "src/app": {"src/frontends/desktop", "src/frontends/headless", "src/frontends/script", "src/frontends/host", "src/lint",
                "src/solve", "src/monkey", "src/game", "src/content", "src/render", "src/text", "src/engine", "src/platform"},
    "tools/genart": {"src/content", "src/render", "src/engine", "src/platform"},
    "tools/gensounds": {"src/content", "src/platform"},
    "bench": {"src/solve", "src/frontends/desktop", "src/frontends/script", "src/frontends/host", "src/render", "src/text", "src/game", "src/content", "src/engine",
              "src/platform"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path: str) -> str:
    """The longest folder of ALLOWED that holds `path` (relative to the root)."""
    best = ""
    for f in ALLOWED:
        if (path == f or path.startswith(f + "/")) and len(f) > len(best):
            best = f
    return best


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    problems = []
    for file in sorted(p for top in ("src", "tools", "bench") for p in (root / top).rglob("*") if p.suffix in (".h", ".cpp")):
        rel = file.relative_to(root).as_posix()
        here = folder_of(rel)
        if not here:
            problems.append(f"{rel}: lies in no folder of the layer table (tests/tools/check_layers.py)")
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = (file.parent / m.group(1)).resolve()
            if not target.exists():
                target = root / "src" / m.group(1)
            if not target.exists():
                continue  # a generator's own header found through its include path
            there = folder_of(target.relative_to(root).as_posix())
            if there and there != here and there not in ALLOWED[here]:
                problems.append(f"{rel}:{number}: {here} may not include {m.group(1)} ({there})")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
