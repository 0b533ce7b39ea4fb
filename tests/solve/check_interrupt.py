#!/usr/bin/env python3
"""Ctrl-C stops a long exploration and the run still reports what it found: the solver is started
on the room from a new game, interrupted once its first progress line shows it is exploring,
and must say so, judge the shortcuts of what it explored and exit 0 (none found).

    check_interrupt.py --vorn VORN --content CONTENT --out DIR
"""

import argparse
import os
import signal
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    for name in ("--vorn", "--content", "--out"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    env = dict(os.environ, VORN_SOLVE_PROGRESS="1")
    run = subprocess.Popen([args.vorn, "solve", "--content", args.content, args.out], env=env, text=True,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    for line in run.stderr:
        if line.startswith("vorn solve: "):
            run.send_signal(signal.SIGINT)
            break
    out, err = run.communicate(timeout=600)
    print(out)
    print(err, file=sys.stderr)
    failed = []
    if run.returncode != 0:
        failed.append(f"exit {run.returncode}, not 0")
    if "interrupted (Ctrl-C)" not in out:
        failed.append("no line says the run was interrupted")
    if "shortcuts are judged" not in out:
        failed.append("no line says what a stopped run judges")
    for f in failed:
        print("check_interrupt: " + f, file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
