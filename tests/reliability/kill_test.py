#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments of saving, and checks what is left on disk.

The game plays the game's own content through `vorn script`: it continues a saved game and
saves from the room's menu again and again, flipping between two patterns of progress flags
(A: the even flags of 150-255 set, B: the odd ones; those flags steer nothing, so the room is
the same under both). Each save changes over a hundred values at once. After each kill:

- the sqlite3 client finds the store whole (PRAGMA integrity_check) and its progress rows are
  exactly pattern A or exactly pattern B, never a mix and never missing rows;
- the game, started again on the same files, continues into the room with that pattern's flags.

Each kill falls at a moment drawn uniformly over the saving part of a run, measured first by a
run that is not killed. A kill that comes after the run has ended is not counted; another is drawn.
Prints the kills, how many found A or B, and the time it took. Exits 1 on the first store that
is torn, mixed or not continued.
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

FLAGS = 256
PATTERN_FLAGS = range(150, 256)
PATTERNS = {
    "A": {i: 1 if i % 2 == 0 else 0 for i in PATTERN_FLAGS},
    "B": {i: 1 if i % 2 == 1 else 0 for i in PATTERN_FLAGS},
}
# The story and how-to-play windows are closed once a new game has been played into the room.
ALWAYS = {147: 1, 148: 1}
SAVES_PER_RUN = 60

TO_TITLE = "start\nwait 3.1\nwait 3.1\nexpect scene vorntitle\n"
NEW_GAME = TO_TITLE + """tap Canvas/NewGame
wait 1.1
expect scene vornroom1
tap Canvas/storywindow/Panel/OK
wait 0.9
tap Canvas/Howto/Panel/OK
wait 0.9
"""
CONTINUE = TO_TITLE + "tap Canvas/Continue\nwait 1.1\nexpect scene vornroom1\n"
OPEN_MENU = "tap Canvas/Header/MenuButton\nwait 0.9\n"
SAVE = "tap Canvas/Menuwindow/Panel/Save\n"


def set_pattern(name):
    return "".join(f"set flag {i} {v}\n" for i, v in PATTERNS[name].items())


def expect_pattern(name):
    lines = [f"expect flag {i} {v}\n" for i, v in {**PATTERNS[name], **ALWAYS}.items()]
    return "".join(lines)


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


class Game:
    def __init__(self, vorn, content, work):
        self.vorn, self.content, self.work = vorn, content, work
        self.env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        # The saving run: continue, open the menu, then save B, A, B, ... with the menu open.
        saves = "".join(set_pattern("BA"[n % 2]) + SAVE for n in range(SAVES_PER_RUN))
        self.setup = write(work, "setup.play", NEW_GAME + set_pattern("A") + OPEN_MENU + SAVE +
                           "expect pref vornflag150 1\nexpect pref vornflag151 0\n")
        self.saving = write(work, "saving.play", CONTINUE + OPEN_MENU + saves)
        self.prelude = write(work, "prelude.play", CONTINUE + OPEN_MENU)
        self.checks = {p: write(work, f"continue-{p}.play", CONTINUE + expect_pattern(p)) for p in PATTERNS}

    def command(self, data, script):
        return [self.vorn, "script", "--content", self.content, "--data-dir", data, script]

    def run(self, data, script):
        done = subprocess.run(self.command(data, script), env=self.env, capture_output=True, text=True)
        if done.returncode != 0:
            raise SystemExit(f"kill test: {os.path.basename(script)} failed:\n{done.stdout}{done.stderr}")

    def timed(self, data, script):
        start = time.monotonic()
        self.run(data, script)
        return time.monotonic() - start

    def start(self, data, script):
        return subprocess.Popen(self.command(data, script), env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)


