#!/usr/bin/env python3
"""The ansilove renderer as an oracle for cellconv's readers of ArtWorx (.adf) and iCE Draw (.idf)
files: ansilove draws the fixture itself and cellconv's XBin of it, pixel for pixel alike.

cellconv's own PNG of a fixture is ansilove's picture of it too. The fixtures are made here from
the formats' layouts, with a palette and a font of their own (no colour the VGA's, every glyph a
pattern of its own):
- ArtWorx: every character on every attribute, 80 x 25; three rows followed by a SAUCE record.
  ansilove draws whole rows only, so the fixtures hold whole rows.
- iCE Draw: every character on every attribute in cells and runs; a drawing of 7 rows, the
  last of them spaces on blue, in the 80 x 200 buffer that editors save, the rest a fill of
  blank cells, which ansilove draws and cellconv leaves out (the rows below its picture are all
  the palette's colour 0 in ansilove's);
  a run of 300 cells, which ansilove cuts to its count's low byte (44) and cellconv reads whole,
  so ansilove's picture of the same run split into 255 and 45 is the reference; and three rows
  followed by a SAUCE record.
ansilove takes a cell whose character is 1 as the start of a run, whatever its attribute (the
format's mark is the word 1, bytes 01 00), so the fixtures hold character 1 only in runs; and
it leaves a SAUCE record's comments in the cells, so the records here have none.

usage: ansilove_formats_test.py CELLCONV
Exit status 77 (skipped) when ansilove is missing, unless CELLPACK_REQUIRE_ANSILOVE=1.
"""
import struct
import sys

from ansilove_run import ansilove_checks, render, run
from png_pixels import read_pixels

# The text colours' entries among an ArtWorx palette's 64.
TEXT_ENTRIES = (0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63)
SAUCE = b"\x1a" + b"SAUCE00" + b"Drawn for the tests".ljust(35) + b" " * 48 + bytes(38)


def palette(entries):
    """Entry e is (4e + 7, 4e + 28, 4e + 49) mod 64: no two alike, none the VGA's."""
    return bytes((4 * entry + 21 * channel + 7) % 64 for entry in range(entries)
                 for channel in range(3))


def font():
    """Row r of glyph g is g (r + 1) + 37 r (mod 256); the space and NUL are empty."""
    return bytes(0 if glyph in (0, 32) else (glyph * (row + 1) + 37 * row) % 256
                 for glyph in range(256) for row in range(16))


def every_cell(count):
    """Cell n is character n, attribute 7n (mod 256)."""
    return [(cell % 256, cell * 7 % 256) for cell in range(count)]


def adf(cells, tail=b""):
    return b"\x01" + palette(64) + font() + bytes(b for cell in cells for b in cell) + tail


def idf_run(count, character, attribute):
    return b"\x01\x00" + struct.pack("<HBB", count, character, attribute)


def idf_cells(cells, longest=255):
    """Runs where a cell repeats (of `longest` cells at most), and for character 1 whatever its
    count; else the cells as they are."""
    out, at = bytearray(), 0
    while at < len(cells):
        count = 1
        while at + count < len(cells) and cells[at + count] == cells[at] and count < longest:
            count += 1
        if count > 1 or cells[at][0] == 1:
            out += idf_run(count, *cells[at])
        else:
            out += bytes(cells[at])
        at += count
    return bytes(out)


def idf(data, rows=22, tail=b""):
    """The header of an 80-column drawing `rows` tall, the cell data, the font and palette."""
    return b"\x04" + b"1.4" + struct.pack("<HHHH", 0, 0, 79, rows - 1) + data + font() + \
        palette(16) + tail


def widened(level):
    return (level << 2 | level >> 4) & 0xFF


