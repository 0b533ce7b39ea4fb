#!/usr/bin/env python3
"""Makes the room scene from the room's design.

    genroom.py [--root DIR] [--check]

Reads content/room/room.toml (the design), content/room/interface.json (the item bar,
windows and survivors), content/room/texts.toml (the room's texts in Japanese, Korean and
Traditional Chinese, put on every label whose English text it holds) and content/room/game-tables.json (the game's own classes and room
tables, as `vorn tables` prints them: views, close-ups, handlers, dials, panels), and writes
content/scenes/vornroom1.json, content/art/room.json, docs/room-map.md and
docs/room-chart.dot, and content/solve/room.json (what `vorn solve` reads of the design: the
steps, their done-marks and hints, the dial locks' clue sets). The same files always give the
same bytes. With --check nothing is
written; the exit status is 1 if any committed file differs from what the design makes, so
CI catches a scene edited by hand or a design not regenerated. Problems are reported as
`room.toml: WHERE: what` (or the tables file, or the scene object the game would refuse)
and exit with status 2, writing nothing.
"""

import argparse
import difflib
import json
import re
import sys
import tomllib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import roomart  # noqa: E402  (beside this file)

TABLES = "content/room/game-tables.json"
REMAKE_TABLES = "remake it with `make tables` (it runs `vorn tables`) and commit it"

# The picture area of a view or close-up, and where its centre lies on the canvas: the
# header takes the top 200 units of the 1920, the item bar the bottom 400.
AREA_W, AREA_H = 1080, 1320
AREA_PIVOT = [0.5, 560 / 1320]

ARROWS = {  # name: (box, picture)
    "Back": ([440, 1190, 200, 120], "arrow-back"),
    "Left": ([0, 560, 120, 200], "arrow-left"),
    "Right": ([960, 560, 120, 200], "arrow-right"),
    "Up": ([900, 1190, 160, 120], "arrow-up"),
    "Down": ([20, 1190, 160, 120], "arrow-down"),
}
CLOSE_BOX = [900, 20, 160, 120]

# Where a view's or close-up's words lie over its picture (as text labels, so that they can be
# translated): the title, and the sentence under it.
TITLE_BOX, TITLE_SIZE = [40, 16, 840, 80], 52
SHOWS_BOX, SHOWS_SIZE = [40, 100, 1000, 130], 30
CLOSEUP_SHOWS_BOX = [40, 100, 840, 130]  # clear of the close button
LABEL_COLOUR, SHOWS_COLOUR = "#f0e6d0", "#d8d0c0"
# A hot spot lights up for a moment when tapped (the engine's pressed look of buttons).
PRESSED_COLOUR = "#ffe6a848"
PRESSED_TINT = "#ffd890"  # arrows, dials and buttons drawn as pictures warm for that moment

# The faces drawn on each lock's dials, value by value from the lowest: one list for all the
# lock's dials, or one per dial where the dials turn through runs of their own. The runs
# themselves are the game's (TABLES); a face list that does not fit its run is refused.
DIGITS = [f"dial-digit-{d}" for d in range(10)]
DIAL_FACES = {
    1: [DIGITS],
    2: [[f"dial-symbol-{i}" for i in range(4)]],
    3: [[f"dial-hour-{i}" for i in range(12)]],
    4: [DIGITS],
    5: [[f"dial-row-{i}" for i in range(1, 6)], [f"dial-column-{i}" for i in range(1, 6)],
        ["dial-time-dawn", "dial-time-noon", "dial-time-dusk", "dial-time-night"]],
}

# The field type of a list of bindings ("object path, Class, Operation") in the game's classes.
BINDINGS_TYPE = 'array of "object path, Class, Operation"'


LANGUAGES = ("en", "ja", "ko", "zh-Hant")  # the hints' languages, as the game names them
TRANSLATED = LANGUAGES[1:]  # the languages of texts.toml, besides the design's English


class DesignError(Exception):
    pass


def fail(where, what):
    raise DesignError(f"room.toml: {where}: {what}")


class TablesError(DesignError):
    pass


class Tables:
    """The game's own tables as `vorn tables` prints them (TABLES): its classes, and what the
    room's controllers hold. Read, never copied: a file that lacks what the generator needs is
    refused with where and what."""

    def __init__(self, data):
        self._data = data
        self.classes = self._get("/classes", dict)
        for name in self.classes:
            self._get(f"/classes/{name}/fields", dict)
            self._get(f"/classes/{name}/operations", dict)
        self.view_operations = self._list("/room/views/operations", str, self._get("/room/views/count", int))
        self.view_pitch = self._get("/room/views/stripPitch", (int, float))
        self.closeups = self._list("/room/closeUps/operations", str, self._get("/room/closeUps/count", int))
        self.closeup_pitch = self._get("/room/closeUps/stripPitch", (int, float))
        self.closed_x = self._get("/room/closeUps/closedX", (int, float))
        self.item_count = self._get("/room/itemCount", int)
        self.handlers = [h for kind in ("navigation", "pickup", "use") for h in self._list(f"/room/handlers/{kind}", str)]
        self.locks = []
        for i in range(len(self._list("/room/locks", dict))):
            dials = [{key: self._get(f"/room/locks/{i}/dials/{k}/{key}", kind)
                      for key, kind in (("button", str), ("lowest", int), ("highest", int), ("start", int))}
                     for k in range(len(self._list(f"/room/locks/{i}/dials", dict)))]
            self.locks.append({"class": self._get(f"/room/locks/{i}/class", str), "dials": dials,
                               "pictureCount": self._get(f"/room/locks/{i}/pictureCount", int)})
        self.sequences = [{key: self._get(f"/room/sequences/{i}/{key}", kind)
                           for key, kind in (("class", str), ("panelCount", int), ("startsOnTap", bool))}
                          for i in range(len(self._list("/room/sequences", dict)))]
        self.kesi_count = self._get("/room/progressPictures/count", int)
        self.kesi_shown = self._list("/room/progressPictures/shownByProgress", int)
        self.view_numbers = {op: n for n, op in enumerate(self.view_operations, 1)}

    @staticmethod
    def fail(where, what):
        raise TablesError(f"{TABLES}: {where}: {what}; {REMAKE_TABLES}")

    def _get(self, pointer, kind):
        value = self._data
        for key in pointer.strip("/").split("/"):
            if isinstance(value, list) and key.isdigit() and int(key) < len(value):
                value = value[int(key)]
            elif isinstance(value, dict) and key in value:
                value = value[key]
            else:
                self.fail(pointer, "missing")
        kinds = kind if isinstance(kind, tuple) else (kind,)
        if not isinstance(value, kinds) or (isinstance(value, bool) and bool not in kinds):
            names = {dict: "an object", list: "an array", str: "a string", int: "an integer", float: "a number", bool: "true or false"}
            self.fail(pointer, f"expected {' or '.join(names[k] for k in kinds)}, got {json.dumps(value)[:40]}")
        return value

    def _list(self, pointer, kind, count=None):
        items = self._get(pointer, list)
        for i in range(len(items)):
            self._get(f"{pointer}/{i}", kind)
        if count is not None and len(items) != count:
            self.fail(pointer, f"{len(items)} entries for a count of {count}")
        return items

    def operations(self, cls):
        return self.classes.get(cls, {}).get("operations", {})

    def fields(self, cls):
        return self.classes.get(cls, {}).get("fields", {})


