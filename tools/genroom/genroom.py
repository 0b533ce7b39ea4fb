#!/usr/bin/env python3
"""Makes the room scene from the room's design.

    genroom.py [--root DIR] [--check]

Reads content/room/room.toml (the design) and content/room/interface.json (the item bar,
windows and survivors), and writes content/scenes/vornroom1.json, content/art/room.json,
docs/room-map.md and docs/room-chart.dot. The same design always gives the same bytes.
With --check nothing is written; the exit status is 1 if any committed file differs from
what the design makes, so CI catches a scene edited by hand or a design not regenerated.
Problems in the design are reported as `room.toml: WHERE: what` and exit with status 2.
"""

import argparse
import json
import re
import sys
import tomllib
from pathlib import Path

VIEWS = 210
PITCH = 2500
# The picture area of a view or close-up, and where its centre lies on the canvas: the
# header takes the top 200 units of the 1920, the item bar the bottom 400.
AREA_W, AREA_H = 1080, 1320
AREA_PIVOT = [0.5, 560 / 1320]

CLOSEUPS = [f"ITEM{i}_{j}" for i in range(1, 11) for j in range(1, {8: 5, 9: 5, 10: 13}.get(i, 4))]

ARROWS = {  # name: (box, picture)
    "Back": ([440, 1190, 200, 120], "arrow-back"),
    "Left": ([0, 560, 120, 200], "arrow-left"),
    "Right": ([960, 560, 120, 200], "arrow-right"),
    "Up": ([900, 1190, 160, 120], "arrow-up"),
    "Down": ([20, 1190, 160, 120], "arrow-down"),
}
CLOSE_BOX = [900, 20, 160, 120]

# The dial locks: class, dial operations, pictures indexed by dial value.
DIGITS = [f"dial-digit-{d}" for d in range(10)]
LOCKS = {
    1: ("Vornbox1Answer", [f"PushBotton{i}" for i in range(1, 4)], DIGITS),
    2: ("Vornbox2Answer", [f"PushBotton{i}" for i in range(1, 7)], [f"dial-symbol-{i}" for i in range(4)]),
    3: ("Vornbox3Answer", [f"PushBotton{i}" for i in range(1, 5)], [f"dial-hour-{i}" for i in range(12)]),
    4: ("Vornbox4Answer", [f"PushBotton{i}" for i in range(1, 5)], DIGITS),
    5: ("Vornbox5Answer", ["PushBottonTATE", "PushBottonYOKO", "PushBottonJIKAN"],
        [f"dial-row-{i}" for i in range(1, 6)] + [f"dial-column-{i}" for i in range(1, 6)] +
        ["dial-time-dawn", "dial-time-noon", "dial-time-dusk", "dial-time-night"]),
}
LOCK_START = {1: [0, 0, 0], 2: [0] * 6, 3: [0] * 4, 4: [0] * 4, 5: [0, 5, 10]}
SEQUENCE_PANELS = {1: 9, 2: 5, 3: 8, 4: 4}
KESI = 15

# What lies at a pickup spot: the icon of the form the item is taken in.
PICKUP_ICONS = {
    "Item1get1vorn": "icon-item1-first", "Item1get2vorn": "icon-item1", "Item2get1vorn": "icon-item2-first",
    "Item3get1vorn": "icon-item3", "Item4get1vorn": "icon-item4", "Item5get1vorn": "icon-item5-first",
    "Item6get1vorn": "icon-item6", "Item7get1vorn": "icon-item7", "Item7get2vorn": "icon-item7-first",
    "Item8get1vorn": "icon-item8-first", "Item8get2vorn": "icon-item8-first", "Item9get1vorn": "icon-item9",
    "Item9get2vorn": "icon-item9", "Item10get1vorn": "icon-item10-first",
}

HANDLER = re.compile(r"^(LRbox1vorn|Idou(0[1-9]|[12][0-9]|3[01])vorn|Item([1-9]|10)(get|use)[1-9]vorn)$")


class DesignError(Exception):
    pass


def fail(where, what):
    raise DesignError(f"room.toml: {where}: {what}")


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
    return [{"class": "Image", "color": [0, 0, 0, 0]}, {"class": "Button", "onTap": bindings}]


