#!/usr/bin/env python3
"""The ansilove renderer as the oracle for text art in UTF-8 and for plain text.

ansilove reads code page 437 only. Each UTF-8 fixture here is made from a code page 437 twin by
the rules of the encoding (each code as its Unicode form: the cp437 codec for 32-126 and
128-255, the VGA font's pictures for 1-31 and U+2302 for 127), and cellconv's XBin of the UTF-8
file must be drawn, pixel for pixel, as ansilove draws the twin:
- an ANSI screen in UTF-8, with and without a byte-order mark, beside its code page 437 twin;
- every one of the 256 characters read from UTF-8, beside a BIN that holds them;
- a character with no code page 437 form, refused with no output, and drawn as a look-alike
  with --replace;
- plain text (.nfo, .asc, .txt, .diz) in either encoding: 80 columns, TAB 8 columns on, a long
  line wrapped at 80, escape sequences read, and a .diz as wide as its text.
The fixtures avoid what cellconv draws otherwise on purpose (a TAB or cursor move past the
last column) and blink, which ansilove's XBin loader shows as a bright background.

usage: ansilove_utf8_test.py CELLCONV
Exit status 77 (skipped) when ansilove is missing, unless CELLPACK_REQUIRE_ANSILOVE=1.
"""
import os
import sys

from ansilove_run import ansilove_checks, render as ansilove_picture, run

PICTURES = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def unicode_form(code):
    """The Unicode form of a code page 437 code."""
    if code == 0:
        return "\0"
    if code < 32:
        return PICTURES[code - 1]
    if code == 127:
        return "⌂"
    return bytes([code]).decode("cp437")


def as_utf8(twin, drawn_controls=()):
    """Code page 437 text in UTF-8, as an editor exports it: the bytes 128-255, and any of
    `drawn_controls` (controls drawn as pictures), as their Unicode forms; the rest as they are."""
    return "".join(unicode_form(b) if b >= 128 or b in drawn_controls else chr(b)
                   for b in twin).encode()


def render(picture, png, *options):
    """ansilove's rendering in the VGA font, 8 pixels a column (as it draws XBin)."""
    return ansilove_picture(picture, png, "-b", "8", *options)


