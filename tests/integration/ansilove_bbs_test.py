#!/usr/bin/env python3
"""The ansilove renderer as the oracle for cellconv's bulletin-board readers, PCBoard and
Avatar/0. Equal pixels mean equal cells.

PCBoard: ansilove reads it, so each fixture here (made from the format's rules: @X colours,
@CLS@, macros and lone @, lowercase @x, TABs, escape bytes, controls, the wrap) is rendered as
PCBoard and compared with ansilove's rendering of the BIN that cellconv makes of it, and of its
XBin (ansilove draws XBin 8 pixels a column, so the PCBoard side is rendered 8 wide there):
the BIN is checked first, then the XBin. A
fixture whose @X has a digit that is none is one ansilove draws no picture of; cellconv refuses
it too, and writes nothing.

Avatar: ansilove does not read it. Each fixture comes with the cells it stands for, worked out
by hand from Avatar/0's commands (^V^A attribute, ^V^B blink, ^V^C-^V^F cursor moves, ^V^G
clear to the end of the row, ^V^H row and column from 1, ^Y character and count, ^L clear, home
and attribute 3) on an 80-column terminal; ansilove renders those cells as a BIN, and cellconv's
BIN of the fixture must look the same.

BINs are rendered with -i, since ansilove's BIN loader shows background 8 as dark grey without
iCE colours, and PCBoard shows all 16 backgrounds.

usage: ansilove_bbs_test.py CELLCONV
Exit status 77 (skipped) when ansilove is missing, unless CELLPACK_REQUIRE_ANSILOVE=1.
"""
import os
import subprocess
import sys

from ansilove_run import ansilove_checks, render as ansilove_picture, run

WIDTH = 80


def pcboard_fixtures():
    """(name, bytes) of PCBoard screens."""
    every_colour = b"".join(b"@X%X%X" % (background, foreground) + b"\xdb\xb1a"
                            for background in range(16) for foreground in range(16))
    return (
        ("every background and foreground", every_colour + b"\r\n"),
        ("a screen cleared, then drawn", b"old text\r\n@X1F more@CLS@@X4Enew\r\nrow two"),
        ("macros, a lone @ and lowercase @x",
         b"Hello @USER@, welcome to @BOARDNAME@! mail: a@b @x1f @@X2Fok @CL@X3Bdone @X1"),
        ("digit bytes below G that are none count as 0", b"@X 1one@X-Etwo@X:Fthree@X\t9four"),
        ("TABs, to a stop, to the width and past it",
         b"a\tb\tc\r\n" + b"x" * 72 + b"\tnext row\r\n" + b"y" * 75 + b"\tgone\rgone\r\nback"),
        ("escape sequences and controls drawn",
         b"\x1b[31mnot red\x1b[0m \x01\x02\x03\x07\x08\x0b\x0c\x0e\x1b\x7f\x00\xff"),
        ("a full row, then LF", b"@X71" + b"z" * 80 + b"\nafter an empty row"),
    )


class Canvas:
    """Cells put by hand, for the Avatar fixtures' expectations: rows grow where drawn."""

    def __init__(self):
        self.rows = []

    def put(self, column, row, text, attribute):
        for at, character in enumerate(text):
            while len(self.rows) <= row:
                self.rows.append([(0x20, 0x07)] * WIDTH)
            self.rows[row][column + at] = (character, attribute)
        return self

    def bin(self):
        return bytes(byte for row in self.rows for cell in row for byte in cell)