class Room:
    def __init__(self, design, interface, other_pictures):
        self.design = design
        self.interface = interface
        self.other_pictures = other_pictures  # name -> picture of the other manifests
        self.places = {p["id"]: p for p in design.get("place", [])}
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

    # ---------------------------------------------------------------- the design

    def _collect_views(self):
        for i, v in enumerate(self.design.get("view", [])):
            self._add_view(v, f"view[{i}]")
        for i, s in enumerate(self.design.get("series", [])):
            items = s.get("views", [])
            for j, v in enumerate(items):
                view = dict(v)
                view.setdefault("place", s.get("place"))
                view["back"] = s["hub"]
                exits = {}
                if j > 0:
                    exits["left"] = items[j - 1]["n"]
                if j + 1 < len(items):
                    exits["right"] = items[j + 1]["n"]
                view["exits"] = exits
                self._add_view(view, f"series[{i}].views[{j}]")
        missing = [n for n in range(1, VIEWS + 1) if n not in self.views]
        if missing:
            fail("view", f"no design for views {missing}")
        names = [c.get("name") for c in self.design.get("closeup", [])]
        if names != CLOSEUPS:
            fail("closeup", f"the close-ups must be {', '.join(CLOSEUPS)} in this order; got {', '.join(map(str, names))}")

    def _add_view(self, v, where):
        n = v.get("n")
        if not isinstance(n, int) or not 1 <= n <= VIEWS:
            fail(where, f"n must be a view number from 1 to {VIEWS}, got {n!r}")
        if n in self.views:
            fail(where, f"view {n} is designed twice")
        if v.get("place") not in self.places:
            fail(where, f"unknown place {v.get('place')!r}")
        for key in ("title", "shows"):
            if not isinstance(v.get(key), str) or not v[key]:
                fail(where, f"view {n} needs a {key}")
        self.views[n] = (v, where)

    # ---------------------------------------------------------------- bindings

    def binding(self, spot, where):
        keys = [k for k in ("go", "op", "ops", "closeup", "sequence", "ending") if k in spot]
        if len(keys) > 1:
            fail(where, f"a spot does one thing; it has {', '.join(keys)}")
        if not keys:
            return []
        k = keys[0]
        value = spot[k]
        if k == "go":
            if not isinstance(value, int) or not 1 <= value <= VIEWS:
                fail(where, f"go must be a view number, got {value!r}")
            return [f"Room, MovesVorn, STAGE{value:03d}"]
        if k in ("op", "ops"):
            ops = [value] if k == "op" else value
            for op in ops:
                if not HANDLER.match(str(op)):
                    fail(where, f"{op!r} is not a room handler (LRbox1vorn, Idou01vorn…Idou31vorn, Item<k>get<m>vorn, Item<k>use<m>vorn)")
            return [f"Room, MovesVorn, {op}" for op in ops]
        if k == "closeup":
            if value not in CLOSEUPS:
                fail(where, f"unknown close-up {value!r}")
            return [f"Items, MoveAboutItemsVorn, {value}"]
        if k == "sequence":
            if value not in (1, 3, 4):
                fail(where, "only sequences 1, 3 and 4 start from a tap")
            return [f"Sequence{value}, VornAmime{value}, Anime1"]
        if value not in (1, 2):
            fail(where, "ending must be 1 or 2")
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
            out.append(obj(name, parent, [rect(box)] + invisible_button(bindings), child_position(box, within)))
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
                       [PITCH * (n - 1), 0])]
        taken = set()
        objects += self.spot_objects(v.get("spots", []), path, None, where, taken, n)
        for i, k in enumerate(v.get("kesi", [])):
            w = f"{where}.kesi[{i}]"
            number = k.get("n")
            if not isinstance(number, int) or not 1 <= number <= KESI:
                fail(w, f"n must be a picture number from 1 to {KESI}")
            if number in self.kesi:
                fail(w, f"Kesi{number} is laid twice")
            box = self.check_box(k.get("box"), w, tap=bool(k.get("blocks") or k.get("spots")))
            kpath = f"{path}/Kesi{number}"
            self.kesi[number] = kpath
            taken.add(f"Kesi{number}")
            # Kesi6 is the one the progress shows; every other starts shown and is hidden.
            objects.append(obj(f"Kesi{number}", path,
                               [rect(box), {"class": "Image", "picture": f"kesi-{number}", "tapTarget": bool(k.get("blocks"))}],
                               child_position(box), active=number != 6))
            objects += self.spot_objects(k.get("spots", []), kpath, (box[2], box[3]), w, set(), n)
            self.pictures.append(self.kesi_picture(number, box, k.get("thing", ""), bool(k.get("spots"))))
        if "panels" in v:
            p = v["panels"]
            seq = p.get("sequence")
            boxes = p.get("boxes", [])
            if seq not in SEQUENCE_PANELS or len(boxes) != SEQUENCE_PANELS[seq]:
                fail(f"{where}.panels", f"sequence {seq} needs {SEQUENCE_PANELS.get(seq, '?')} panel boxes, got {len(boxes)}")
            if seq in self.panels:
                fail(f"{where}.panels", f"the panels of sequence {seq} are laid twice")
            self.panels[seq] = []
            for i, box in enumerate(boxes, 1):
                objects.append(obj(f"Panel{i}", path,
                                   [rect(box), {"class": "Image", "picture": f"panel-sequence{seq}", "tapTarget": False}],
                                   child_position(box)))
                self.panels[seq].append(f"{path}/Panel{i}")
            b = boxes[0]
            self.pictures.append(self.box_picture(f"panel-sequence{seq}", b[2], b[3], "#6a5a40", p.get("thing", ""), 30))
        if "lock" in v:
            objects += self.lock_objects(v["lock"], path, f"{where}.lock")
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
                                            {"class": "Button", "onTap": bindings}], child_position(box)))
            self.links.setdefault(n, []).append((name.lower(), bindings))
        self.pictures.append(self.view_picture(n, v))
        return objects

    def lock_objects(self, lock, path, where):
        n = lock.get("n")
        if n not in LOCKS:
            fail(where, f"n must be a lock from 1 to 5, got {n!r}")
        if n in self.locks:
            fail(where, f"lock {n} is shown twice")
        cls, ops, pictures = LOCKS[n]
        dials = lock.get("dials", [])
        if len(dials) != len(ops):
            fail(where, f"lock {n} has {len(ops)} dials; the design gives {len(dials)} boxes")
        out, paths = [], []
        for i, (box, op) in enumerate(zip(dials, ops)):
            self.check_box(box, f"{where}.dials[{i}]")
            out.append(obj(f"Dial{i + 1}", path,
                           [rect(box), {"class": "Image", "picture": pictures[LOCK_START[n][i]]},
                            {"class": "Button", "onTap": [f"Lock{n}, {cls}, {op}"]}], child_position(box)))
            paths.append(f"{path}/Dial{i + 1}")
        box = self.check_box(lock.get("answer"), f"{where}.answer")
        out.append(obj("Answer", path, [rect(box), {"class": "Image", "picture": "button-try"},
                                        {"class": "Button", "onTap": [f"Lock{n}, {cls}, AnswerButton"]}],
                       child_position(box)))
        out.append(obj("Label", f"{path}/Answer",
                       [rect(box), {"class": "Text", "text": "Try", "fontSize": 56, "color": "#ffffff"},
                        {"class": "TextLocalizer", "JapaneseText": "ためす", "koreanText": "확인", "ChineseText": "試試"}]))
        self.locks[n] = paths
        return out

    def closeup_objects(self, k, c):
        where = f"closeup[{k}]"
        path = f"Canvas/PanelItems/{c['name']}"
        objects = [obj(c["name"], "Canvas/PanelItems",
                       [{"class": "Rect", "size": [AREA_W, AREA_H], "pivot": AREA_PIVOT, "clipChildren": True},
                        {"class": "Image", "picture": closeup_picture_name(c["name"])}],
                       [-PITCH * k, 0])]
        objects += self.spot_objects(c.get("spots", []), path, None, where, {"Close"}, c["name"])
        objects.append(obj("Close", path, [rect(CLOSE_BOX), {"class": "Image", "picture": "closeup-close"},
                                           {"class": "Button", "onTap": ["Items, ItemWakuVorn, ITEM_CLOSE"]}],
                           child_position(CLOSE_BOX)))
        self.pictures.append(self.closeup_picture(c))
        return objects

    def controllers(self):
        room = {"class": "MovesVorn", "PanelRooms": "Canvas/PanelRooms", "PanelItems": "Canvas/PanelItems"}
        for k in range(1, 11):
            room[f"Waku{k}"] = f"Canvas/Bar/Slot{k}/Waku{k}"
        missing = [k for k in range(1, KESI + 1) if k not in self.kesi]
        if missing:
            fail("kesi", f"pictures {missing} are laid on no view")
        pictures = {"class": "ImageDelVorn"}
        for k in range(1, KESI + 1):
            pictures[f"Kesi{k}"] = self.kesi[k]
        out = [obj("Room", None, [room]), obj("Pictures", None, [pictures])]
        for n in range(1, 6):
            if n not in self.locks:
                fail("lock", f"lock {n} is shown on no view")
            cls, _, pics = LOCKS[n]
            out.append(obj(f"Lock{n}", None, [{"class": cls, "PanelRooms": "Canvas/PanelRooms",
                                               "boxButton": self.locks[n], "boxPicture": pics}]))
        for n in range(1, 5):
            if n not in self.panels:
                fail("panels", f"the panels of sequence {n} lie on no view")
            seq = {"class": f"VornAmime{n}", "PanelRooms": "Canvas/PanelRooms"}
            for i, p in enumerate(self.panels[n], 1):
                seq[f"PANEL{i}"] = p
            out.append(obj(f"Sequence{n}", None, [seq]))
        return out

    def _make_objects(self):
        strips = [obj("Canvas", None, [{"class": "Canvas"}]),
                  obj("PanelRooms", "Canvas", [{"class": "Rect", "size": [1080, 1920]}])]
        for n in range(1, VIEWS + 1):
            strips += self.view_objects(n)
        strips.append(obj("PanelItems", "Canvas", [{"class": "Rect", "size": [1080, 1920]}], [-PITCH, 0]))
        for k, c in enumerate(self.design["closeup"]):
            strips += self.closeup_objects(k, c)
        before, after = self.interface.get("before"), self.interface.get("after")
        if not isinstance(before, list) or not isinstance(after, list):
            raise DesignError("interface.json: /: needs the arrays \"before\" and \"after\"")
        return before + self.controllers() + strips + after

    def scene(self):
        lines = ",\n".join(json.dumps(o, ensure_ascii=False) for o in self.objects)
        return '{"scene": "vornroom1", "objects": [\n' + lines + "\n]}\n"

    # ---------------------------------------------------------------- the pictures

    def view_picture(self, n, v):
        colour = self.places[v["place"]]["colour"]
        shapes = [{"box": [40, 16, 820, 80], "text": v["title"], "fontSize": 52, "textColor": "#f0e6d0", "align": "left"},
                  {"box": [860, 30, 180, 40], "text": f"view {n}", "fontSize": 26, "textColor": "#a09888", "align": "right"},
                  {"box": [40, 100, 1000, 130], "text": v["shows"], "fontSize": 30, "textColor": "#d8d0c0", "align": "top-left"}]
        spots = v.get("spots", [])
        for s in spots:
            icon = PICKUP_ICONS.get(s.get("op", ""))
            if icon:
                shapes += self.art_in(icon, s["box"], f"view {n}")
            if s.get("thing"):
                shapes.append(thing_shape(s, spots, plain=bool(icon)))
        if "lock" in v:
            shapes.append({"box": [140, 300, 800, 90], "text": "Tap a dial to turn it, then try.", "fontSize": 30,
                           "textColor": "#c8c0b0", "align": "center"})
        return {"name": f"view-{n:03d}", "size": [AREA_W, AREA_H], "background": colour, "shapes": shapes}

    def closeup_picture(self, c):
        shapes = [{"box": [40, 16, 840, 80], "text": c["title"], "fontSize": 52, "textColor": "#f0e6d0", "align": "left"},
                  {"box": [40, 100, 840, 130], "text": c["shows"], "fontSize": 30, "textColor": "#d8d0c0", "align": "top-left"}]
        item_box = [290, 300, 500, 500]
        if "item" in c:
            shapes += self.art_in(c["item"], item_box, c["name"])
        elif not any(overlaps(s["box"], item_box) for s in c.get("spots", [])):
            shapes.append({"box": item_box, "fill": "#3c4656", "border": "#c8b070", "text": c["title"], "fontSize": 48,
                           "textColor": "#f0e6d0", "align": "center"})
        for s in c.get("spots", []):
            shapes.append(thing_shape(s, c.get("spots", [])))
        return {"name": closeup_picture_name(c["name"]), "size": [AREA_W, AREA_H], "background": "#1c2230", "shapes": shapes}

    def art_in(self, name, box, where):
        """Another manifest's picture drawn into a box of this one: its background and shapes,
        scaled to fit and centred."""
        pic = self.other_pictures.get(name)
        if pic is None:
            fail(where, f"no manifest in content/art describes the picture {name!r}")
        (pw, ph), (x, y, w, h) = pic["size"], box
        k = min(w / pw, h / ph)
        ox, oy = x + (w - pw * k) / 2, y + (h - ph * k) / 2
        out = [{"box": [num(round(ox)), num(round(oy)), num(round(pw * k)), num(round(ph * k))], "fill": pic.get("background", "#808080")}]
        for shape in pic.get("shapes", []):
            sx, sy, sw, sh = shape["box"]
            scaled = dict(shape)
            scaled["box"] = [num(round(ox + sx * k)), num(round(oy + sy * k)), max(1, num(round(sw * k))), max(1, num(round(sh * k)))]
            if "fontSize" in shape:
                scaled["fontSize"] = max(8, int(round(shape["fontSize"] * k)))
            out.append(scaled)
        return out

    def kesi_picture(self, n, box, thing, has_spots):
        return self.box_picture(f"kesi-{n}", box[2], box[3], "#5a4a3a" if not has_spots else "#4a5a6a", thing, 30)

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
        for h in range(12):
            pics.append(self.box_picture(f"dial-hour-{h}", 200, 260, "#1e1e24", f"{h or 12}:00", 56))
        for i in range(1, 6):
            pics.append(self.box_picture(f"dial-row-{i}", 240, 240, "#1e1e24", f"row\n{i}", 64))
            pics.append(self.box_picture(f"dial-column-{i}", 240, 240, "#1e1e24", f"column\n{i}", 56))
        for t in ("dawn", "noon", "dusk", "night"):
            pics.append(self.box_picture(f"dial-time-{t}", 240, 240, "#1e1e24", t, 60))
        return pics

    def art(self):
        pictures = self.fixed_pictures() + self.pictures
        lines = ",\n".join("  " + json.dumps(p, ensure_ascii=False) for p in pictures)
        return '{"pictures": [\n' + lines + "\n]}\n"

    # ---------------------------------------------------------------- the docs

    def room_map(self):
        out = ["# The room's views", "",
               "Made by tools/genroom/genroom.py from content/room/room.toml; do not edit by hand.",
               "Each row: the view, what it shows, and where its controls lead (a view, a close-up, or a",
               "handler whose cases choose the view; see docs/room.md).", ""]
        for pid, place in self.places.items():
            out += [f"## {place['name']}", "", "| view | title | shows | controls |", "|---|---|---|---|"]
            for n in range(1, VIEWS + 1):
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
        return md("; ".join(f"{thing} → " + " + ".join(short_target(b.split(",")[-1].strip()) for b in bindings)
                            for thing, bindings in self.links.get(place, [])))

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


