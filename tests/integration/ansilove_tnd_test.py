#!/usr/bin/env python3
"""The ansilove renderer as an oracle for cellconv's TundraDraw reader.

The fixtures are written here from the format's rules: after the header, a stream of plain
characters, cursor moves and colour commands, each colour 24-bit. ansilove draws a TundraDraw
file in its own 24-bit colours, 8 pixels a column; cellconv reads each colour as the nearest of
the VGA's 16 and writes the picture as XBin (and BIN), which ansilove draws in the VGA's
colours, bit 7 as a bright background.
- A fixture whose colours are all exactly VGA colours: ansilove draws it and cellconv's XBin
  and BIN of it pixel for pixel alike.
- Fixtures with colours off the VGA's (near them, halfway between two, anywhere): at every
  pixel, the VGA colour nearest to what ansilove draws of the file is what it draws of
  cellconv's XBin.
The fixtures keep to what ansilove draws as the rules say: each starts with a colour command
(ansilove starts with a black foreground, cellconv with light grey), its cursor moves stay on
their row and go forward, its last row is not full, and no colour command carries character
1, 2, 4 or 6 (ansilove neither draws such a character nor moves on; cellconv draws it, as the
command says, and its unit tests check that). cellconv's picture is as tall as the
rules make it; after cursor moves ansilove may draw fewer rows (it works out the height its own
way), and the rows it draws are compared.

usage: ansilove_tnd_test.py CELLCONV
Exit status 77 (skipped) when ansilove is missing, unless CELLPACK_REQUIRE_ANSILOVE=1.
"""
import random
import struct
import sys

from ansilove_run import ansilove_checks, render as ansilove_picture, run