def load_tables(path):
    try:
        data = json.loads(path.read_text(encoding="utf-8"))
    except FileNotFoundError:
        raise TablesError(f"{TABLES}: missing; {REMAKE_TABLES}") from None
    except OSError as e:
        raise TablesError(f"{TABLES}: {e.strerror}; {REMAKE_TABLES}") from None
    except json.JSONDecodeError as e:
        raise TablesError(f"{TABLES}: line {e.lineno} column {e.colno}: not JSON ({e.msg}); {REMAKE_TABLES}") from None
    except UnicodeDecodeError as e:
        raise TablesError(f"{TABLES}: byte {e.start}: not UTF-8; {REMAKE_TABLES}") from None
    return Tables(data)


def nearest(name, candidates):
    near = difflib.get_close_matches(str(name), candidates, 3)
    return f" (nearest: {', '.join(near)})" if near else ""


def spoken_list(items):
    items = [str(i) for i in items]
    return ", ".join(items[:-1]) + " and " + items[-1] if len(items) > 1 else "".join(items)


def slug(text, fallback):
    words = re.findall(r"[A-Za-z0-9]+", text)
    return "".join(w[:1].upper() + w[1:] for w in words) or fallback


def child_position(box, within=None):
    """A box given from the top-left corner of its parent (y down) as a local position (y up).
    A view or close-up lies at y = 0 on its strip with its origin low in its area (AREA_PIVOT),
    so the area spans the canvas between header and bar; its children count from that origin."""
    x, y, w, h = box
    if within is None:
        return [x + w / 2 - AREA_W / 2, AREA_H * (1 - AREA_PIVOT[1]) - (y + h / 2)]
    return [x + w / 2 - within[0] / 2, within[1] / 2 - (y + h / 2)]


def num(v):
    return int(v) if float(v).is_integer() else v


def obj(name, parent, components, position=None, active=True):
    o = {"name": name}
    if parent:
        o["parent"] = parent
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = [num(p) for p in position]
    o["components"] = components
    return o


def rect(box):
    return {"class": "Rect", "size": [box[2], box[3]]}


def invisible_button(bindings):
    return [{"class": "Image", "color": [0, 0, 0, 0]},
            {"class": "Button", "onTap": bindings, "pressedColor": PRESSED_COLOUR}]


def text_label(name, parent, box, text, size, colour=LABEL_COLOUR, align="top-left", within=None):
    """A text the player reads, laid over a picture: a label of its own, so that a translation
    can be hung on it (a TextLocalizer beside its Text)."""
    return obj(name, parent, [rect(box), {"class": "Text", "text": text, "fontSize": size, "color": colour, "alignment": align}],
               child_position(box, within))