def closeup_picture_name(name):
    return "closeup-" + name.lower().replace("_", "-")


def thing_shape(s, spots, plain=False):
    """A thing drawn on its view: tappable things have a golden edge; a thing that holds others
    carries its name at the top so theirs stay readable. `plain`: only the edge, over art."""
    tappable = any(k in s for k in ("go", "op", "ops", "closeup", "sequence", "ending"))
    holds = any(o is not s and o.get("thing") and overlaps(o["box"], s["box"]) and o["box"][2] * o["box"][3] < s["box"][2] * s["box"][3]
                for o in spots)
    if plain:
        return {"box": s["box"], "border": "#e0c070" if tappable else "#8a8478"}
    return {"box": s["box"], "fill": "#ffffff1c", "border": "#e0c070" if tappable else "#8a8478", "text": s["thing"],
            "fontSize": 34 if len(s["thing"]) < 24 else 28, "textColor": "#f4ecd8", "align": "top" if holds else "center"}


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def short_target(op):
    m = re.match(r"STAGE(\d{3})$", op)
    return f"view {int(m.group(1))}" if m else op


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
        room = Room(design, interface, other_pictures)
        outputs = {"content/scenes/vornroom1.json": room.scene(), "content/art/room.json": room.art(),
                   "docs/room-map.md": room.room_map(), "docs/room-chart.dot": room.chart()}
    except DesignError as e:
        print(e, file=sys.stderr)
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
            path.write_text(text, encoding="utf-8")
            print(f"wrote {rel}")
    if stale:
        for rel in stale:
            print(f"{rel} is not what content/room/room.toml makes; run `make room` and commit it", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