# The VGA's 16 colours, by attribute colour number.
VGA = ((0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
       (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
       (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255))


def nearest(colour):
    """The VGA colour at the least squared distance; a tie goes to the lower number."""
    return min(VGA, key=lambda vga: (sum((a - b) ** 2 for a, b in zip(colour, vga)),
                                     VGA.index(vga)))


def rgb(colour):
    return bytes((0,) + tuple(colour))


def move(row, column):
    return b"\x01" + struct.pack(">II", row, column)


def both(character, fore, back):
    return bytes((6, character)) + rgb(fore) + rgb(back)


def fore(character, colour):
    return bytes((2, character)) + rgb(colour)


def back(character, colour):
    return bytes((4, character)) + rgb(colour)


def plain(characters):
    """Characters drawn as they are: any byte but the four commands."""
    return bytes(c if c not in COMMANDS else 250 for c in characters)


COMMANDS = (1, 2, 4, 6)


HEADER = b"\x18TUNDRA24"


def joined(stream_parts, moves):
    """The file of (bytes, cells drawn) parts and the cells it covers; with `moves`, a move 2
    cells forward after every 9th part that leaves the cursor short of the row's end."""
    stream = bytearray(HEADER)
    cells = 0
    for at, (part, count) in enumerate(stream_parts):
        stream += part
        cells += count
        if moves and at % 9 == 8 and cells % 80 < 77:
            stream += move(cells // 80, cells % 80 + 2)
            cells += 2
    return bytes(stream), cells


def parts_of(colours, seed):
    """Parts drawing each (foreground, background) of `colours` with the three commands."""
    chance = random.Random(seed)
    parts = []
    for n, (foreground, background) in enumerate(colours):
        character = plain([chance.randrange(256)])[0]
        kind = n % 3
        if kind == 0:
            parts.append((both(character, foreground, background) + plain([n % 256]), 2))
        elif kind == 1:
            parts.append((fore(character, foreground) + back(plain([character ^ 1])[0], background), 2))
        else:
            parts.append((back(character, background) + fore(plain([character ^ 2])[0], foreground) +
                          plain([chance.randrange(256)] * 3), 5))
    return parts


def fixtures():
    """(name, bytes, exact, moves, rows): the fixtures, whether all their colours are the VGA's,
    whether the cursor moves, and the rows the rules give them."""
    exact = [(VGA[pair & 15], VGA[pair >> 4]) for pair in range(256)]
    halfway = []
    for a in range(16):
        for b in range(16):
            middle = tuple((x + y) // 2 for x, y in zip(VGA[a], VGA[b]))
            halfway.append((middle, VGA[(a + b) % 16]))
            halfway.append((VGA[(a * 3) % 16], middle))
    chance = random.Random(23)
    anywhere = [(tuple(chance.randrange(256) for _ in range(3)),
                 tuple(chance.randrange(256) for _ in range(3))) for _ in range(400)]
    near = [(tuple(min(255, max(0, v + chance.randrange(-3, 4))) for v in VGA[n % 16]),
             tuple(min(255, max(0, v + chance.randrange(-3, 4))) for v in VGA[n * 7 % 16]))
            for n in range(300)]
    made = []
    for name, colours, is_exact, moves in (
            ("every pair of VGA colours", exact, True, False),
            ("every pair of VGA colours, the cursor moved", exact, True, True),
            ("colours halfway between two of the VGA's", halfway, False, False),
            ("colours anywhere", anywhere, False, False),
            ("colours near the VGA's, the cursor moved", near, False, True)):
        stream, cells = joined(parts_of(colours, len(made)), moves)
        if cells % 80 == 0:
            stream += plain([65])  # the last row is not full
            cells += 1
        made.append((name, stream, is_exact, moves, (cells + 79) // 80))
    return made


def render(picture, png, *options):
    return ansilove_picture(picture, png, "-i", "-b", "8", *options)


def compare(file_pixels, ours, approximate, rows, moves):
    """None, or what differs: the sizes, or the first cell whose pixels do not agree. After a
    cursor move, ansilove may draw fewer rows than the file has: those it draws are compared."""
    if ours[:2] != (640, 16 * rows):
        return f"cellconv's picture is {ours[:2]} pixels, not {(640, 16 * rows)}"
    if file_pixels[0] != ours[0] or file_pixels[1] > ours[1] or (
            not moves and file_pixels[1] != ours[1]):
        return f"ansilove draws the file {file_pixels[:2]} pixels, cellconv's {ours[:2]}"
    for y in range(file_pixels[1]):
        for x in range(file_pixels[0]):
            drawn = file_pixels[2][y][x]
            expected = nearest(drawn) if approximate else drawn
            if ours[2][y][x] != expected:
                return (f"cell {x // 8},{y // 16}: ansilove draws {drawn} of the file and "
                        f"{ours[2][y][x]} of cellconv's, not {expected}")
    return None


def checks(cellconv, path, results):
    """Appends to `results` each check's name and error (None when it holds); `path`
    names a file in a scratch folder."""
    for number, (name, stream, is_exact, moves, rows) in enumerate(fixtures()):
        tnd = path(f"{number}.tnd")
        with open(tnd, "wb") as out:
            out.write(stream)
        xbin, binary = path(f"{number}.xb"), path(f"{number}.bin")
        converted = run(cellconv, tnd, xbin)
        run(cellconv, tnd, binary)
        said = converted.stderr.decode()
        note = "its 24-bit colours are drawn as the nearest of the 16 text-mode colours"
        drawn = render(tnd, path(f"{number}-tnd.png"))
        if is_exact and said:
            results.append((name + ": no note", f"cellconv said {said!r}"))
        if not is_exact and note not in said:
            results.append((name + ": the note", f"cellconv said {said!r}"))
        results.append((name + ": ansilove's drawing of the file and of cellconv's XBin",
                        compare(drawn, render(xbin, path(f"{number}-xb.png")),
                                not is_exact, rows, moves)))
        if is_exact:
            results.append((name + ": ansilove's drawing of the file and of cellconv's BIN",
                            compare(drawn, render(binary, path(f"{number}-bin.png"),
                                                  "-c", "80"), False, rows, moves)))


if __name__ == "__main__":
    sys.exit(ansilove_checks(checks))