def read_store(path):
    """The store's integrity verdict and its progress rows, as the sqlite3 client reads them."""
    def sql(query):
        done = subprocess.run(["sqlite3", "-batch", "-noheader", path, query], capture_output=True, text=True)
        if done.returncode != 0:
            raise SystemExit(f"kill test: sqlite3 cannot read {path}: {done.stderr.strip()}")
        return done.stdout.strip()
    verdict = sql("PRAGMA integrity_check;")
    rows = {}
    for line in sql("SELECT key, value FROM prefs WHERE key GLOB 'vornflag[0-9][0-9][0-9]';").splitlines():
        key, value = line.split("|")
        rows[int(key[len("vornflag"):])] = int(value)
    return verdict, rows


def which_pattern(rows):
    """The pattern the progress rows are exactly, or None."""
    if sorted(rows) != list(range(FLAGS)):
        return None
    for name, pattern in PATTERNS.items():
        if all(rows[i] == v for i, v in pattern.items()) and all(rows[i] == v for i, v in ALWAYS.items()):
            return name
    return None


def copy_store(data, to):
    os.makedirs(to)
    for suffix in ("", "-wal", "-shm"):
        src = os.path.join(data, "prefs.sqlite3" + suffix)
        if os.path.exists(src):
            shutil.copy2(src, os.path.join(to, "prefs.sqlite3" + suffix))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vorn", required=True)
    parser.add_argument("--content", help="the content folder (default: beside the vorn executable)")
    parser.add_argument("--kills", type=int, default=50)
    parser.add_argument("--seed", type=int, help="the random moments' seed (default: from the clock, printed)")
    args = parser.parse_args()
    if shutil.which("sqlite3") is None:
        print("kill test: the sqlite3 client is missing (scripts/install-deps --kill)", file=sys.stderr)
        return 77  # ctest counts it as skipped
    vorn = os.path.abspath(args.vorn)
    content = args.content or os.path.join(os.path.dirname(vorn), "content")
    seed = args.seed if args.seed is not None else int(time.time())
    rng = random.Random(seed)
    began = time.monotonic()

    with tempfile.TemporaryDirectory(prefix="vorn-kill-") as work:
        game = Game(vorn, content, work)
        data = os.path.join(work, "data")
        game.run(data, game.setup)
        # The saving part of a run: from the end of the prelude to the end of the whole run.
        prelude = min(game.timed(data, game.prelude) for _ in range(2))
        whole = game.timed(data, game.saving)
        if whole <= prelude:
            raise SystemExit("kill test: the saving run is no longer than its prelude")
        print(f"kill test: seed {seed}; a run saves {SAVES_PER_RUN} times in {whole - prelude:.2f} s after "
              f"a prelude of {prelude:.2f} s")

        found = {name: 0 for name in PATTERNS}
        kills = late = 0
        while kills < args.kills:
            proc = game.start(data, game.saving)
            time.sleep(rng.uniform(prelude, whole))
            if proc.poll() is not None:
                late += 1  # the run ended before the moment: draw again
                continue
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            kills += 1
            # Two copies of what the kill left: one for the sqlite3 client, one for the game.
            looked = os.path.join(work, f"kill-{kills}")
            copy_store(data, os.path.join(looked, "client"))
            copy_store(data, os.path.join(looked, "game"))
            verdict, rows = read_store(os.path.join(looked, "client", "prefs.sqlite3"))
            if verdict != "ok":
                raise SystemExit(f"kill test: kill {kills}: the store is damaged: {verdict}")
            pattern = which_pattern(rows)
            if pattern is None:
                mixed = {i: rows.get(i) for i in PATTERN_FLAGS}
                raise SystemExit(f"kill test: kill {kills}: the store holds {len(rows)} progress rows that are "
                                 f"neither pattern: {mixed}")
            found[pattern] += 1
            game.run(os.path.join(looked, "game"), game.checks[pattern])
            shutil.rmtree(looked)

    took = time.monotonic() - began
    print(f"kill test: {kills} kills, each store whole and one pattern (A {found['A']}, B {found['B']}), "
          f"each continued; {late} moments fell after the run ended; {took:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
