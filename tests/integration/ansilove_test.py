#!/usr/bin/env python3
"""The ansilove renderer, which the ANSI-art world uses, as an oracle for cellconv.

Equal pixels mean equal cells:
- an ANSI fixture, rendered as ANSI, and the BIN that cellconv made of it;
- the ANSI that cellconv writes of the sample, rendered as its SAUCE record says, and the BIN
  of the same screen;
- cellconv's own PNG of the sample and ansilove's rendering of its BIN, doubled across;
- a picture taller than a screen, fixtures/tall.ans (80 x 60, SAUCE giving 80 columns and
  words to carry), rendered as ANSI, and cellconv's BIN, XBin and ANSI of it;
- cellconv's PNG of BINs holding every character on every attribute, 40 x 25 (doubled
  across), 80 x 25, 80 x 43 and 80 x 50 (in the 8 x 8 font, ansilove's -f 80x50), 80 x 60 and
  132 x 30, with --ice and without, and ansilove's rendering of the same cells with 9-pixel
  columns: without --ice, bit 7 blinks and the still picture shows the background of bits
  4-6, so ansilove gets the cells with bit 7 cleared (its BIN loader shows background 8 as dark
  grey when iCE colours are off). Each PNG's size is checked too;
- cellconv's ANSI of an 80 x 50 screen, rendered as its SAUCE record says (its font name, IBM
  VGA50, is the 8 x 8 font), and the BIN of the same cells with -f 80x50;
- XBin pictures with a palette and a font of their own (generated here: no colour the VGA's,
  every glyph a pattern of its own), and cellconv's XBin and PNG of them. A palette changes the
  colours only: cellconv's PNG of a picture with a palette alone is ansilove's rendering of its
  BIN, as large, each VGA colour replaced by the palette's (6-bit levels widened as ansilove
  widens an XBin palette's, v << 2 | v >> 4), in the text mode's font (the 8 x 8 one for 80 x 43
  and 80 x 50); a font of its own gives the cells its height, 8 pixels across.
The ANSI fixtures keep to what ansilove draws as the DOS console does: they have no TAB
(ansilove moves 8 columns on), no SGR 22, 25, 38, 48 or 90-107 (ansilove ignores 90-107 and
reads the numbers after 38 and 48 as codes of their own), no ESC[m without a 0 (ansilove
resets only on ESC[0m), no blink with reverse (with iCE colours ansilove moves the bright
background in front), never repeat SGR 1 while bold is on, and never write a character after a
cursor move right that stops at the last column (ansilove lets the cursor stand past it, so the
character goes to the next row).
ansilove's XBin loader draws 8-pixel columns whatever -b says, and bit 7 as a bright background
whatever the non-blink flag says; its -S takes no width from a BIN file's SAUCE record, so BIN
files get -c.
Also, examples/screen.ans reads back as examples/screen.csv.

usage: ansilove_test.py CELLCONV SOURCE_DIR
Exit status 77 (skipped) when ansilove is missing, unless CELLPACK_REQUIRE_ANSILOVE=1.
"""
import os
import struct
import subprocess
import sys
import tempfile

from outcomes import missing
from png_pixels import read_pixels


# cellconv's PNG of a BIN of every cell: columns, rows, --ice, ansilove's font, and the size
# of the picture (9 pixels a column, doubled for 40; 16 pixels a row, 8 for 43 and 50 rows).
PNG_SCREENS = (
    (40, 25, False, (), (720, 400)),
    (40, 25, True, (), (720, 400)),
    (80, 25, False, (), (720, 400)),
    (80, 43, True, ("-f", "80x50"), (720, 344)),
    (80, 50, False, ("-f", "80x50"), (720, 400)),
    (80, 60, True, (), (720, 960)),
    (132, 30, False, (), (1188, 480)),
)

