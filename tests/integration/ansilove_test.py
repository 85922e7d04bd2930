#!/usr/bin/env python3
"""The ansilove renderer, which the ANSI-art world uses, as an oracle for cellconv.

Equal pixels mean equal cells:
- an ANSI fixture, rendered as ANSI, and the BIN that cellconv made of it;
- the ANSI that cellconv writes of the sample, rendered as its SAUCE record says, and the BIN
  of the same screen;
- cellconv's own PNG of the sample and ansilove's rendering of its BIN, doubled across;
- cellconv's PNG of a BIN holding every character on every attribute, with --ice and without:
  without, bit 7 blinks and the still picture shows the background of bits 4-6, so ansilove
  gets the cells with bit 7 cleared (its BIN loader shows background 8 as dark grey when iCE
  colours are off).
The fixture keeps to what ansilove draws as the DOS console does: it has no TAB (ansilove
moves 8 columns on), no SGR 22, 25, 38, 48 or 90-107 (ansilove ignores 90-107 and reads the
numbers after 38 and 48 as codes of their own), no ESC[m without a 0 (ansilove resets only on
ESC[0m), no blink with reverse (with iCE colours ansilove moves the bright background in
front), and never repeats SGR 1 while bold is on.
Also, examples/screen.ans reads back as examples/screen.csv.

usage: ansilove_test.py CELLCONV SOURCE_DIR
Exit status 77 (skipped) when ansilove is missing, unless CELLPACK_REQUIRE_ANSILOVE=1.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from png_pixels import read_pixels

SKIPPED = 77


def run(*command):
    done = subprocess.run(command, capture_output=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed: {done.stderr.decode(errors='replace')}")
    return done.stdout


def render(picture, png, *options):
    """ansilove's 9-pixel-wide VGA rendering, bit 7 as a bright background."""
    run("ansilove", "-q", "-i", "-b", "9", *options, picture, "-o", png)
    return read_pixels(png)


def differing_cells(a, b, x_scale=1):
    """Cells (column, row) whose pixels differ, comparing a's pixel x with b's x / x_scale."""
    cells = set()
    width, height = a[0], min(a[1], b[1])
    for y in range(height):
        for x in range(width):
            if a[2][y][x] != b[2][y][x // x_scale]:
                cells.add((x // (9 * x_scale), y // 16))
    return sorted(cells)


def main():
    cellconv, source_dir = sys.argv[1:3]
    if shutil.which("ansilove") is None:
        if os.environ.get("CELLPACK_REQUIRE_ANSILOVE") == "1":
            print("FAIL: ansilove is missing and CELLPACK_REQUIRE_ANSILOVE=1 (apt-get install ansilove)")
            return 1
        print("SKIP: ansilove is not installed (apt-get install ansilove)")
        return SKIPPED
    fixture = os.path.join(source_dir, "tests", "integration", "fixtures", "art.ans")
    sample = os.path.join(source_dir, "examples", "screen.csv")
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        def path(name):
            return os.path.join(work, name)

        checks = []
        run(cellconv, "--columns", "40", fixture, path("art.bin"))
        checks.append(("the fixture as ANSI and cellconv's BIN of it",
                       render(fixture, path("a.png"), "-c", "40", "-t", "ans"),
                       render(path("art.bin"), path("b.png"), "-c", "40"), 1))

        run(cellconv, sample, path("screen.ans"))
        run(cellconv, sample, path("screen.bin"))
        sample_bin = render(path("screen.bin"), path("d.png"), "-c", "40")
        checks.append(("cellconv's ANSI of the sample, as its SAUCE says, and its BIN",
                       render(path("screen.ans"), path("c.png"), "-S"), sample_bin, 1))

        run(cellconv, "--ice", sample, path("screen.png"))
        checks.append(("cellconv's PNG of the sample and ansilove's, doubled across",
                       read_pixels(path("screen.png")), sample_bin, 2))

        every = bytes(byte for cell in range(1000) for byte in (cell % 256, cell * 7 % 256))
        still = bytes(byte & 0x7F if at % 2 else byte for at, byte in enumerate(every))
        for name, cells in (("every.bin", every), ("still.bin", still)):
            with open(path(name), "wb") as picture:
                picture.write(cells)
        run(cellconv, path("every.bin"), path("every.png"))
        checks.append(("cellconv's PNG of every cell without --ice and ansilove's, bit 7 cleared",
                       read_pixels(path("every.png")),
                       render(path("still.bin"), path("e.png"), "-c", "40"), 2))
        run(cellconv, "--ice", path("every.bin"), path("every-ice.png"))
        checks.append(("cellconv's PNG of every cell with --ice and ansilove's",
                       read_pixels(path("every-ice.png")),
                       render(path("every.bin"), path("f.png"), "-c", "40"), 2))

        for name, a, b, scale in checks:
            error = None
            if (a[0], a[1]) != (b[0] * scale, b[1]):
                error = f"sizes {a[0]} x {a[1]} and {b[0]} x {b[1]}"
            else:
                cells = differing_cells(a, b, scale)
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