def differing_cells(a, b):
    if a[:2] != b[:2]:
        return f"sizes differ: {a[0]} x {a[1]} and {b[0]} x {b[1]} pixels"
    cells = sorted({(x // 8, y // 16) for y in range(a[1]) for x in range(a[0])
                    if a[2][y][x] != b[2][y][x]})
    return f"cells differ: {cells[:10]}" if cells else None


# An ANSI screen of box drawing, blocks, shades, accents and colours, 80 columns.
ANSI_TWIN = (b"\x1b[0m\x1b[1;33;44m\xc9" + b"\xcd" * 20 + b"\xbb\x1b[0m\r\n"
             b"\x1b[36m\xba\x1b[1;37m Caf\x82 \xdb\xb2\xb1\xb0 \x1b[32m\xdc\xdf\xfe \x1b[0;35m"
             b"\xe1\xe3\xea\xf8\xfb \x1b[36m\xba\r\n"
             b"\x1b[36m\xc8" + b"\xcd" * 20 + b"\xbc\x1b[0m\r\n"
             b"\x1b[5C\x1b[41m\xb3\xc4\xc5\xda\xbf\xc0\xd9\x1b[0m\x1b[2A\x1b[30C\x1b[1;31m\x03\x0e\x01")


def checks(cellconv, path, results):
    """Appends to `results` each check's name and error (None when it holds); `path`
    names a file in a scratch folder."""
    def write(name, data):
        with open(path(name), "wb") as file:
            file.write(data)
        return path(name)

    def same_as_twin(name, utf8_name, utf8, twin_name, twin, *twin_options, cellconv_options=()):
        """cellconv's XBin of the UTF-8 file, drawn by ansilove, against ansilove's twin."""
        source = write(utf8_name, utf8)
        write(twin_name, twin)
        xbin = path(utf8_name + ".xb")
        run(cellconv, *cellconv_options, source, xbin)
        results.append((name, differing_cells(
            render(xbin, path("ours.png")),
            render(path(twin_name), path("twin.png"), *twin_options))))

    # The control pictures 3, 14 and 1 are drawn: exported as ♥ ♫ ☺.
    utf8 = as_utf8(ANSI_TWIN, drawn_controls=(1, 3, 14))
    same_as_twin("a UTF-8 ANSI screen and its code page 437 twin", "screen.ans", utf8,
                 "twin.ans", ANSI_TWIN)
    same_as_twin("the same with a byte-order mark, named .utf8ans", "screen.utf8ans",
                 b"\xef\xbb\xbf" + utf8, "twin.ans", ANSI_TWIN)

    # Every character, 64 a row: U+0000 for 0, the arrows for 26 and 27, the pictures of
    # TAB, LF and CR, all drawn.
    rows = [bytes(range(start, start + 64)) for start in range(0, 256, 64)]
    every = "\r\n".join("".join(unicode_form(b) for b in row) for row in rows).encode()
    cells = b"".join(bytes(b for c in row for b in (c, 7)) + b" \x07" * 16 for row in rows)
    same_as_twin("every one of the 256 characters read from UTF-8", "every.ans", every,
                 "every.bin", cells, "-c", "80")

    # A character with no code page 437 form.
    rounded = write("rounded.ans", "┌─╮\r\n│™│".encode())
    refused = run(cellconv, rounded, path("rounded.xb"), ok=False)
    expected = (f"cellconv: {rounded}: character U+256E at column 2, row 0 has no code page "
                "437 form: --replace draws a look-alike or '?' instead; the text was read as UTF-8 by "
                "its content: --encoding cp437 reads it as code page 437")
    problem = None
    if refused.returncode != 1 or refused.stderr.decode().strip() != expected:
        problem = f"status {refused.returncode}, {refused.stderr.decode().strip()!r}"
    elif os.path.exists(path("rounded.xb")):
        problem = "an output file was left"
    results.append(("a character with no code page 437 form is refused, no output", problem))
    same_as_twin("with --replace, a look-alike or '?'", "rounded.ans", "┌─╮\r\n│™│".encode(),
                 "rounded-twin.ans", b"\xda\xc4\xbf\r\n\xb3?\xb3",
                 cellconv_options=("--replace",))

    # Plain text.
    nfo = (b"  \xdb\xdb\xdb\xdc  release info\r\n\tname:\tTHE.TOOL\r\n"
           + b"\xc4" * 100 + b"\r\n" + b"x" * 72 + b"\ty\r\n"
           + b"\x1b[1;32mgreen\x1b[0m and grey\r\n\r\n\xb0\xb1\xb2")
    same_as_twin("an .nfo in UTF-8 and its code page 437 twin", "release.nfo", as_utf8(nfo),
                 "twin.nfo", nfo)
    same_as_twin("an .asc in code page 437", "logo.asc", nfo, "twin.asc", nfo)
    same_as_twin("a .txt in UTF-8 with a byte-order mark", "read.txt",
                 b"\xef\xbb\xbf" + as_utf8(nfo), "twin.txt", nfo)
    diz = (b"\xda" + b"\xc4" * 30 + b"\xbf\r\n\xb3 THE.TOOL v1.0\t\t  \xb3\r\n"
           b"\xc0" + b"\xc4" * 30 + b"\xd9\r\n\r\n")
    same_as_twin("a .diz in UTF-8, as wide as its text", "FILE_ID.DIZ", as_utf8(diz),
                 "twin.diz", diz)
    wide = b"x" * 73 + b"\r\nnext\r\n" + b"y" * 90 + b"\r\nend"
    same_as_twin("a .diz whose lines wrap at 80", "wide.diz", wide, "wide-twin.diz", wide)


if __name__ == "__main__":
    sys.exit(ansilove_checks(checks))