class Room:
    def __init__(self, design, interface, other_pictures, tables, texts=None):
        self.design = design
        self.texts = texts or {}
        self.untranslated = []  # English texts on labels that texts.toml does not hold, in scene order
        self.tables = tables
        self.interface = interface
        self.other_pictures = other_pictures  # name -> picture of the other manifests
        self.places = {p["id"]: p for p in design.get("place", [])}
        self.things = design.get("things", {})  # a thing's name -> its drawing
        self.views = {}
        self.kesi = {}       # number -> object path
        self.panels = {}     # sequence -> [paths]
        self.locks = {}      # lock -> (dial paths)
        self.pictures = []
        self.links = {}      # view number or close-up name -> [(thing, bindings)]
        self._collect_views()
        # Everything is made once, here: the scene's objects, and on the way the pictures and
        # links that the manifest and the map are written from.
        self.objects = self._make_objects()
        self._localize_labels()
        self._check_classes()

    # ---------------------------------------------------------------- the design

    def _collect_views(self):
        for i, v in enumerate(self.design.get("view", [])):
            self._add_view(v, f"view[{i}]")
        for i, s in enumerate(self.design.get("series", [])):
            items = s.get("views", [])
            for j, v in enumerate(items):
                view = dict(v)
                view.setdefault("place", s.get("place"))
                for key in ("art", "text"):
                    if key in s:
                        view.setdefault(key, s[key])
                view["back"] = s["hub"]
                exits = {}
                if j > 0:
                    exits["left"] = items[j - 1]["n"]
                if j + 1 < len(items):
                    exits["right"] = items[j + 1]["n"]
                view["exits"] = exits
                self._add_view(view, f"series[{i}].views[{j}]")
        for n, (v, where) in list(self.views.items()):
            if "turn" in v:
                self.views[n] = (self._turned(v, where), where)
        missing = [n for n in range(1, len(self.tables.view_operations) + 1) if n not in self.views]
        if missing:
            fail("view", f"no design for views {missing}")
        names = [c.get("name") for c in self.design.get("closeup", [])]
        if names != self.tables.closeups:
            fail("closeup", f"the close-ups must be {', '.join(self.tables.closeups)} in this order; got {', '.join(map(str, names))}")

    def _add_view(self, v, where):
        n = v.get("n")
        if not self.is_view(n):
            fail(where, f"n must be a view number from 1 to {len(self.tables.view_operations)}, got {n!r}")
        if n in self.views:
            fail(where, f"view {n} is designed twice")
        if v.get("place") not in self.places:
            fail(where, f"unknown place {v.get('place')!r}")
        for key in ("title", "shows"):
            if not isinstance(v.get(key), str) or not v[key]:
                fail(where, f"view {n} needs a {key}")
        self.views[n] = (v, where)

    def _turned(self, v, where):
        """The floor or the ceiling seen from another wall: another view's spots and drawings
        in the same square, turned by quarter turns clockwise."""
        turn = v["turn"]
        of, quarters = turn.get("view") if isinstance(turn, dict) else None, turn.get("quarters") if isinstance(turn, dict) else None
        if of not in self.views or "turn" in self.views[of][0] or not isinstance(quarters, int):
            fail(f"{where}.turn", "turn = { view = N, quarters = Q }: view N's floor or ceiling turned Q times (N not turned itself)")
        source = self.views[of][0]
        view = dict(v)
        # A thing drawn as [things] names it turns with the square like any other drawing.
        spots = [dict(s, art=self.things[s["thing"]]) if "art" not in s and s.get("thing") in self.things else s
                 for s in source.get("spots", [])]
        view["spots"] = roomart.turned(spots, quarters)
        view["art"] = roomart.turned(source.get("art", []) if isinstance(source.get("art"), list) else [], quarters)
        return view

    # ---------------------------------------------------------------- bindings

    def is_view(self, n):
        return isinstance(n, int) and not isinstance(n, bool) and 1 <= n <= len(self.tables.view_operations)

    def binding(self, spot, where):
        keys = [k for k in ("go", "op", "ops", "closeup", "sequence", "ending") if k in spot]
        if len(keys) > 1:
            fail(where, f"a spot does one thing; it has {', '.join(keys)}")
        if not keys:
            return []
        k = keys[0]
        value = spot[k]
        if k == "go":
            if not self.is_view(value):
                fail(where, f"go must be a view number, got {value!r}")
            return [f"Room, MovesVorn, {self.tables.view_operations[value - 1]}"]
        if k in ("op", "ops"):
            ops = [value] if k == "op" else value
            for op in ops:
                if op not in self.tables.handlers:
                    fail(where, f"{op!r} is not a room handler{nearest(op, self.tables.handlers)}")
            return [f"Room, MovesVorn, {op}" for op in ops]
        if k == "closeup":
            if value not in self.tables.closeups:
                fail(where, f"unknown close-up {value!r}")
            return [f"Items, MoveAboutItemsVorn, {value}"]
        if k == "sequence":
            taps = [n for n, seq in enumerate(self.tables.sequences, 1) if seq["startsOnTap"]]
            if value not in taps:
                fail(where, f"only sequences {spoken_list(taps)} start from a tap")
            return [f"Sequence{value}, {self.tables.sequences[value - 1]['class']}, Anime1"]
        endings = sorted(int(m.group(1)) for m in map(re.compile(r"GameEnding(\d+)").fullmatch, self.tables.operations("MovesVorn")) if m)
        if value not in endings:
            fail(where, f"ending must be {' or '.join(map(str, endings))}")
        return [f"Room, MovesVorn, GameEnding{value}"]

    def back_binding(self, back, where):
        if isinstance(back, int):
            return self.binding({"go": back}, where)
        return self.binding({"op": back}, where)

    # ---------------------------------------------------------------- the scene

    def spot_objects(self, spots, parent, within, where, taken, place):
        out = []
        for i, s in enumerate(spots):
            w = f"{where}.spots[{i}]"
            bindings = self.binding(s, w)
            if not bindings:
                continue
            box = self.check_box(s.get("box"), w, within or (AREA_W, AREA_H))
            name = slug(s.get("thing", ""), "Spot")
            if name == "Spot":
                name = slug(bindings[-1].split(",")[-1], "Spot")
            base, k = name, 2
            while name in taken:
                name, k = f"{base}{k}", k + 1
            taken.add(name)
            if s.get("go") == place:
                fail(w, f"{s.get('thing')!r} leads to its own view: it would be marked, and do nothing")
            out.append(obj(name, parent, [rect(box)] + invisible_button(bindings), child_position(box, within)))
            if s.get("label"):
                out.append(text_label("Label", f"{parent}/{name}", box, s.get("thing", ""), 30, align="center", within=box[2:]))
            self.links.setdefault(place, []).append((s.get("thing") or name, bindings))
        return out

    def check_box(self, box, where, within=(AREA_W, AREA_H), tap=True):
        if not isinstance(box, list) or len(box) != 4 or not all(isinstance(b, (int, float)) for b in box):
            fail(where, f"box must be [x, y, width, height], got {box!r}")
        if tap and (box[2] < 88 or box[3] < 88):
            fail(where, f"a tap target must be at least 88 × 88; got {box[2]} × {box[3]}")
        if box[0] < 0 or box[1] < 0 or box[0] + box[2] > within[0] or box[1] + box[3] > within[1]:
            fail(where, f"box {box} leaves the {within[0]} × {within[1]} area it lies on")
        return box

    def view_objects(self, n):
        v, where = self.views[n]
        path = f"Canvas/PanelRooms/V{n:03d}"
        objects = [obj(f"V{n:03d}", "Canvas/PanelRooms",
                       [{"class": "Rect", "size": [AREA_W, AREA_H], "pivot": AREA_PIVOT, "clipChildren": True},
                        {"class": "Image", "picture": f"view-{n:03d}"}],
                       [self.tables.view_pitch * (n - 1), 0])]
        objects += self.words(v, path)
        taken = {"Title", "Shows"}
        objects += self.spot_objects(v.get("spots", []), path, None, where, taken, n)
        for i, k in enumerate(v.get("kesi", [])):
            w = f"{where}.kesi[{i}]"
            number = k.get("n")
            if not isinstance(number, int) or not 1 <= number <= self.tables.kesi_count:
                fail(w, f"n must be a picture number from 1 to {self.tables.kesi_count}")
            if number in self.kesi:
                fail(w, f"Kesi{number} is laid twice")
            box = self.check_box(k.get("box"), w, tap=bool(k.get("blocks") or k.get("spots")))
            kpath = f"{path}/Kesi{number}"
            self.kesi[number] = kpath
            taken.add(f"Kesi{number}")
            # A picture that the progress shows starts hidden; every other starts shown and is hidden.
            objects.append(obj(f"Kesi{number}", path,
                               [rect(box), {"class": "Image", "picture": f"kesi-{number}", "tapTarget": bool(k.get("blocks"))}],
                               child_position(box), active=number not in self.tables.kesi_shown))
            objects += self.spot_objects(k.get("spots", []), kpath, (box[2], box[3]), w, set(), n)
            self.pictures.append(self.kesi_picture(number, box, k, v.get("spots", []), w))
        if "panels" in v:
            p = v["panels"]
            seq = p.get("sequence")
            boxes = p.get("boxes", [])
            sequences = self.tables.sequences
            needs = sequences[seq - 1]["panelCount"] if isinstance(seq, int) and 1 <= seq <= len(sequences) else "?"
            if len(boxes) != needs:
                fail(f"{where}.panels", f"sequence {seq} needs {needs} panel boxes, got {len(boxes)}")
            if seq in self.panels:
                fail(f"{where}.panels", f"the panels of sequence {seq} are laid twice")
            self.panels[seq] = []
            for i, box in enumerate(boxes, 1):
                objects.append(obj(f"Panel{i}", path,
                                   [rect(box), {"class": "Image", "picture": f"panel-sequence{seq}", "tapTarget": False}],
                                   child_position(box)))
                self.panels[seq].append(f"{path}/Panel{i}")
            b = boxes[0]
            self.pictures.append({"name": f"panel-sequence{seq}", "size": [b[2], b[3]], "background": "#00000000",
                                  "drawings": [roomart.drawing(roomart.PANEL_DRAWINGS[seq], [0, 0, b[2], b[3]])]})
            if "back" in v or v.get("exits"):
                fail(where, f"view {n} shows sequence {seq} while it runs, and the sequence ends on this view: "
                            "it must offer no way out (no back, no exits)")
        if "lock" in v:
            objects += self.lock_objects(v["lock"], path, f"{where}.lock")
            objects.append(text_label("HowTo", path, [140, 300, 800, 90], "Tap a dial to turn it, then try.", 30,
                                      "#c8c0b0", "center"))
        exits = dict(v.get("exits", {}))
        if "back" in v:
            exits["back"] = v["back"]
        for name in ("Back", "Left", "Right", "Up", "Down"):
            if name.lower() not in exits:
                continue
            box, picture = ARROWS[name]
            target = exits[name.lower()]
            bindings = self.back_binding(target, f"{where}.{name.lower()}")
            objects.append(obj(name, path, [rect(box), {"class": "Image", "picture": picture},
                                            {"class": "Button", "onTap": bindings, "pressedColor": PRESSED_TINT}], child_position(box)))
            self.links.setdefault(n, []).append((name.lower(), bindings))
        self.pictures.append(self.view_picture(n, v))
        return objects

    def lock_objects(self, lock, path, where):
        n = lock.get("n")
        locks = self.tables.locks
        if not isinstance(n, int) or not 1 <= n <= len(locks):
            fail(where, f"n must be a lock from 1 to {len(locks)}, got {n!r}")
        if n in self.locks:
            fail(where, f"lock {n} is shown twice")
        cls, turns = locks[n - 1]["class"], locks[n - 1]["dials"]
        pictures = self.dial_pictures(n)
        dials = lock.get("dials", [])
        if len(dials) != len(turns):
            fail(where, f"lock {n} has {len(turns)} dials; the design gives {len(dials)} boxes")
        out, paths = [], []
        for i, (box, dial) in enumerate(zip(dials, turns)):
            self.check_box(box, f"{where}.dials[{i}]")
            out.append(obj(f"Dial{i + 1}", path,
                           [rect(box), {"class": "Image", "picture": pictures[dial["start"]]},
                            {"class": "Button", "onTap": [f"Lock{n}, {cls}, {dial['button']}"], "pressedColor": PRESSED_TINT}],
                           child_position(box)))
            paths.append(f"{path}/Dial{i + 1}")
        box = self.check_box(lock.get("answer"), f"{where}.answer")
        out.append(obj("Answer", path, [rect(box), {"class": "Image", "picture": "button-try"},
                                        {"class": "Button", "onTap": [f"Lock{n}, {cls}, AnswerButton"], "pressedColor": PRESSED_TINT}],
                       child_position(box)))
        out.append(obj("Label", f"{path}/Answer",
                       [rect(box), {"class": "Text", "text": "Try", "fontSize": 56, "color": "#ffffff"},
                        {"class": "TextLocalizer", "JapaneseText": "ためす", "koreanText": "확인", "ChineseText": "試試"}]))
        self.locks[n] = paths
        return out

    def dial_pictures(self, n):
        """Lock n's pictures indexed by dial value: each dial's faces laid over its run."""
        lock = self.tables.locks[n - 1]
        faces = DIAL_FACES.get(n)
        if faces is None or len(faces) not in (1, len(lock["dials"])):
            raise DesignError(f"genroom.py: DIAL_FACES: lock {n} ({lock['class']}) has {len(lock['dials'])} dials; "
                              f"no faces are drawn for them")
        pictures = [None] * lock["pictureCount"]
        for i, dial in enumerate(lock["dials"]):
            run = faces[i] if len(faces) > 1 else faces[0]
            lowest, highest = dial["lowest"], dial["highest"]
            if len(run) != highest - lowest + 1 or not 0 <= lowest <= dial["start"] <= highest < len(pictures):
                raise DesignError(f"genroom.py: DIAL_FACES: lock {n} dial {i + 1} turns from {lowest} to {highest} "
                                  f"(from {dial['start']}, {TABLES}); {len(run)} faces are drawn for it")
            pictures[lowest:highest + 1] = run
        if None in pictures:
            raise DesignError(f"genroom.py: DIAL_FACES: lock {n}: no dial shows value {pictures.index(None)} of its {len(pictures)} pictures")
        return pictures

    def closeup_objects(self, k, c):
        where = f"closeup[{k}]"
        path = f"Canvas/PanelItems/{c['name']}"
        objects = [obj(c["name"], "Canvas/PanelItems",
                       [{"class": "Rect", "size": [AREA_W, AREA_H], "pivot": AREA_PIVOT, "clipChildren": True},
                        {"class": "Image", "picture": closeup_picture_name(c["name"])}],
                       [-self.tables.closeup_pitch * k, 0])]
        objects += self.words(c, path, CLOSEUP_SHOWS_BOX)
        spots = [dict(s, label=s.get("label", "art" not in s)) for s in c.get("spots", [])]
        objects += self.spot_objects(spots, path, None, where, {"Close", "Title", "Shows"}, c["name"])
        objects.append(obj("Close", path, [rect(CLOSE_BOX), {"class": "Image", "picture": "closeup-close"},
                                           {"class": "Button", "onTap": ["Items, ItemWakuVorn, ITEM_CLOSE"], "pressedColor": PRESSED_TINT}],
                           child_position(CLOSE_BOX)))
        self.pictures.append(self.closeup_picture(c, where))
        return objects

    def controllers(self):
        room = {"class": "MovesVorn", "PanelRooms": "Canvas/PanelRooms", "PanelItems": "Canvas/PanelItems"}
        for k in range(1, self.tables.item_count + 1):
            room[f"Waku{k}"] = f"Canvas/Bar/Slot{k}/Waku{k}"
        missing = [k for k in range(1, self.tables.kesi_count + 1) if k not in self.kesi]
        if missing:
            fail("kesi", f"pictures {missing} are laid on no view")
        pictures = {"class": "ImageDelVorn"}
        for k in range(1, self.tables.kesi_count + 1):
            pictures[f"Kesi{k}"] = self.kesi[k]
        out = [obj("Room", None, [room]), obj("Pictures", None, [pictures])]
        for n, lock in enumerate(self.tables.locks, 1):
            if n not in self.locks:
                fail("lock", f"lock {n} is shown on no view")
            out.append(obj(f"Lock{n}", None, [{"class": lock["class"], "PanelRooms": "Canvas/PanelRooms",
                                               "boxButton": self.locks[n], "boxPicture": self.dial_pictures(n)}]))
        for n, sequence in enumerate(self.tables.sequences, 1):
            if n not in self.panels:
                fail("panels", f"the panels of sequence {n} lie on no view")
            seq = {"class": sequence["class"], "PanelRooms": "Canvas/PanelRooms"}
            for i, p in enumerate(self.panels[n], 1):
                seq[f"PANEL{i}"] = p
            out.append(obj(f"Sequence{n}", None, [seq]))
        return out

    def _make_objects(self):
        strips = [obj("Canvas", None, [{"class": "Canvas"}]),
                  obj("PanelRooms", "Canvas", [{"class": "Rect", "size": [1080, 1920]}])]
        for n in range(1, len(self.tables.view_operations) + 1):
            strips += self.view_objects(n)
        strips.append(obj("PanelItems", "Canvas", [{"class": "Rect", "size": [1080, 1920]}], [self.tables.closed_x, 0]))
        for k, c in enumerate(self.design["closeup"]):
            strips += self.closeup_objects(k, c)
        before, after = self.interface.get("before"), self.interface.get("after")
        if not isinstance(before, list) or not isinstance(after, list):
            raise DesignError("interface.json: /: needs the arrays \"before\" and \"after\"")
        return before + self.controllers() + strips + after

    def _localize_labels(self):
        """Every Text label whose English text texts.toml holds gets a TextLocalizer with its
        translations, unless it has one of its own (the interface's labels)."""
        for o in self.objects:
            classes = [c.get("class") for c in o["components"]]
            if "Text" not in classes or "TextLocalizer" in classes:
                continue
            text = next(c for c in o["components"] if c.get("class") == "Text").get("text", "")
            if not text.strip():
                continue
            if text in self.texts:
                o["components"].append(localizer(self.texts[text]))
            elif text not in self.untranslated:
                self.untranslated.append(text)

    def _check_classes(self):
        """Every component of the scene is of a class the game registers, sets only its fields,
        and binds only operations (without an argument) that the bound class has."""
        for o in self.objects:
            path = f"{o['parent']}/{o['name']}" if o.get("parent") else o["name"]
            for c in o["components"]:
                cls = c.get("class")
                if cls not in self.tables.classes:
                    self.scene_problem(path, f"the game registers no class {cls!r}{nearest(cls, list(self.tables.classes))}")
                fields = self.tables.fields(cls)
                for key, value in c.items():
                    if key in ("class", "enabled"):
                        continue
                    if key not in fields:
                        self.scene_problem(path, f"{cls} has no field {key!r}{nearest(key, list(fields))}")
                    if fields[key] == BINDINGS_TYPE:
                        for binding in value:
                            parts = [p.strip() for p in binding.split(",")]
                            ops = self.tables.operations(parts[1]) if len(parts) == 3 else {}
                            if len(parts) != 3 or ops.get(parts[2]) != "none":
                                self.scene_problem(path, f"{key}: {binding!r} binds no operation of the game{nearest(parts[-1], list(ops))}")

    @staticmethod
    def scene_problem(path, what):
        raise DesignError(f"vornroom1.json: {path}: {what} (the game's classes are in {TABLES})")

    def scene(self):
        lines = ",\n".join(json.dumps(o, ensure_ascii=False) for o in self.objects)
        return '{"scene": "vornroom1", "objects": [\n' + lines + "\n]}\n"

    # ---------------------------------------------------------------- the pictures

    def words(self, v, path, shows_box=SHOWS_BOX):
        """A view's or close-up's title and sentence, as text labels over its picture. The sentence
        of a note meant to be read may lie on the note (`text` = { box, size })."""
        text = v.get("text", {})
        box, size = text.get("box", shows_box), text.get("size", SHOWS_SIZE)
        colour = text.get("colour", SHOWS_COLOUR)
        return [text_label("Title", path, TITLE_BOX, v["title"], TITLE_SIZE),
                text_label("Shows", path, box, v["shows"], size, colour)]

    def spot_drawings(self, spots, where, origin=(0, 0)):
        """Each spot's own drawings, in spot order: its art, else its entry in [things], else its item."""
        out = []
        for i, s in enumerate(spots):
            box = [s["box"][0] + origin[0], s["box"][1] + origin[1], s["box"][2], s["box"][3]]
            if "art" in s:
                out.append(roomart.drawings_of(s["art"], box, f"{where}.spots[{i}]", fail, origin))
            elif s.get("thing") in self.things:
                out.append([roomart.drawing(self.things[s["thing"]], box)])
            elif s.get("icon"):
                icon = s["icon"]
                if icon not in roomart.ITEM_DRAWINGS:
                    fail(f"{where}.spots[{i}]", f"no drawing is known for the item picture {icon!r}")
                out.append([roomart.drawing(roomart.ITEM_DRAWINGS[icon], box)])
            else:
                out.append([])
        return out

    def drawn(self, spots, where, problems, origin=(0, 0)):
        """The drawings of the spots, checked: every acting spot drawn where it lies."""
        own = self.spot_drawings(spots, where, origin)
        roomart.check_drawn(spots, lambda i: own[i], where, problems)
        return [d for ds in own for d in ds]

    def view_picture(self, n, v):
        where = self.views[n][1]
        spots = v.get("spots", [])
        problems = []
        drawings = roomart.drawings_of(v.get("art"), [0, 0, AREA_W, AREA_H], where, fail) + self.drawn(spots, where, problems)
        if not drawings:
            fail(where, f"view {n} shows only words: draw what the player looks at (art)")
        if problems:
            raise DesignError("\n".join(f"room.toml: {p}" for p in problems))
        marks = [s["box"] for s in spots if roomart.acts(s)]
        pic = {"name": f"view-{n:03d}", "size": [AREA_W, AREA_H], "background": self.places[v["place"]]["colour"], "drawings": drawings}
        if marks:
            pic["marks"] = marks
        return pic

    def closeup_picture(self, c, where):
        item_box = [290, 300, 500, 500]
        drawings = []
        if "item" in c:
            if c["item"] not in self.other_pictures:
                fail(where, f"no manifest in content/art describes the picture {c['item']!r}")
            drawings.append(roomart.drawing(roomart.ITEM_DRAWINGS[c["item"]], item_box))
        drawings += roomart.drawings_of(c.get("art"), item_box, where, fail)
        if not drawings:
            fail(where, f"close-up {c['name']} draws neither its item nor its art: a close look shows the thing itself")
        # A spot without a drawing of its own is a button: a plate with its name on it.
        spots = [dict(s, art=s.get("art", "plate")) for s in c.get("spots", [])]
        problems = []
        drawings += self.drawn(spots, where, problems)
        if problems:
            raise DesignError("\n".join(f"room.toml: {p}" for p in problems))
        return {"name": closeup_picture_name(c["name"]), "size": [AREA_W, AREA_H], "background": "#1c2230",
                "drawings": drawings, "marks": [s["box"] for s in spots if roomart.acts(s)]}

    def kesi_picture(self, n, box, k, view_spots, where):
        """A progress picture: its drawings, the marks of its own spots, and, unless it blocks
        taps, the marks of the view's acting spots it lies over (a tap on it reaches them)."""
        drawings = roomart.drawings_of(k.get("art"), [0, 0, box[2], box[3]], where, fail)
        spots = k.get("spots", [])
        problems = []
        drawings += self.drawn(spots, where, problems)
        under = [] if k.get("blocks") else [s for s in view_spots if roomart.acts(s) and roomart.overlaps(s["box"], box)]
        if under and not drawings:
            problems.append(f"{where}: Kesi{n} lies over {under[0].get('thing')!r}, which acts through it, but draws nothing")
        if not drawings:
            problems.append(f"{where}: Kesi{n} draws nothing (art)")
        if problems:
            raise DesignError("\n".join(f"room.toml: {p}" for p in problems))
        marks = [s["box"] for s in spots if roomart.acts(s)] + [roomart.clipped(s["box"], box) for s in under]
        pic = {"name": f"kesi-{n}", "size": [box[2], box[3]], "background": "#00000000", "drawings": drawings}
        if marks:
            pic["marks"] = marks
        return pic

    @staticmethod
    def box_picture(name, w, h, fill, text, size):
        return {"name": name, "size": [w, h], "background": fill,
                "shapes": [{"box": [0, 0, w, h], "border": "#d8c8a0", "text": text, "fontSize": size,
                            "textColor": "#f0e6d0", "align": "center"}]}

    def fixed_pictures(self):
        pics = []
        for name, (box, _) in ARROWS.items():
            glyph = {"Back": "↩", "Left": "◀", "Right": "▶", "Up": "▲", "Down": "▼"}[name]
            pics.append(self.box_picture(ARROWS[name][1], box[2], box[3], "#20283088", glyph, 64))
        pics.append(self.box_picture("closeup-close", CLOSE_BOX[2], CLOSE_BOX[3], "#6a3030", "✕", 64))
        pics.append(self.box_picture("button-try", 300, 140, "#305a3c", "", 40))
        for d in range(10):
            pics.append(self.box_picture(f"dial-digit-{d}", 200, 260, "#1e1e24", str(d), 140))
        for i, sym in enumerate(["○", "△", "□", "☆"]):
            pics.append(self.box_picture(f"dial-symbol-{i}", 150, 200, "#1e1e24", sym, 110))
        # Hours as a clock's hand, rows and columns as a lit bar of five, times of day as the sky.
        face = [20, 50, 160, 160]
        for h in range(12):
            pics.append({"name": f"dial-hour-{h}", "size": [200, 260], "background": "#1e1e24",
                         "drawings": [roomart.drawing("clock-face", face), dict(roomart.drawing("hand-hour", face), rotate=30 * h)]})
        for i in range(1, 6):
            rows = [roomart.drawing("bar-lit" if r == i else "bar-dim", [30, 18 + (r - 1) * 42, 180, 36]) for r in range(1, 6)]
            # A column is a row's bar stood up: the same box turned about its middle.
            columns = [dict(roomart.drawing("bar-lit" if c == i else "bar-dim", [-96 + c * 42, 102, 180, 36]), rotate=90)
                       for c in range(1, 6)]
            pics.append({"name": f"dial-row-{i}", "size": [240, 240], "background": "#1e1e24", "drawings": rows})
            pics.append({"name": f"dial-column-{i}", "size": [240, 240], "background": "#1e1e24", "drawings": columns})
        sky = {"dawn": [("horizon", [0, 0, 240, 240]), ("sun", [70, 120, 100, 100])],
               "noon": [("horizon", [0, 0, 240, 240]), ("sun", [60, 20, 120, 120])],
               "dusk": [("horizon", [0, 0, 240, 240]), ("sun-low", [70, 120, 100, 100])],
               "night": [("moon", [40, 30, 120, 120]), ("star", [160, 40, 40, 40]), ("star", [170, 150, 30, 30]), ("star", [50, 170, 30, 30])]}
        backgrounds = {"dawn": "#6a7aa8", "noon": "#5aa0d8", "dusk": "#a85a48", "night": "#101830"}
        for t, parts in sky.items():
            pics.append({"name": f"dial-time-{t}", "size": [240, 240], "background": backgrounds[t],
                         "drawings": [roomart.drawing(svg, box) for svg, box in parts]})
        return pics

    def art(self):
        pictures = self.fixed_pictures() + self.pictures
        lines = ",\n".join("  " + json.dumps(p, ensure_ascii=False) for p in pictures)
        return '{"pictures": [\n' + lines + "\n]}\n"

    # ---------------------------------------------------------------- what the solver reads

    def solve_design(self):
        """The puzzle chain as `vorn solve` checks it: each step's needs, its done-mark (a flag,
        the view its success shows, or an ending), its dial lock and clue sets, its hints."""
        steps = self.design.get("step", [])
        ids = [s.get("id") for s in steps]
        out, locks = [], {}
        for i, s in enumerate(steps):
            where = f"step[{i}] ({s.get('id')})"
            if ids.count(s.get("id")) > 1:
                fail(where, "the id is used twice")
            for need in s.get("needs", []):
                if need not in ids:
                    fail(where, f"needs unknown step {need!r}{nearest(need, [x for x in ids if x])}")
            done = s.get("done")
            if not isinstance(done, dict) or len(done) != 1:
                fail(where, "done must name one mark: { flag = N }, { view = N } or { ending = N }")
            (kind, value), = done.items()
            if kind == "flag" and not (isinstance(value, int) and 0 <= value < 256):
                fail(where, f"done: flag must be a progress flag from 0 to 255, got {value!r}")
            elif kind == "view" and not self.is_view(value):
                fail(where, f"done: view must be a view number, got {value!r}")
            elif kind == "ending" and value not in (1, 2):
                fail(where, f"done: ending must be 1 or 2, got {value!r}")
            elif kind not in ("flag", "view", "ending"):
                fail(where, f"done: unknown mark {kind!r}; a step is done by a flag, a view or an ending")
            hint = s.get("hint")
            if not isinstance(hint, dict):
                fail(where, f"needs a hint in {spoken_list(LANGUAGES)}")
            for lang in LANGUAGES:
                texts = hint.get(lang)
                if not (isinstance(texts, list) and len(texts) == 2 and all(isinstance(x, str) and x for x in texts)):
                    fail(f"{where}.hint.{lang}", "must be two texts: a nudge, then the answer")
            extra = sorted(set(hint) - set(LANGUAGES))
            if extra:
                fail(f"{where}.hint", f"unknown language {extra[0]!r}; hints are in {spoken_list(LANGUAGES)}")
            row = {"id": s["id"], "needs": s.get("needs", []), "optional": bool(s.get("optional")), "done": done,
                   "hint": {lang: hint[lang] for lang in LANGUAGES}}
            if "lock" in s or "clues" in s:
                lock, clues = s.get("lock"), s.get("clues")
                if not isinstance(lock, int) or not 1 <= lock <= len(self.tables.locks):
                    fail(where, f"lock must be a dial lock from 1 to {len(self.tables.locks)}, got {lock!r}")
                if lock in locks:
                    fail(where, f"lock {lock} is opened by step {locks[lock]!r} already")
                if not (isinstance(clues, list) and clues and all(isinstance(c, list) and c for c in clues)):
                    fail(where, "clues must be a list of clue sets, each a list of the views that together give the answer")
                chain = self.chain_views(s, steps)
                for c in clues:
                    for n in c:
                        if not self.is_view(n):
                            fail(f"{where}.clues", f"{n!r} is not a view")
                        if n not in chain:
                            fail(f"{where}.clues", f"view {n} gives the answer, but lies outside the step's chain "
                                                   "(the views of this step and of the steps it needs): a shortcut")
                locks[lock] = s["id"]
                row["lock"], row["clues"] = lock, clues
            out.append(row)
        missing = [n for n in range(1, len(self.tables.locks) + 1) if n not in locks]
        if missing:
            fail("step", f"no step opens dial lock {spoken_list(missing)} (a step with lock = N and its clues)")
        text = json.dumps({"steps": out}, ensure_ascii=False, indent=1)
        return text + "\n"

    @staticmethod
    def chain_views(step, steps):
        """The views of a step and of every step it needs, however far back."""
        by_id = {s.get("id"): s for s in steps}
        seen, todo, views = set(), [step], set()
        while todo:
            s = todo.pop()
            if s.get("id") in seen:
                continue
            seen.add(s.get("id"))
            views.update(s.get("views", []))
            todo += [by_id[n] for n in s.get("needs", []) if n in by_id]
        return views

    # ---------------------------------------------------------------- the docs

    def room_map(self):
        out = ["# The room's views", "",
               "Made by tools/genroom/genroom.py from content/room/room.toml; do not edit by hand.",
               "Each row: the view, what it shows, and where its controls lead (a view, a close-up, or a",
               "handler whose cases choose the view; see docs/room.md).", ""]
        for pid, place in self.places.items():
            out += [f"## {place['name']}", "", "| view | title | shows | controls |", "|---|---|---|---|"]
            for n in range(1, len(self.tables.view_operations) + 1):
                v, _ = self.views[n]
                if v["place"] != pid:
                    continue
                out.append(f"| {n} | {md(v['title'])} | {md(v['shows'])} | {self.controls(n)} |")
            out.append("")
        out += ["## Close-ups", "", "| close-up | title | shows | controls |", "|---|---|---|---|"]
        for c in self.design["closeup"]:
            out.append(f"| {c['name']} | {md(c['title'])} | {md(c['shows'])} | {self.controls(c['name'])} |")
        return "\n".join(out) + "\n"

    def controls(self, place):
        """The controls of a view or close-up for the map: each thing and what it runs."""
        return md("; ".join(f"{thing} → " + " + ".join(self.short_target(b.split(",")[-1].strip()) for b in bindings)
                            for thing, bindings in self.links.get(place, [])))

    def short_target(self, op):
        n = self.tables.view_numbers.get(op)
        return f"view {n}" if n else op

    def chart(self):
        steps = self.design.get("step", [])
        ids = {s["id"] for s in steps}
        out = ["// Made by tools/genroom/genroom.py from content/room/room.toml; do not edit by hand.",
               "digraph room {", '  rankdir=TB;', '  node [shape=box, style="rounded,filled", fillcolor="#f4efe4", fontname="DejaVu Sans", fontsize=10];']
        for s in steps:
            label = wrap(s["does"])
            if s.get("views"):
                label += "\\n(views " + ", ".join(map(str, s["views"])) + ")"
            attrs = [f'label="{label}"']
            if s.get("optional"):
                attrs.append('style="rounded,dashed"')
            if s["id"].startswith("ending"):
                attrs.append('fillcolor="#d8ecd0"')
            out.append(f'  {s["id"]} [{", ".join(attrs)}];')
        for s in steps:
            for need in s.get("needs", []):
                if need not in ids:
                    fail(f"step {s['id']}", f"needs unknown step {need!r}")
                out.append(f"  {need} -> {s['id']};")
        out.append("}")
        return "\n".join(out) + "\n"


