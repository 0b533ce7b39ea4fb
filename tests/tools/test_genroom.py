"""The room generator: the same design makes the same bytes, and a broken design is refused
with a message that says where and what, writing nothing."""

import copy
import importlib.util
import json
import sys
import tempfile
import tomllib
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
spec = importlib.util.spec_from_file_location("genroom", ROOT / "tools/genroom/genroom.py")
genroom = importlib.util.module_from_spec(spec)
spec.loader.exec_module(genroom)

DESIGN = tomllib.loads((ROOT / "content/room/room.toml").read_text(encoding="utf-8"))
INTERFACE = json.loads((ROOT / "content/room/interface.json").read_text(encoding="utf-8"))
ICONS = {p["name"]: p for p in json.loads((ROOT / "content/art/interface.json").read_text(encoding="utf-8"))["pictures"]}


def view(design, n):
    return next(v for v in design["view"] if v["n"] == n)


def make(design):
    room = genroom.Room(design, INTERFACE, ICONS)
    return room.scene(), room.art(), room.room_map(), room.chart()


class Generator(unittest.TestCase):
    def test_the_same_design_makes_the_same_bytes(self):
        self.assertEqual(make(copy.deepcopy(DESIGN)), make(copy.deepcopy(DESIGN)))

    def test_broken_designs_are_refused_with_where_and_what(self):
        def drop_view(d):
            d["view"] = [v for v in d["view"] if v["n"] != 42]

        def twice(d):
            d["view"].append(copy.deepcopy(view(d, 1)))

        def unknown_op(d):
            view(d, 1)["spots"][0] = {"box": [380, 240, 320, 760], "thing": "Door", "op": "Idou32vorn"}

        def small_box(d):
            view(d, 1)["spots"][0]["box"] = [380, 240, 80, 760]

        def outside(d):
            view(d, 1)["spots"][0]["box"] = [900, 240, 320, 760]

        def two_actions(d):
            view(d, 1)["spots"][0]["op"] = "Idou16vorn"

        def kesi_twice(d):
            view(d, 1).setdefault("kesi", []).append({"n": 12, "box": [0, 0, 100, 100], "thing": "x"})

        def kesi_missing(d):
            view(d, 75).pop("kesi")

        def lock_dials(d):
            view(d, 3)["lock"]["dials"].pop()

        def closeups(d):
            d["closeup"].pop()

        def unknown_place(d):
            view(d, 4)["place"] = "attic"

        def unknown_need(d):
            d["step"][1]["needs"] = ["nowhere"]

        def unknown_icon(d):
            d["closeup"][0]["item"] = "icon-nothing"

        cases = [
            (drop_view, "room.toml: view: no design for views [42]"),
            (twice, "view 1 is designed twice"),
            (unknown_op, "'Idou32vorn' is not a room handler"),
            (small_box, "a tap target must be at least 88 × 88; got 80 × 760"),
            (outside, "box [900, 240, 320, 760] leaves the 1080 × 1320 area it lies on"),
            (two_actions, "a spot does one thing; it has go, op"),
            (kesi_twice, "Kesi12 is laid twice"),
            (kesi_missing, "room.toml: kesi: pictures [12] are laid on no view"),
            (lock_dials, "lock 1 has 3 dials; the design gives 2 boxes"),
            (closeups, "room.toml: closeup: the close-ups must be ITEM1_1"),
            (unknown_place, "unknown place 'attic'"),
            (unknown_need, "needs unknown step 'nowhere'"),
            (unknown_icon, "no manifest in content/art describes the picture 'icon-nothing'"),
        ]
        for change, message in cases:
            with self.subTest(change.__name__):
                design = copy.deepcopy(DESIGN)
                change(design)
                with self.assertRaises(genroom.DesignError) as caught:
                    make(design)
                self.assertIn(message, str(caught.exception))
                self.assertTrue(str(caught.exception).startswith("room.toml: "), str(caught.exception))

    def test_a_broken_design_file_writes_nothing(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            (root / "content/room").mkdir(parents=True)
            (root / "content/art").mkdir(parents=True)
            (root / "content/room/room.toml").write_text("[[view]\nn = 1\n", encoding="utf-8")
            (root / "content/room/interface.json").write_text(json.dumps(INTERFACE), encoding="utf-8")
            sys.argv = ["genroom.py", "--root", tmp]
            self.assertEqual(genroom.main(), 2)
            self.assertFalse((root / "content/scenes/vornroom1.json").exists())


if __name__ == "__main__":
    unittest.main()