def avatar_fixtures():
    """(name, bytes, the cells they stand for) of Avatar/0 screens."""
    def v(code, arguments=b""):
        return b"\x16" + bytes((code,)) + arguments

    return (
        ("attributes, blink, repeats",
         v(1, b"\x1e") + b"Title" + v(1, b"\x07") + b" " + b"\x19\xc4\x0a" + v(1, b"\x4f") + v(2) +
         b"!" + b"\r\n" + b"\x19\xdb\x03" + v(1, b"\x1a") + b"\x19\xb0\x1a",
         Canvas().put(0, 0, b"Title", 0x1E).put(5, 0, b" " + b"\xc4" * 10, 0x07)
         .put(16, 0, b"!", 0xCF).put(0, 1, b"\xdb" * 3, 0xCF).put(3, 1, b"\xb0" * 26, 0x1A)),
        ("cursor moves and positions",
         v(8, b"\x02\x0a") + b"at 10,2" + v(3) + v(5) + b"u" + v(4) + v(4) + v(6) + b"d" +
         v(8, b"\x01\x50") + b"E" + v(8, b"\x04\x01") + b"home" + v(5) + v(5) + v(5) + v(5) +
         v(5) + b"H",
         Canvas().put(9, 1, b"at 10,2", 0x07).put(15, 0, b"u", 0x07).put(17, 2, b"d", 0x07)
         .put(79, 0, b"E", 0x07).put(0, 3, b"Home", 0x07)),
        ("clear to the end of the row, and the screen",
         b"gone" + v(1, b"\x1f") + b"\x0c" + b"cyan" + v(1, b"\x21") + b"ab" + v(5) + v(7) +
         b"\n" + v(1, b"\x70") + v(7) + v(4) + b"\x1b[1;33mansi",
         Canvas().put(0, 0, b"cyan", 0x03).put(4, 0, b"a" + b" " * 75, 0x21)
         .put(0, 1, b" " * 80, 0x70).put(0, 2, b"ansi", 0x7E)),
    )


def render(picture, png, *options, bits=9):
    return ansilove_picture(picture, png, "-b", str(bits), *options)


def difference(a, b):
    """None when the pictures are equal, else what differs."""
    if a[:2] != b[:2]:
        return f"{a[0]} x {a[1]} pixels against {b[0]} x {b[1]}"
    for y, (row_a, row_b) in enumerate(zip(a[2], b[2])):
        if row_a != row_b:
            x = next(x for x, (p, q) in enumerate(zip(row_a, row_b)) if p != q)
            return f"the pixels first differ in cell ({x // 9}, {y // 16}) with 9-pixel columns"
    return None


def pcboard_difference(cellconv, source, path):
    """How ansilove's rendering of the PCBoard file differs from its rendering of cellconv's
    BIN of it, then of its XBin; None when neither does."""
    run(cellconv, source, path("board.bin"))
    run(cellconv, source, path("board.xb"))
    return (difference(render(source, path("a.png")),
                       render(path("board.bin"), path("b.png"), "-i", "-c", str(WIDTH),
                              "-t", "bin")) or
            difference(render(source, path("a.png"), bits=8),
                       render(path("board.xb"), path("b.png"), "-t", "xb", bits=8)))


def avatar_difference(cellconv, source, path):
    """How ansilove's rendering of expected.bin, the cells worked out by hand, differs from its
    rendering of cellconv's BIN of the Avatar file; None when it does not."""
    run(cellconv, source, path("screen.bin"))
    options = ("-i", "-c", str(WIDTH), "-t", "bin")
    return difference(render(path("expected.bin"), path("a.png"), *options),
                      render(path("screen.bin"), path("b.png"), *options))


def compared(check):
    """What `check` finds wrong, or what failed while it ran."""
    try:
        return check()
    except RuntimeError as failure:
        return str(failure)


def checks(cellconv, path, results):
    """Appends to `results` each check's name and error (None when it holds); `path`
    names a file in a scratch folder."""
    for number, (name, pcb) in enumerate(pcboard_fixtures()):
        source = path(f"board{number}.pcb")
        with open(source, "wb") as out:
            out.write(pcb)
        results.append((f"PCBoard, {name}", compared(lambda: pcboard_difference(
            cellconv, source, path))))

    source = path("wrong.pcb")
    with open(source, "wb") as out:
        out.write(b"Hello @XG1there")
    drawn = subprocess.run(["ansilove", "-q", source, "-o", path("wrong.png")],
                           capture_output=True, check=False)
    read = subprocess.run([cellconv, source, path("wrong.bin")], capture_output=True,
                          check=False)
    results.append(("PCBoard, an @X digit that is none: no picture from either", None
                    if drawn.returncode != 0 and read.returncode == 1 and
                    not os.path.exists(path("wrong.bin")) else
                    f"ansilove exited {drawn.returncode}, cellconv {read.returncode}"))

    for number, (name, avt, cells) in enumerate(avatar_fixtures()):
        source = path(f"screen{number}.avt")
        with open(source, "wb") as out:
            out.write(avt)
        with open(path("expected.bin"), "wb") as out:
            out.write(cells.bin())
        results.append((f"Avatar, {name}", compared(lambda: avatar_difference(
            cellconv, source, path))))


if __name__ == "__main__":
    sys.exit(ansilove_checks(checks))
