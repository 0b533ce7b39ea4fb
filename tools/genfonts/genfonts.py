#!/usr/bin/env python3
"""Makes the web fonts and the advance table from the content's texts.

    genfonts.py --out DIR --latin FONT --cjk COLLECTION SOURCE.json...

Collects every text of the given scene and design files (Text labels and the Japanese,
Korean and Traditional Chinese texts of TextLocalizers) and of the hint table (each step's
nudge and answer by language, which the hint window puts on its label), subsets DejaVu Sans and the
Japanese, Korean and Traditional Chinese faces of Noto Sans CJK (faces 0, 1 and 3) to the
characters each face may draw, and writes into DIR:

    latin.woff2 ja.woff2 ko.woff2 zh-Hant.woff2   the subsets (TTF when WOFF2 cannot be written)
    advances.json                                 per face its units and every character's advance

The subsets keep no hinting and no layout features, so a browser moves its pen by exactly the
advances in the table, as the desktop does (docs/text.md). The same inputs give the same bytes.
"""

import argparse
import io
import json
import logging
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

FORMAT = 1
# The faces, in the order of text::Face, with the collection index of each CJK face.
FACES = [("latin", None), ("ja", 0), ("ko", 1), ("zh-Hant", 3)]
# Each language's two faces (text::facesForLanguage): the first draws what it has, the second the rest.
LANGUAGES = {"en": ("latin", "ja"), "ja": ("ja", "latin"), "ko": ("ko", "latin"), "zh-Hant": ("zh-Hant", "latin")}
LOCALIZED = {"JapaneseText": "ja", "koreanText": "ko", "ChineseText": "zh-Hant"}
# Every face keeps printable ASCII for the texts the program writes itself (panels, file names).
ASCII = set(range(0x20, 0x7F))


def texts_of(node, out):
    """Appends (language, text) for every label text and translation under a JSON node."""
    if isinstance(node, dict):
        cls = node.get("class")
        if cls == "Text" and isinstance(node.get("text"), str):
            out.append(("en", node["text"]))
        elif cls == "TextLocalizer":
            for field, language in LOCALIZED.items():
                if isinstance(node.get(field), str):
                    out.append((language, node[field]))
        hint_texts(node.get("hint"), out)
        for value in node.values():
            texts_of(value, out)
    elif isinstance(node, list):
        for value in node:
            texts_of(value, out)


def hint_texts(hint, out):
    """A hint table step's texts: {language: [nudge, answer]}."""
    if not isinstance(hint, dict):
        return
    for language, texts in hint.items():
        if language in LANGUAGES and isinstance(texts, list):
            out.extend((language, t) for t in texts if isinstance(t, str))


def characters_by_language(sources):
    """The code points each language may show: its own texts and the English ones, which show
    wherever a label has no translation."""
    texts = []
    for source in sources:
        with open(source, encoding="utf-8") as f:
            texts_of(json.load(f), texts)
    english = set()
    for language, text in texts:
        if language == "en":
            english |= {ord(c) for c in text}
    chars = {language: set(english) | ASCII for language in LANGUAGES}
    for language, text in texts:
        chars[language] |= {ord(c) for c in text}
    # Control characters are never drawn; tabs are drawn as spaces.
    return {language: {c for c in cs if c >= 0x20} for language, cs in chars.items()}


def open_face(args, name, index):
    if index is None:
        return TTFont(args.latin, recalcTimestamp=False, lazy=False)
    return TTFont(args.cjk, fontNumber=index, recalcTimestamp=False, lazy=False)


def subset_face(font, code_points):
    options = subset.Options()
    options.layout_features = []  # no kerning, ligatures or contextual forms: the advances are all
    options.hinting = False
    options.notdef_outline = True  # a character no face has shows the box, as on the desktop
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.recalc_timestamp = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(code_points))
    subsetter.subset(font)
    return font


def units_of(font):
    """What FreeType reads as the face's units: hhea, or OS/2 when hhea says nothing."""
    hhea, os2 = font["hhea"], font["OS/2"]
    ascender, descender, gap = hhea.ascent, hhea.descent, hhea.lineGap
    if ascender == 0 and descender == 0:
        ascender, descender, gap = os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap
    hmtx = font["hmtx"]
    return {
        "unitsPerEm": font["head"].unitsPerEm,
        "ascender": ascender,
        "descender": descender,
        "lineHeight": ascender - descender + gap,
        "missingAdvance": hmtx[font.getGlyphOrder()[0]][0],
    }


def write_font(font, path_stem):
    """WOFF2 when brotli is there, else TTF; returns the file's name."""
    font.flavor = "woff2"
    try:
        data = io.BytesIO()
        font.save(data)
        suffix = ".woff2"
    except ImportError:
        font.flavor = None
        data = io.BytesIO()
        font.save(data)
        suffix = ".ttf"
    path = path_stem.with_suffix(suffix)
    path.write_bytes(data.getvalue())
    return path.name


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--latin", required=True)
    parser.add_argument("--cjk", required=True)
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops (FFTM) are no news

    chars = characters_by_language(args.sources)
    args.out.mkdir(parents=True, exist_ok=True)
    table = {"format": FORMAT, "faces": {}}
    for name, index in FACES:
        font = open_face(args, name, index)
        covered = set(font.getBestCmap())
        wanted = set().union(*(chars[language] for language, faces in LANGUAGES.items() if name in faces))
        font = subset_face(font, wanted & covered)
        cmap, hmtx = font.getBestCmap(), font["hmtx"]
        entry = units_of(font)
        entry["font"] = write_font(font, args.out / name)
        entry["advances"] = [[c, hmtx[cmap[c]][0]] for c in sorted(cmap)]
        table["faces"][name] = entry
    with open(args.out / "advances.json", "w", encoding="utf-8") as f:
        json.dump(table, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
