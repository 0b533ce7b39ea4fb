#!/usr/bin/env python3
"""Checks that the hint table vorn solve wrote for the room is the one the content holds."""
import argparse
import json
import sys


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("written", help="the table the whole room's exploration wrote")
    parser.add_argument("content", help="content/solve/hints.json")
    args = parser.parse_args()
    try:
        with open(args.written, encoding="utf-8") as f:
            written = json.load(f)
        with open(args.content, encoding="utf-8") as f:
            held = json.load(f)
    except (OSError, ValueError) as e:
        print(f"check_hints: {e}", file=sys.stderr)
        return 1
    if written == held:
        print(f"{args.content}: the table the room gives ({len(held.get('next', {}))} flag sets)")
        return 0
    differ = [k for k in ("order", "steps", "next") if written.get(k) != held.get(k)]
    print(f"{args.content}: not the table the room gives ({', '.join(differ)} differ); run `make hints`", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