def compare(a, b, rows=None):
    """None when the pictures are alike (in their first `rows` rows of cells), else what differs."""
    if a[0] != b[0] or (rows is None and a[1] != b[1]):
        return f"sizes {a[0]} x {a[1]} and {b[0]} x {b[1]}"
    height = a[1] if rows is None else rows * 16
    if min(a[1], b[1]) < height:
        return f"fewer than {rows} rows: {a[1] // 16} and {b[1] // 16}"
    cells = sorted({(x // 8, y // 16) for y in range(height) for x in range(a[0])
                    if a[2][y][x] != b[2][y][x]})
    return f"{len(cells)} cells differ, first {cells[:4]}" if cells else None


def checks(cellconv, path, results):
    """Appends to `results` each check's name and error (None when it holds); `path`
    names a file in a scratch folder."""
    def fixture(name, data):
        with open(path(name), "wb") as file:
            file.write(data)
        run(cellconv, path(name), path(name + ".xb"))
        return render(path(name), path(name + ".png")), render(path(name + ".xb"),
                                                               path(name + ".xb.png"))

    drawn, converted = fixture("every.adf", adf(every_cell(80 * 25)))
    results.append(("an ArtWorx picture of every cell, and cellconv's XBin of it",
                    compare(drawn, converted)))
    run(cellconv, path("every.adf"), path("every.adf.cellconv.png"))
    results.append(("an ArtWorx picture of every cell, and cellconv's PNG of it",
                    compare(drawn, read_pixels(path("every.adf.cellconv.png")))))
    drawn, converted = fixture("sauce.adf", adf(every_cell(80 * 3), SAUCE))
    results.append(("an ArtWorx picture with SAUCE, and cellconv's XBin of it",
                    compare(drawn, converted)))

    cells = every_cell(80 * 20) + [(0xDB, 0x4E)] * 80 + [(1, 0x1F)] * 3 + [(1, 0)] * 77
    drawn, converted = fixture("every.idf", idf(idf_cells(cells)))
    results.append(("an iCE Draw picture of every cell, in cells and runs, and cellconv's "
                    "XBin of it", compare(drawn, converted)))
    run(cellconv, path("every.idf"), path("every.idf.cellconv.png"))
    results.append(("an iCE Draw picture of every cell, and cellconv's PNG of it",
                    compare(drawn, read_pixels(path("every.idf.cellconv.png")))))

    # Its last row spaces on blue, which show.
    drawing = every_cell(80 * 6)[::-1] + [(32, 0x17)] * 80
    fill = [(32, 0x07)] * (80 * 200 - len(drawing))
    drawn, converted = fixture("buffer.idf", idf(idf_cells(drawing + fill)))
    error = compare(drawn, converted, 7)
    if error is None and (drawn[1], converted[1]) != (200 * 16, 7 * 16):
        error = f"{drawn[1] // 16} and {converted[1] // 16} rows, not 200 and 7"
    background = tuple(widened(level) for level in palette(16)[:3])
    if error is None and any(pixel != background for row in drawn[2][7 * 16:] for pixel in row):
        error = "ansilove's rows below the drawing are not all the palette's colour 0"
    results.append(("an iCE Draw buffer of 80 x 200 cells, a drawing of 7 rows above a blank "
                    "fill, and cellconv's XBin of the 7 rows", error))

    long_run = every_cell(80)[:37] + [(0xB2, 0x5A)] * 300 + every_cell(80 * 5)[37 + 300:]
    with open(path("split.idf"), "wb") as file:
        file.write(idf(idf_cells(long_run), rows=5))
    _, converted = fixture("long-run.idf", idf(idf_cells(long_run, 300), rows=5))
    results.append(("an iCE Draw run of 300 cells in cellconv's XBin, and ansilove's "
                    "picture of the same run split in two",
                    compare(render(path("split.idf"), path("split.png")), converted)))

    drawn, converted = fixture("sauce.idf", idf(idf_cells(every_cell(80 * 3)), rows=3, tail=SAUCE))
    results.append(("an iCE Draw picture with SAUCE, and cellconv's XBin of it",
                    compare(drawn, converted)))


if __name__ == "__main__":
    sys.exit(ansilove_checks(checks))