def localizer(translations):
    return {"class": "TextLocalizer", "JapaneseText": translations["ja"], "koreanText": translations["ko"],
            "ChineseText": translations["zh-Hant"]}


TEXTS = "content/room/texts.toml"


def load_texts(path):
    """texts.toml: the room's texts by their English text, each with its ja, ko and zh-Hant;
    the glossary keeps the names of things the same in every text and is checked alike."""
    try:
        with open(path, "rb") as f:
            data = tomllib.load(f)
    except FileNotFoundError:
        return {}
    except tomllib.TOMLDecodeError as e:
        raise DesignError(f"texts.toml: {e}") from None
    texts = {}
    for table in ("glossary", "text"):
        for english, t in data.get(table, {}).items():
            if not isinstance(t, dict) or sorted(t) != sorted(TRANSLATED) or not all(isinstance(t[k], str) and t[k].strip() for k in TRANSLATED):
                raise DesignError(f"texts.toml: {table}: {json.dumps(english, ensure_ascii=False)}: needs a text in each of "
                                  f"{spoken_list(TRANSLATED)}, and no other")
            if table == "text":
                texts[english] = t
    extra = sorted(set(data) - {"glossary", "text"})
    if extra:
        raise DesignError(f"texts.toml: unknown table {extra[0]!r}; the tables are glossary and text")
    return texts


