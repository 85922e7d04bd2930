#!/usr/bin/env python3
"""Screenshots of text screens read back by cellconv as the cells that draw them, with the
ansilove renderer as the oracle: a picture drawn by ansilove (9- and 8-pixel columns) or by
cellconv itself (80 columns; 40 doubled across; 80 x 50 in the 8 x 8 font) comes back as cells
whose picture is the very same, pixel for pixel, and cellconv says it read an exact screen.

The screens are those of ANSI fixtures made for the tests (fixtures/screens.ans: frames of every
line style, shades, blocks, text and every colour; fixtures/art.ans), and a BIN of every
character on every attribute made here, drawn with iCE colours.

usage: picture_screen_test.py CELLCONV SOURCE_DIR
Exit status 77 (skipped) when ansilove is missing, unless CELLPACK_REQUIRE_ANSILOVE=1.
"""
import os
import sys

from ansilove_run import ansilove_checks, render, run
from png_pixels import read_pixels

FIXTURES = os.path.join(sys.argv[2], "tests", "integration", "fixtures")
EXACT = "read as an exact text screen"


def differs(a, b):
    """None when two pictures are alike, else what differs."""
    if a[:2] != b[:2]:
        return f"sizes {a[0]} x {a[1]} and {b[0]} x {b[1]}"
    rows = [y for y in range(a[1]) if a[2][y] != b[2][y]]
    return f"{len(rows)} pixel rows differ, the first {rows[0]}" if rows else None


def read_back(cellconv, png, out, results, name):
    """cellconv's screen of the picture `png` into `out`; records whether it said it was exact."""
    said = run(cellconv, png, out).stderr.decode(errors="replace")
    results.append((f"{name}: cellconv says it read an exact screen",
                    None if EXACT in said else f"it said {said!r}"))


def checks(cellconv, path, results):
    every = bytes(b for cell in range(80 * 25) for b in (cell % 256, cell * 7 % 256))
    with open(path("every.bin"), "wb") as file:
        file.write(every)
    screens = []
    for fixture in ("screens.ans", "art.ans"):
        run(cellconv, os.path.join(FIXTURES, fixture), path(fixture + ".bin"))
        screens.append((fixture, path(fixture + ".bin"), ()))
    screens.append(("every cell, iCE colours", path("every.bin"), ("-i",)))

    for name, screen, ice in screens:
        for bits in ("9", "8"):
            drawn = render(screen, path(f"{name}.{bits}.png"), "-b", bits, "-c", "80", *ice)
            back = path(f"{name}.{bits}.back.bin")
            read_back(cellconv, path(f"{name}.{bits}.png"), back, results,
                      f"{name}, drawn by ansilove at {bits} pixels a column")
            again = render(back, path(f"{name}.{bits}.again.png"), "-b", bits, "-c", "80", *ice)
            results.append((f"{name}, drawn by ansilove at {bits} pixels a column, read back and "
                            "drawn again", differs(drawn, again)))

    for name, screen, ice in screens:
        for size in ("80x25", "40x25", "80x50"):
            options = ["--size", size] + (["--ice"] if ice else [])
            own = path(f"{name}.{size}.png")
            run(cellconv, *options, "--from", "bin", "--columns", "80", screen, own)
            back = path(f"{name}.{size}.back.xb")
            read_back(cellconv, own, back, results, f"{name}, cellconv's PNG of {size}")
            again = path(f"{name}.{size}.again.png")
            run(cellconv, back, again)
            results.append((f"{name}, cellconv's PNG of {size}, read back and drawn again",
                            differs(read_pixels(own), read_pixels(again))))


if __name__ == "__main__":
    sys.exit(ansilove_checks(checks))
