"""The room generator: the same design makes the same bytes, what the game's tables say
reaches the scene, and a broken design or tables file is refused with a message that says
where and what, writing nothing."""

import contextlib
import copy
import io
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
TABLES = json.loads((ROOT / "content/room/game-tables.json").read_text(encoding="utf-8"))
ICONS = {p["name"]: p for p in json.loads((ROOT / "content/art/interface.json").read_text(encoding="utf-8"))["pictures"]}


def view(design, n):
    return next(v for v in design["view"] if v["n"] == n)


def make(design, tables=TABLES):
    room = genroom.Room(design, INTERFACE, ICONS, genroom.Tables(tables))
    return room.scene(), room.art(), room.room_map(), room.chart(), room.solve_design()


def scene_object(scene, path):
    parent, _, name = path.rpartition("/")
    for line in scene.splitlines()[1:-1]:
        o = json.loads(line.rstrip(","))
        if o["name"] == name and o.get("parent", "") == parent:
            return o
    raise KeyError(path)


class Generator(unittest.TestCase):
    def test_the_same_design_makes_the_same_bytes(self):
        self.assertEqual(make(copy.deepcopy(DESIGN)), make(copy.deepcopy(DESIGN)))

    def test_labels_take_their_translations_from_the_texts_table(self):
        texts = {"North wall": {"ja": "北の壁", "ko": "북쪽 벽", "zh-Hant": "北牆"}}
        room = genroom.Room(copy.deepcopy(DESIGN), INTERFACE, ICONS, genroom.Tables(TABLES), texts)
        scene = room.scene()
        self.assertEqual(scene_object(scene, "Canvas/PanelRooms/V001/Title")["components"][-1],
                         {"class": "TextLocalizer", "JapaneseText": "北の壁", "koreanText": "북쪽 벽", "ChineseText": "北牆"})
        # A label without a translation keeps its English and is listed once; the interface's own
        # localizers stay as they are.
        description = scene_object(scene, "Canvas/PanelRooms/V001/Shows")
        self.assertNotIn("TextLocalizer", [c["class"] for c in description["components"]])
        self.assertIn(view(DESIGN, 1)["shows"], room.untranslated)
        self.assertEqual(len(room.untranslated), len(set(room.untranslated)))
        self.assertNotIn("North wall", room.untranslated)

    def test_a_texts_table_without_every_language_is_refused(self):
        with tempfile.TemporaryDirectory() as d:
            path = Path(d) / "texts.toml"
            for body, message in [
                ('[text]\n"Key" = { ja = "鍵", ko = "열쇠" }\n', 'texts.toml: text: "Key": needs a text in each of ja, ko and zh-Hant'),
                ('[glossary]\n"key" = { ja = "鍵", ko = "", zh-Hant = "鑰匙" }\n', 'texts.toml: glossary: "key"'),
                ('[texts]\n', "texts.toml: unknown table 'texts'"),
            ]:
                path.write_text(body, encoding="utf-8")
                with self.assertRaises(genroom.DesignError) as caught:
                    genroom.load_texts(path)
                self.assertIn(message, str(caught.exception))

    def test_broken_designs_are_refused_with_where_and_what(self):
        def step(d, id):
            return next(s for s in d["step"] if s["id"] == id)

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
            view(d, 1).setdefault("kesi", []).append({"n": 12, "box": [0, 0, 100, 100], "art": "screws"})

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

        def no_done(d):
            step(d, "pump").pop("done")

        def two_marks(d):
            step(d, "pump")["done"] = {"flag": 107, "view": 87}

        def flag_range(d):
            step(d, "pump")["done"] = {"flag": 256}

        def hint_language(d):
            step(d, "pump")["hint"].pop("ko")

        def hint_one_text(d):
            step(d, "pump")["hint"]["ja"] = ["歯車"]

        def lock_unopened(d):
            for key in ("lock", "clues"):
                step(d, "lock3").pop(key)

        def clue_not_view(d):
            step(d, "lock1")["clues"] = [[4, 211]]

        def lock_twice(d):
            step(d, "lock4")["lock"] = 1

        def need_twice_named(d):
            step(d, "dish")["id"] = "flower"

        # The pictures and the taps stay honest to each other.
        def cord_not_drawn(d):
            view(d, 73)["kesi"][1]["spots"][0].pop("art")

        def unnamed_spot(d):
            view(d, 134)["spots"][0]["thing"] = ""

        def cover_not_drawn(d):
            view(d, 134)["kesi"][0].pop("art")

        def goes_nowhere(d):
            view(d, 1)["spots"][0]["go"] = 1

        def only_words(d):
            view(d, 15).pop("art")

        def closeup_without_its_thing(d):
            next(c for c in d["closeup"] if c["name"] == "ITEM10_1").pop("art")

        def way_out_of_a_sequence(d):
            view(d, 84)["back"] = "Idou11vorn"

        def clue_outside_the_chain(d):
            step(d, "lock5")["clues"].append([70])

        cases = [
            (cord_not_drawn, "kesi[1].spots[0]: 'Cord' acts when tapped, but is not drawn where it lies"),
            (unnamed_spot, "spots[0]: a spot that acts needs its thing's name"),
            (cover_not_drawn, "Kesi10 lies over 'Housing lock', which acts through it, but draws nothing"),
            (goes_nowhere, "'Iron door' leads to its own view: it would be marked, and do nothing"),
            (only_words, "view 15 shows only words"),
            (closeup_without_its_thing, "close-up ITEM10_1 draws neither its item nor its art"),
            (way_out_of_a_sequence, "view 84 shows sequence 1 while it runs"),
            (clue_outside_the_chain, "view 70 gives the answer, but lies outside the step's chain"),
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
            (no_done, "step[13] (pump): done must name one mark"),
            (two_marks, "step[13] (pump): done must name one mark"),
            (flag_range, "done: flag must be a progress flag from 0 to 255, got 256"),
            (hint_language, "step[13] (pump).hint.ko: must be two texts: a nudge, then the answer"),
            (hint_one_text, "step[13] (pump).hint.ja: must be two texts"),
            (lock_unopened, "room.toml: step: no step opens dial lock 3"),
            (clue_not_view, "step[6] (lock1).clues: 211 is not a view"),
            (lock_twice, "lock 1 is opened by step 'lock1' already"),
            (need_twice_named, "(flower): the id is used twice"),
        ]
        for change, message in cases:
            with self.subTest(change.__name__):
                design = copy.deepcopy(DESIGN)
                change(design)
                with self.assertRaises(genroom.DesignError) as caught:
                    make(design)
                self.assertIn(message, str(caught.exception))
                self.assertTrue(str(caught.exception).startswith("room.toml: "), str(caught.exception))

    def test_pictures_hold_no_words(self):
        # What a player reads is a text label, translated apart from the picture; only the
        # arrows' and the dials' glyphs and digits are drawn as text.
        glyphs = set("↩◀▶▲▼✕○△□☆0123456789")
        art = json.loads(make(copy.deepcopy(DESIGN))[1])
        for pic in art["pictures"]:
            for shape in pic.get("shapes", []):
                with self.subTest(pic["name"]):
                    self.assertLessEqual(set(shape.get("text", "")), glyphs)
        scene = make(copy.deepcopy(DESIGN))[0]
        self.assertEqual(scene_object(scene, "Canvas/PanelRooms/V006/Kesi6/OpenCabinet")["components"][2]["pressedColor"],
                         genroom.PRESSED_COLOUR)

    def test_the_scene_follows_the_game_tables(self):
        def pitch(t):
            t["room"]["views"]["stripPitch"] = 3000

        def shown(t):
            t["room"]["progressPictures"]["shownByProgress"] = [12]

        def start(t):
            t["room"]["locks"][0]["dials"][1]["start"] = 7

        def button(t):
            t["room"]["locks"][4]["dials"][2]["button"] = "PushBottonTIME"
            ops = t["classes"]["Vornbox5Answer"]["operations"]
            ops["PushBottonTIME"] = ops.pop("PushBottonJIKAN")

        cases = [
            (pitch, "Canvas/PanelRooms/V003", lambda o: o["position"] == [6000, 0]),
            (shown, "Canvas/PanelRooms/V075/Kesi12", lambda o: o.get("active") is False),
            (shown, "Canvas/PanelRooms/V006/Kesi6", lambda o: "active" not in o),
            (start, "Canvas/PanelRooms/V003/Dial2", lambda o: o["components"][1]["picture"] == "dial-digit-7"),
            (button, "Canvas/PanelRooms/V056/Dial3",
             lambda o: o["components"][2]["onTap"] == ["Lock5, Vornbox5Answer, PushBottonTIME"]),
        ]
        for change, path, holds in cases:
            with self.subTest(change.__name__, path=path):
                tables = copy.deepcopy(TABLES)
                change(tables)
                self.assertTrue(holds(scene_object(make(copy.deepcopy(DESIGN), tables)[0], path)))

    def test_a_design_the_game_does_not_fit_is_refused(self):
        def no_ending(t):
            t["classes"]["MovesVorn"]["operations"].pop("GameEnding1")

        def no_close(t):
            t["classes"]["ItemWakuVorn"]["operations"].pop("ITEM_CLOSE")

        def close_takes_an_argument(t):
            t["classes"]["ItemWakuVorn"]["operations"]["ITEM_CLOSE"] = "int"

        def no_field(t):
            t["classes"]["Text"]["fields"].pop("fontSize")

        def no_class(t):
            t["classes"].pop("TextLocalizer")

        def longer_run(t):
            t["room"]["locks"][1]["dials"][0]["highest"] = 4

        def fewer_panels(t):
            t["room"]["sequences"][2]["panelCount"] = 7

        def no_tap(t):
            t["room"]["sequences"][0]["startsOnTap"] = False

        def fewer_handlers(t):
            t["room"]["handlers"]["navigation"].remove("Idou31vorn")

        cases = [
            (no_ending, "room.toml: view[4].spots[0]: ending must be 2"),
            (no_close, "vornroom1.json: Canvas/PanelItems/ITEM1_1/Close: onTap: 'Items, ItemWakuVorn, ITEM_CLOSE' binds no operation"),
            (close_takes_an_argument, "'Items, ItemWakuVorn, ITEM_CLOSE' binds no operation"),
            (no_field, "Canvas/PanelRooms/V001/Title: Text has no field 'fontSize'"),
            (no_class, "the game registers no class 'TextLocalizer'"),
            (longer_run, "genroom.py: DIAL_FACES: lock 2 dial 1 turns from 0 to 4"),
            (fewer_panels, "sequence 3 needs 7 panel boxes, got 8"),
            (no_tap, "only sequences 3 and 4 start from a tap"),
            (fewer_handlers, "'Idou31vorn' is not a room handler (nearest: Idou30vorn"),
        ]
        for change, message in cases:
            with self.subTest(change.__name__):
                tables = copy.deepcopy(TABLES)
                change(tables)
                with self.assertRaises(genroom.DesignError) as caught:
                    make(copy.deepcopy(DESIGN), tables)
                self.assertIn(message, str(caught.exception))

    def test_a_missing_or_broken_tables_file_writes_nothing(self):
        def missing(path):
            path.unlink()

        def not_json(path):
            path.write_text('{"classes": {', encoding="utf-8")

        def no_locks(path):
            t = copy.deepcopy(TABLES)
            del t["room"]["locks"]
            path.write_text(json.dumps(t), encoding="utf-8")

        def wrong_type(path):
            t = copy.deepcopy(TABLES)
            t["room"]["locks"][2]["dials"][1]["start"] = "0"
            path.write_text(json.dumps(t), encoding="utf-8")

        def count_differs(path):
            t = copy.deepcopy(TABLES)
            t["room"]["views"]["count"] = 211
            path.write_text(json.dumps(t), encoding="utf-8")

        cases = [
            (missing, "content/room/game-tables.json: missing"),
            (not_json, "content/room/game-tables.json: line 1 column 14: not JSON"),
            (no_locks, "content/room/game-tables.json: /room/locks: missing"),
            (wrong_type, "content/room/game-tables.json: /room/locks/2/dials/1/start: expected an integer, got \"0\""),
            (count_differs, "content/room/game-tables.json: /room/views/operations: 210 entries for a count of 211"),
        ]
        for change, message in cases:
            with self.subTest(change.__name__), tempfile.TemporaryDirectory() as tmp:
                root = Path(tmp)
                (root / "content/room").mkdir(parents=True)
                (root / "content/art").mkdir(parents=True)
                for rel in ("content/room/room.toml", "content/room/interface.json", "content/room/game-tables.json"):
                    (root / rel).write_bytes((ROOT / rel).read_bytes())
                change(root / "content/room/game-tables.json")
                sys.argv = ["genroom.py", "--root", tmp]
                err = io.StringIO()
                with contextlib.redirect_stderr(err):
                    self.assertEqual(genroom.main(), 2)
                self.assertIn(message, err.getvalue())
                self.assertIn("make tables", err.getvalue())
                self.assertFalse((root / "content/scenes").exists())
                self.assertFalse((root / "content/art/room.json").exists())

    def test_a_label_without_a_translation_is_refused_with_its_text_writing_nothing(self):
        shows = view(DESIGN, 1)["shows"]
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            (root / "content/room").mkdir(parents=True)
            (root / "content/art").mkdir(parents=True)
            for rel in ("content/room/room.toml", "content/room/interface.json", "content/room/game-tables.json"):
                (root / rel).write_bytes((ROOT / rel).read_bytes())
            for manifest in (ROOT / "content/art").glob("*.json"):
                if manifest.name != "room.json":
                    (root / "content/art" / manifest.name).write_bytes(manifest.read_bytes())
            lines = (ROOT / genroom.TEXTS).read_text(encoding="utf-8").splitlines(keepends=True)
            kept = [line for line in lines if not line.startswith(json.dumps(shows, ensure_ascii=False) + " = ")]
            self.assertEqual(len(kept), len(lines) - 1)
            (root / genroom.TEXTS).write_text("".join(kept), encoding="utf-8")
            sys.argv = ["genroom.py", "--root", tmp]
            err = io.StringIO()
            with contextlib.redirect_stderr(err):
                self.assertEqual(genroom.main(), 2)
            self.assertIn("content/room/texts.toml: 1 text on the room's labels has no translation", err.getvalue())
            self.assertIn("  " + json.dumps(shows, ensure_ascii=False) + "\n", err.getvalue())
            self.assertFalse((root / "content/scenes").exists())
            self.assertFalse((root / "content/art/room.json").exists())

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