def closeup_picture_name(name):
    return "closeup-" + name.lower().replace("_", "-")


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def md(text):
    return text.replace("|", "\\|")


def wrap(text, width=38):
    words, lines, line = text.replace('"', "'").split(" "), [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > width:
            lines.append(line)
            line = w
        else:
            line = f"{line} {w}" if line else w
    lines.append(line)
    return "\\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description="Makes the room scene from content/room/room.toml.")
    parser.add_argument("--root", default=str(Path(__file__).resolve().parents[2]), help="the project folder")
    parser.add_argument("--check", action="store_true", help="write nothing; exit 1 if a made file differs")
    parser.add_argument("--interface", help="the interface objects (default: content/room/interface.json)")
    args = parser.parse_args()
    root = Path(args.root)
    try:
        with open(root / "content/room/room.toml", "rb") as f:
            design = tomllib.load(f)
    except tomllib.TOMLDecodeError as e:
        print(f"room.toml: {e}", file=sys.stderr)
        return 2
    try:
        interface_file = Path(args.interface) if args.interface else root / "content/room/interface.json"
        interface = json.loads(interface_file.read_text(encoding="utf-8"))
    except (OSError, json.JSONDecodeError) as e:
        print(f"interface.json: {e}", file=sys.stderr)
        return 2
    try:
        tables = load_tables(root / TABLES)
    except TablesError as e:
        print(e, file=sys.stderr)
        return 2
    other_pictures = {}
    for manifest in sorted((root / "content/art").glob("*.json")):
        if manifest.name == "room.json":
            continue
        try:
            for pic in json.loads(manifest.read_text(encoding="utf-8")).get("pictures", []):
                other_pictures[pic.get("name")] = pic
        except (OSError, json.JSONDecodeError, AttributeError) as e:
            print(f"{manifest.name}: {e}", file=sys.stderr)
            return 2
    try:
        room = Room(design, interface, other_pictures, tables, load_texts(root / TEXTS))
        outputs = {"content/scenes/vornroom1.json": room.scene(), "content/art/room.json": room.art(),
                   "docs/room-map.md": room.room_map(), "docs/room-chart.dot": room.chart(),
                   "content/solve/room.json": room.solve_design()}
    except DesignError as e:
        print(e, file=sys.stderr)
        return 2
    if room.untranslated:
        # A label without its translations would show English in every language: refused like
        # a broken design, writing nothing, with the texts that need an entry.
        n = len(room.untranslated)
        print(f"{TEXTS}: {n} {'text' if n == 1 else 'texts'} on the room's labels {'has' if n == 1 else 'have'} no translation; "
              f"give each an entry in [text] with {spoken_list(TRANSLATED)}:", file=sys.stderr)
        for text in room.untranslated:
            print(f"  {json.dumps(text, ensure_ascii=False)}", file=sys.stderr)
        return 2
    stale = []
    for rel, text in outputs.items():
        path = root / rel
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old == text:
            continue
        if args.check:
            stale.append(rel)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
            print(f"wrote {rel}")
    if stale:
        for rel in stale:
            print(f"{rel} is not what content/room/room.toml makes; run `make room` and commit it", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