# XBin pictures with a look of their own: what they hold, a palette, a font (characters,
# height), iCE colours, compressed cells, their size in cells and cellconv's PNG's in pixels.
OWN_LOOKS = (
    ("a palette and a font, compressed, iCE colours", True, (256, 16), True, True, (80, 25),
     (640, 400)),
    ("a palette and a font, blinking", True, (256, 16), False, False, (80, 25), (640, 400)),
    ("a palette alone", True, None, True, False, (80, 25), (720, 400)),
    ("a palette alone, blinking, 80 x 50", True, None, False, False, (80, 50), (720, 400)),
    ("a palette alone, 80 x 43", True, None, True, True, (80, 43), (720, 344)),
    ("a palette alone, 40 x 25", True, None, True, False, (40, 25), (720, 400)),
    ("a font of 8 rows alone", False, (256, 8), True, False, (80, 25), (640, 200)),
    ("a font of 16 rows alone, 80 x 50", False, (256, 16), True, False, (80, 50), (640, 800)),
    ("a font of 512 characters, compressed", False, (512, 16), True, True, (80, 25), (640, 400)),
)

# The VGA's 16 colours, by attribute colour number.
VGA = ((0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
       (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
       (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255))


def run(*command):
    done = subprocess.run(command, capture_output=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed: {done.stderr.decode(errors='replace')}")
    return done.stdout


def render(picture, png, *options, bits=9):
    """ansilove's rendering in the VGA font, bit 7 as a bright background."""
    run("ansilove", "-q", "-i", "-b", str(bits), *options, picture, "-o", png)
    return read_pixels(png)


def differing_cells(a, b, x_scale=1, cell=(9, 16)):
    """Cells (column, row) whose pixels differ, comparing a's pixel x with b's x / x_scale."""
    cells = set()
    width, height = a[0], min(a[1], b[1])
    for y in range(height):
        for x in range(width):
            if a[2][y][x] != b[2][y][x // x_scale]:
                cells.add((x // (cell[0] * x_scale), y // cell[1]))
    return sorted(cells)


def every_cell(count):
    """Cells of every character on every attribute: cell n is character n, attribute 7n."""
    return bytes(byte for cell in range(count) for byte in (cell % 256, cell * 7 % 256))


def still(cells):
    """The cells with attribute bit 7 cleared: blinking text's still picture."""
    return bytes(byte & 0x7F if at % 2 else byte for at, byte in enumerate(cells))


def own_palette():
    """16 colours, none of them the VGA's: colour i is 4i + 7, 4i + 28, 4i + 49 (mod 64)."""
    return bytes((4 * colour + 21 * channel + 7) % 64 for colour in range(16) for channel in range(3))


def own_font(characters, height):
    """Row r of glyph g is g (r + 1) + 37 r (mod 256), the second 256 shifted by 85: row 0
    alone tells every glyph of a bank from the others."""
    return bytes(((glyph % 256) * (row + 1) + 37 * row + 85 * (glyph // 256)) % 256
                 for glyph in range(characters) for row in range(height))


def own_look_cells(columns, rows):
    """1280 cells of every cell, then runs for each kind of XBin compression (the same cell, the
    same character, the same attribute, none) and 80 times one cell, cut or repeated to fill
    the picture."""
    cells = list(zip(every_cell(1280)[0::2], every_cell(1280)[1::2]))
    for k in range(8):
        cells += [(0xB0 + k, 0x1F + 0x10 * k)] * 20
        cells += [(0x41 + k, (31 * k + 13 * j) % 256) for j in range(20)]
        cells += [(0x61 + j, 0x8E - k) for j in range(20)]
        cells += [((11 * j + k) % 256, (29 * j + k) % 256) for j in range(20)]
    cells += [(0xDB, 0x4E)] * 80
    return (cells * 2)[:columns * rows]


def recoloured(pixels, palette):
    """The pixels with each VGA colour replaced by the palette's."""
    levels = [level << 2 | level >> 4 for level in palette]
    colours = {VGA[n]: tuple(levels[3 * n:3 * n + 3]) for n in range(16)}
    width, height, rows = pixels
    return width, height, [[colours.get(pixel, pixel) for pixel in row] for row in rows]


def compressed(cells, width):
    """XBin's compressed cells: within each row, runs of the same cell, of the same character
    or of the same attribute where two or more follow, else cells as they are; 64 at most."""
    out = bytearray()
    for start in range(0, len(cells), width):
        row, at = cells[start:start + width], 0

        def run_of(same, first):
            count = 1
            while first + count < len(row) and count < 64 and same(row[first], row[first + count]):
                count += 1
            return count

        while at < len(row):
            (character, attribute) = row[at]
            both = run_of(lambda a, b: a == b, at)
            characters = run_of(lambda a, b: a[0] == b[0], at)
            attributes = run_of(lambda a, b: a[1] == b[1], at)
            if both > 1:
                out += bytes((0xC0 | both - 1, character, attribute))
                at += both
            elif characters > 1:
                out += bytes((0x40 | characters - 1, character)) + bytes(
                    cell[1] for cell in row[at:at + characters])
                at += characters
            elif attributes > 1:
                out += bytes((0x80 | attributes - 1, attribute)) + bytes(
                    cell[0] for cell in row[at:at + attributes])
                at += attributes
            else:
                count = 1
                while (at + count < len(row) and count < 64 and
                       run_of(lambda a, b: a[0] == b[0] or a[1] == b[1], at + count) == 1):
                    count += 1
                out += bytes((count - 1,)) + bytes(b for cell in row[at:at + count] for b in cell)
                at += count
    return bytes(out)


def xbin(width, cells, palette, font, ice, compress):
    """An XBin file of the cells, (character, attribute) pairs."""
    flags = ((1 if palette else 0) | (2 if font else 0) | (4 if compress else 0) |
             (8 if ice else 0) | (16 if font and font[0] == 512 else 0))
    header = b"XBIN\x1a" + struct.pack("<HHBB", width, len(cells) // width,
                                       font[1] if font else 16, flags)
    body = compressed(cells, width) if compress else bytes(b for cell in cells for b in cell)
    return header + (own_palette() if palette else b"") + (own_font(*font) if font else b"") + body


def main():
    cellconv, source_dir = sys.argv[1:3]
    status = missing("ansilove", "CELLPACK_REQUIRE_ANSILOVE", "ansilove")
    if status is not None:
        return status
    fixtures = os.path.join(source_dir, "tests", "integration", "fixtures")
    fixture = os.path.join(fixtures, "art.ans")
    sample = os.path.join(source_dir, "examples", "screen.csv")
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        def path(name):
            return os.path.join(work, name)

        # (name, cellconv's side, ansilove's, x scale, cell size in pixels, cellconv's size)
        checks = []

        def check(name, a, b, scale=1, cell=(9, 16), size=None):
            checks.append((name, a, b, scale, cell, size))

        run(cellconv, "--columns", "40", fixture, path("art.bin"))
        check("the fixture as ANSI and cellconv's BIN of it",
              render(fixture, path("a.png"), "-c", "40", "-t", "ans"),
              render(path("art.bin"), path("b.png"), "-c", "40"))

        run(cellconv, sample, path("screen.ans"))
        run(cellconv, sample, path("screen.bin"))
        sample_bin = render(path("screen.bin"), path("d.png"), "-c", "40")
        check("cellconv's ANSI of the sample, as its SAUCE says, and its BIN",
              render(path("screen.ans"), path("c.png"), "-S"), sample_bin)

        run(cellconv, "--ice", sample, path("screen.png"))
        check("cellconv's PNG of the sample and ansilove's, doubled across",
              read_pixels(path("screen.png")), sample_bin, 2)

        tall = os.path.join(fixtures, "tall.ans")
        for kind in ("bin", "xb", "ans"):
            run(cellconv, tall, path("tall." + kind))
        check("the tall fixture as ANSI and cellconv's BIN of it",
              render(tall, path("tall-a.png"), "-S"),
              render(path("tall.bin"), path("tall-b.png"), "-c", "80"))
        check("the tall fixture as ANSI and cellconv's XBin of it",
              render(tall, path("tall-a8.png"), "-S", bits=8),
              render(path("tall.xb"), path("tall-x.png")), cell=(8, 16))
        check("the tall fixture as ANSI and cellconv's ANSI of it, as its SAUCE says",
              read_pixels(path("tall-a.png")), render(path("tall.ans"), path("tall-c.png"), "-S"))

        for columns, rows, ice, font, size in PNG_SCREENS:
            name = f"every{columns}x{rows}{'-ice' if ice else ''}"
            every = every_cell(columns * rows)
            with open(path(name + ".bin"), "wb") as picture:
                picture.write(every)
            with open(path(name + "-still.bin"), "wb") as picture:
                picture.write(every if ice else still(every))
            run(cellconv, "--columns", str(columns), *(("--ice",) if ice else ()),
                path(name + ".bin"), path(name + ".png"))
            check(f"cellconv's PNG of every cell, {columns} x {rows}"
                  f"{' with --ice' if ice else ''}, and ansilove's{' '.join(('',) + font)}"
                  f"{'' if ice else ', bit 7 cleared'}",
                  read_pixels(path(name + ".png")),
                  render(path(name + "-still.bin"), path(name + "-ansilove.png"), "-c", str(columns),
                         *font),
                  2 if columns == 40 else 1, (9, 8 if font else 16), size)

        # Characters from 32, which an ANSI file holds as they are.
        printable = bytes(byte if at % 2 else 32 + byte % 224
                          for at, byte in enumerate(every_cell(80 * 50)))
        with open(path("printable.bin"), "wb") as picture:
            picture.write(printable)
        run(cellconv, "--columns", "80", path("printable.bin"), path("printable.ans"))
        check("cellconv's ANSI of 80 x 50 cells, as its SAUCE says, and their BIN with -f 80x50",
              render(path("printable.ans"), path("printable-a.png"), "-S"),
              render(path("printable.bin"), path("printable-b.png"), "-c", "80", "-f", "80x50"),
              cell=(9, 8))

        for number, (look, palette, font, ice, compress, (columns, rows), size) in enumerate(
                OWN_LOOKS):
            cells = own_look_cells(columns, rows)
            still_cells = cells if ice else [(c, a & 0x7F) for c, a in cells]
            name = path(f"look{number}")
            with open(name + ".xb", "wb") as picture:
                picture.write(xbin(columns, cells, palette, font, ice, compress))
            with open(name + "-still.xb", "wb") as picture:
                picture.write(xbin(columns, still_cells, palette, font, ice, compress))
            run(cellconv, name + ".xb", name + "-cellconv.xb")
            run(cellconv, name + ".xb", name + "-cellconv.png")
            cell = (8, font[1] if font else 16)
            check(f"an XBin with {look}, and cellconv's XBin of it",
                  render(name + ".xb", name + "-a.png"),
                  render(name + "-cellconv.xb", name + "-b.png"), cell=cell)
            scale = 2 if columns == 40 else 1
            if font:
                drawn = render(name + "-still.xb", name + "-c.png")
            else:
                with open(name + "-still.bin", "wb") as picture:
                    picture.write(bytes(byte for pair in still_cells for byte in pair))
                tall = ("-f", "80x50") if rows in (43, 50) else ()
                drawn = recoloured(render(name + "-still.bin", name + "-c.png", "-c", str(columns),
                                          *tall), own_palette())
                cell = (9, 8 if tall else 16)
            check(f"cellconv's PNG of an XBin with {look}, and ansilove's"
                  f"{'' if font else ' of its BIN, recoloured'}{'' if ice else ', bit 7 cleared'}",
                  read_pixels(name + "-cellconv.png"), drawn, scale, cell, size)

        for name, a, b, scale, cell, size in checks:
            error = None
            if size is not None and (a[0], a[1]) != size:
                error = f"cellconv's picture is {a[0]} x {a[1]} pixels, not {size[0]} x {size[1]}"
            elif (a[0], a[1]) != (b[0] * scale, b[1]):
                error = f"sizes {a[0]} x {a[1]} and {b[0]} x {b[1]}"
            else:
                cells = differing_cells(a, b, scale, cell)
                if cells:
                    error = f"{len(cells)} cells differ, first {cells[:4]}"
            print(f"{'ok' if error is None else 'FAIL'}: {name}" + (f": {error}" if error else ""))
            failures += error is not None

        shipped = run(cellconv, "--to", "values", os.path.join(source_dir, "examples", "screen.ans"), "-")
        with open(sample, "rb") as values:
            same = shipped == values.read()
        print(f"{'ok' if same else 'FAIL'}: examples/screen.ans reads back as examples/screen.csv")
        failures += not same
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
