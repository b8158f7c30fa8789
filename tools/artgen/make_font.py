#!/usr/bin/python3
"""Builds the ZTKMorvane typeface from Comic Neue Regular (Debian package
fonts-comic-neue, SIL Open Font License 1.1, no reserved font name).

Changes to the source: the cubic CFF outlines become quadratic TrueType
outlines (GDI and DirectWrite custom collections want glyf fonts), the
layout tables are dropped (a tape label needs neither kerning nor
ligatures), and the naming says ZTKMorvane while keeping the copyright and
licence records. Run with Debian's python3 (python3-fonttools).
"""
import sys

from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

SOURCE = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"
FAMILY = "ZTKMorvane"
POSTSCRIPT = "ZTKMorvane-Regular"
MAX_ERROR = 1.0  # font units of 1000 per em
FIXED_TIME = 0x7C259DC0  # 2024-01-01 in seconds since 1904: reproducible output


def to_truetype(font):
    glyph_set = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = font.getGlyphOrder()
    glyf.glyphs = {}
    for name in font.getGlyphOrder():
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, MAX_ERROR, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    del font["CFF "]
    for tag in ("VORG", "GSUB", "GPOS", "GDEF"):
        if tag in font:
            del font[tag]
    font["glyf"] = glyf
    font["loca"] = newTable("loca")
    maxp = font["maxp"]
    maxp.tableVersion = 0x00010000
    for field in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                  "maxInstructionDefs", "maxStackElements", "maxSizeOfInstructions",
                  "maxComponentElements"):
        setattr(maxp, field, 0)
    maxp.maxZones = 1
    maxp.maxComponentDepth = 0
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = font.getGlyphOrder()
    font["head"].glyphDataFormat = 0
    font.sfntVersion = "\x00\x01\x00\x00"


def rename(font):
    name = font["name"]
    copyright_text = name.getDebugName(0)
    licence = name.getDebugName(13)
    licence_url = name.getDebugName(14)
    name.names = []
    records = {
        0: copyright_text + ". Modified for the ZTK Morvane plug-in (TrueType outlines, renamed).",
        1: FAMILY,
        2: "Regular",
        3: "1.000;ZTK;" + POSTSCRIPT,
        4: FAMILY,
        5: "Version 1.000; derived from Comic Neue 2.003",
        6: POSTSCRIPT,
        13: licence,
        14: licence_url,
    }
    for name_id, text in records.items():
        name.setName(text, name_id, 3, 1, 0x409)
        name.setName(text, name_id, 1, 0, 0)
    head = font["head"]
    head.created = FIXED_TIME
    head.modified = FIXED_TIME
    head.fontRevision = 1.0
    font["OS/2"].achVendID = "ZTK "


def main(out_path):
    font = TTFont(SOURCE)
    to_truetype(font)
    rename(font)
    font.save(out_path, reorderTables=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_font.py OUTPUT.ttf")
    main(sys.argv[1])
