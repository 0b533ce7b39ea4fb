"""The room's pictures: drawings from the art library (content/art/svg) composed per view,
close-up, progress picture and panel, with the golden marks of the things that act when
tapped, and the checks that keep pictures and taps honest to each other. Pictures hold no
words: what a player reads is a text label in the scene (genroom's `text_label`)."""

# The floor and the ceiling are drawn in this square of the picture area, so that the view
# from each wall is the same square turned (`turn` in the design).
SQUARE = [40, 160, 1000, 1000]

# The drawing of each item, by the name of its icon: where it lies and on its close-up.
ITEM_DRAWINGS = {
    "icon-item1-first": "cog", "icon-item1": "crank", "icon-item2-first": "bulb", "icon-item2": "flower",
    "icon-item3": "valve-key", "icon-item4": "screwdriver", "icon-item5-first": "flask-empty",
    "icon-item5": "flask-full", "icon-item6": "oil-can", "icon-item7-first": "candle", "icon-item7": "candle-lit",
    "icon-item8-first": "key-bow", "icon-item8": "key", "icon-item9": "watering-can",
    "icon-item10-first": "casket", "icon-item10": "casket-open",
}

# What the panels of each sequence look like while they stand: the curtain's strips, the dry
# patches of the basin, the bolts, the lantern's shutters.
PANEL_DRAWINGS = {1: "curtain", 2: "dry-patch", 3: "bolt", 4: "shutter"}

ACTIONS = ("go", "op", "ops", "closeup", "sequence", "ending")


def acts(spot):
    return any(k in spot for k in ACTIONS)


def drawing(svg, box, source=None):
    d = {"svg": svg, "box": [num(b) for b in box]}
    for key in ("rotate", "color", "opacity"):
        if source and key in source:
            d[key] = source[key]
    return d


def drawings_of(art, box, where, fail, origin=(0, 0)):
    """A design's `art`: a drawing's name, drawn in `box`; or a list of drawings, each a name
    (in `box`) or { svg, box, rotate, color, opacity } with its own box from `origin`."""
    if art is None:
        return []
    items = art if isinstance(art, list) else [art]
    out = []
    for i, item in enumerate(items):
        if isinstance(item, str):
            out.append(drawing(item, box))
        elif isinstance(item, dict) and isinstance(item.get("svg"), str) and isinstance(item.get("box"), list) and len(item["box"]) == 4:
            x, y, w, h = item["box"]
            out.append(drawing(item["svg"], [x + origin[0], y + origin[1], w, h], item))
        else:
            fail(f"{where}.art[{i}]", "a drawing is a name from content/art/svg or { svg = NAME, box = [x, y, width, height] }")
    return out


def turned_box(box, quarters):
    """A box in the floor's square turned clockwise by quarter turns about the square's middle."""
    sx, sy, size, _ = SQUARE
    x, y, w, h = box[0] - sx, box[1] - sy, box[2], box[3]
    for _ in range(quarters % 4):
        x, y, w, h = size - y - h, x, h, w
    return [x + sx, y + sy, w, h]


def turned(things, quarters):
    """A design's spots or drawings turned with the floor's square."""
    out = []
    for item in things:
        item = dict(item)
        if "box" in item:
            item["box"] = turned_box(item["box"], quarters)
        if isinstance(item.get("art"), list):
            item["art"] = turned(item["art"], quarters)
        elif isinstance(item.get("art"), str):
            item["art"] = [{"svg": item["art"], "box": item["box"], "rotate": 90 * quarters}]
        if "svg" in item:
            item["rotate"] = item.get("rotate", 0) + 90 * quarters
        out.append(item)
    return out


def inside(point, box):
    return box[0] <= point[0] <= box[0] + box[2] and box[1] <= point[1] <= box[1] + box[3]


def centre(box):
    return (box[0] + box[2] / 2, box[1] + box[3] / 2)


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def clipped(box, within):
    """The part of `box` inside `within`, from `within`'s corner."""
    x0, y0 = max(box[0], within[0]), max(box[1], within[1])
    x1, y1 = min(box[0] + box[2], within[0] + within[2]), min(box[1] + box[3], within[1] + within[3])
    return [num(x0 - within[0]), num(y0 - within[1]), num(x1 - x0), num(y1 - y0)]


def check_drawn(spots, drawn, where, problems):
    """Every spot that acts is a named thing drawn for itself (its art, its item or its entry in
    [things]) where it lies: lying on some larger drawing is not enough, since a player sees no
    cord in a curtain that is not drawn. `drawn(i)` gives spot i's own drawings."""
    for i, s in enumerate(spots):
        if not acts(s):
            continue
        w = f"{where}.spots[{i}]"
        if not s.get("thing"):
            problems.append(f"{w}: a spot that acts needs its thing's name")
        elif not any(inside(centre(s["box"]), d["box"]) for d in drawn(i)):
            problems.append(f"{w}: {s['thing']!r} acts when tapped, but is not drawn where it lies (art)")


def num(v):
    return int(v) if float(v).is_integer() else v
