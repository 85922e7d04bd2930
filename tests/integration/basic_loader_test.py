#!/usr/bin/env python3
"""A real BASIC interpreter reads the listing back, and saves the program cellunpack reads.

Runs cellpack on an input, MERGEs the listing into examples/loader.bas in pcbasic, saves the
merged program as text, runs it (a key press ends it), and compares the bytes the loader put
on its text screen with the image the input's values must give by the packing rules, computed
here from the values themselves. Then cellunpack takes the values back out of the saved
program, and cellpack must pack them into the very same listing. Last, examples/readscreen.bas,
the core of a loader of one's own, is merged into a program with DATA lines of its own and
must read the same cells. And the BSAVE form: cellconv writes the values as a BSAVE file, which
examples/bload.bas BLOADs into video memory, where the same cells must be; and a text page that
the interpreter itself BSAVEd reads back in cellconv as the bytes the program put there.

The same for an 80 x 25 screen of made-up cells (every character byte, every attribute byte):
cellconv makes its listing of a BIN file, which examples/loader80.bas shows in WIDTH 80 and
examples/readscreen80.bas reads, and cellconv reads the program the interpreter saved; its BSAVE
image, which examples/bload80.bas BLOADs; and the 80-column page the interpreter BSAVEs, which
cellconv reads as 80 x 25. The interpreter without a display keeps 25 rows, so the pages of
80 x 43 and 80 x 50 screens are checked byte for byte against BSAVE's layout instead, as is the
80 x 25 one; those checks need no interpreter and run first. Last, each loader is given the
files of the other sizes (a listing, or a BSAVE page) and must stop with its message, drawing
nothing, while its own size is drawn beside a second screen merged from 40000.

usage: basic_loader_test.py CELLPACK CELLUNPACK CELLCONV SOURCE_DIR [CHECK...]
  CHECK: one of the names in CHECKS below, which tests/CMakeLists.txt runs as a test each; all of
  them when none is named. --checks alone prints their names.
Exit status 77 (skipped) when pcbasic is missing, unless CELLPACK_REQUIRE_BASIC=1 or a check
that needs no interpreter failed.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

from outcomes import missing, report
FIELD = re.compile(rb"[ \t\n\v\f\r]*([+-]?)([0-9]*)")


def field_value(field):
    """A field's value modulo 2^32: white space, a sign, digits up to the first non-digit."""
    sign, digits = FIELD.match(field).groups()
    value = int(digits or b"0")
    return (-value if sign == b"-" else value) % 2**32


def expected_cells(data):
    """(character byte, attribute byte) of each cell of a well-formed input."""
    text = data.split(b"\x1a")[0].replace(b"\r", b"")
    values = [field_value(field) for field in text.split(b",")]
    assert len(values) == 3000, f"the input holds {len(values)} values"
    cells = []
    for cell in range(1000):
        character, upper, lower = values[cell], values[1000 + cell], values[2000 + cell]
        attribute = (0x80 if character & 0x0F00 else 0) | ((upper << 4) & 0xF0) | (lower & 0xFF)
        cells.append((character & 0xFF, attribute))
    return cells


def wide_range_input():
    """3000 values from all over the 32-bit range and past it, as a script might write them."""
    rng = random.Random(20261213)
    edges = [0, 1, -1, 255, 256, 4095, 4096, 2**31 - 1, -(2**31), 2**32 - 1, 2**32, 10**12, -(10**12)]
    values = edges + [rng.randrange(-(2**31), 2**32) for _ in range(3000 - len(edges))]
    rng.shuffle(values)
    fields = [f" {value}" if i % 7 == 0 else str(value) for i, value in enumerate(values)]
    lines = [",".join(fields[i:i + 40]) for i in range(0, 3000, 40)]
    return (",\n".join(lines) + "\n").encode()


def made_up_cells(count, seed):
    """(character, attribute) of `count` cells: every character byte and every attribute byte
    (with 256 cells or more), the rest of the attributes at random, all in a shuffled order."""
    rng = random.Random(seed)
    characters = [cell % 256 for cell in range(count)]
    attributes = list(range(256)) + [rng.randrange(256) for _ in range(count - 256)]
    rng.shuffle(characters)
    rng.shuffle(attributes)
    return list(zip(characters, attributes))


def cell_bytes(cells):
    """Cells as video memory and BIN hold them: the character byte, then the attribute byte."""
    return bytes(byte for cell in cells for byte in cell)


def bsave_page(cells):
    """The text page of `cells` as BASIC's BSAVE writes it: FD, segment B800, offset 0 and the
    length, each two bytes little-endian; the bytes; a final Ctrl-Z."""
    page = cell_bytes(cells)
    return b"\xfd\x00\xb8\x00\x00" + len(page).to_bytes(2, "little") + page + b"\x1a"


def cellconv_output(cellconv, arguments, data=None):
    """What cellconv writes on standard output for `arguments` (with `data` on standard input),
    or None and what went wrong."""
    run = subprocess.run([cellconv, *arguments], input=data, capture_output=True, check=False)
    if run.returncode != 0:
        return None, f"cellconv {' '.join(arguments)} failed: {run.returncode} {run.stderr!r}"
    return run.stdout, None


def bin_screen(data):
    """The width and the cells of a BIN file that ends with a SAUCE record (and no comments):
    the cells, Ctrl-Z, and the 128-byte record, whose FileType is half the width."""
    record = data[-128:]
    if record[:7] != b"SAUCE00" or record[94] != 5 or data[-129] != 0x1A:
        return None, None
    cells = data[:-129]
    return 2 * record[95], list(zip(cells[0::2], cells[1::2]))


def first_difference(got, expected):
    """Where two lists of cells part, for a message."""
    wrong = [i for i in range(min(len(got), len(expected))) if got[i] != expected[i]]
    return (f"{len(got)} cells where {len(expected)} were expected, {len(wrong)} differ; first: "
            + ", ".join(f"cell {i} {got[i]} != {expected[i]}" for i in wrong[:3]))


def check_80_column_pages(cellconv, workdir):
    """cellconv's BSAVE images of 80-column pictures, each on the smallest text screen that holds
    it (a shorter picture's rows below it blank: a space, light grey on black), compared byte
    for byte with BSAVE's layout. Returns (name, error) pairs."""
    results = []
    for rows, screen_rows in ((25, 25), (40, 43), (50, 50)):
        picture = made_up_cells(80 * rows, rows)
        write(workdir, "PICTURE.BIN", cell_bytes(picture))
        image, error = cellconv_output(
            cellconv, ["--columns", "80", os.path.join(workdir, "PICTURE.BIN"), "--to", "bsave", "-"])
        expected = bsave_page(picture + [(0x20, 0x07)] * (80 * (screen_rows - rows)))
        if error is None and image != expected:
            error = (f"{len(image)} bytes, header {image[:7].hex(' ')}, where {len(expected)} "
                     f"bytes with the header {expected[:7].hex(' ')} were expected, "
                     f"{'the same' if image[7:] == expected[7:] else 'other'} cells and end")
        results.append((f"an 80 x {rows} picture as the BSAVE page of 80 x {screen_rows}", error))
    return results


def pack(cellpack, data):
    listing = subprocess.run([cellpack], input=data, capture_output=True, check=False)
    if listing.returncode != 0 or listing.stderr != b"count:2999\r\n":
        return None, f"cellpack failed: {listing.returncode} {listing.stderr!r}"
    return listing.stdout, None


def write(workdir, name, data):
    with open(os.path.join(workdir, name), "wb") as out:
        out.write(data)


def run_basic(workdir, commands, made, keys=None):
    """Runs `commands` in pcbasic (with `keys` typed ahead); None, or what went wrong when it
    did not make every file named in `made`, which are removed first."""
    for name in made:
        if os.path.exists(os.path.join(workdir, name)):
            os.remove(os.path.join(workdir, name))
    basic = subprocess.run(
        ["pcbasic", "--interface=none", "--quit=True", *([f"--keys={keys}"] if keys else []),
         f"--exec={commands}"],
        cwd=workdir, stdin=subprocess.DEVNULL, capture_output=True, timeout=300, check=False)
    for name in made:
        if not os.path.exists(os.path.join(workdir, name)):
            return f"no {name}; pcbasic said: {basic.stdout!r} {basic.stderr!r}"
    return None


def screen_cells(workdir):
    """The (character, attribute) pairs a program wrote to CELLS.TXT, a cell a line."""
    with open(os.path.join(workdir, "CELLS.TXT"), "rb") as cells_file:
        # BASIC ends the text files it writes with a Ctrl-Z.
        numbers = [int(n) for n in cells_file.read().split(b"\x1a")[0].split()]
    return list(zip(numbers[0::2], numbers[1::2]))


def run_through_basic(listing, loader, workdir):
    """The cells the loader put on the screen, and the merged program as the interpreter saved it."""
    write(workdir, "SCREEN.BAS", listing)
    shutil.copy(loader, os.path.join(workdir, "LOADER.BAS"))
    # The loader waits for a key once the screen is drawn; the key is typed ahead.
    error = run_basic(workdir, 'LOAD "LOADER.BAS":MERGE "SCREEN.BAS":SAVE "MERGED.BAS",A:RUN',
                      ("CELLS.TXT", "MERGED.BAS"), keys=" ")
    if error:
        return None, None, error
    with open(os.path.join(workdir, "MERGED.BAS"), "rb") as saved:
        program = saved.read()
    return screen_cells(workdir), program, None


def own_program(cells):
    """A program with DATA lines of its own before the listing's, which READs a screen of
    `cells` cells through GOSUB 1000 and writes them to CELLS.TXT."""
    return f"""10 DATA 7,8,9
20 GOSUB 1000
30 RESTORE: READ X, Y, Z
40 OPEN "O", #1, "CELLS.TXT"
50 FOR I = 0 TO {cells - 1}: PRINT #1, C%(I); A%(I): NEXT I
60 CLOSE #1
70 END
""".replace("\n", "\r\n").encode()


def run_own_loader(listing, reader, cells, workdir):
    """The cells that a reader such as examples/readscreen.bas reads, merged into a program with
    DATA of its own."""
    write(workdir, "SCREEN.BAS", listing)
    write(workdir, "OWN.BAS", own_program(cells))
    shutil.copy(reader, os.path.join(workdir, "READSCR.BAS"))
    error = run_basic(workdir, 'LOAD "OWN.BAS":MERGE "READSCR.BAS":MERGE "SCREEN.BAS":RUN',
                      ("CELLS.TXT",))
    return (None, error) if error else (screen_cells(workdir), None)


def run_bload(image, bload, workdir):
    """The cells that a program such as examples/bload.bas finds on the screen after BLOADing
    `image` as SCREEN.BSV."""
    write(workdir, "SCREEN.BSV", image)
    shutil.copy(bload, os.path.join(workdir, "BLOAD.BAS"))
    error = run_basic(workdir, 'RUN "BLOAD.BAS"', ("CELLS.TXT",), keys=" ")
    return (None, error) if error else (screen_cells(workdir), None)


def basic_says(workdir, commands, keys=None):
    """What pcbasic prints to its screen while it runs `commands`, and the cells the program
    wrote to CELLS.TXT (None when it wrote none)."""
    for name in ("CELLS.TXT", "SAID.TXT"):
        if os.path.exists(os.path.join(workdir, name)):
            os.remove(os.path.join(workdir, name))
    subprocess.run(
        ["pcbasic", "--interface=none", "--quit=True", "--output=SAID.TXT",
         *([f"--keys={keys}"] if keys else []), f"--exec={commands}"],
        cwd=workdir, stdin=subprocess.DEVNULL, capture_output=True, timeout=300, check=False)
    with open(os.path.join(workdir, "SAID.TXT"), "rb") as said:
        # It ends what it prints with a byte 0xFF.
        text = said.read().decode("latin-1").replace("\r", "").replace("\xff", "")
    made = os.path.exists(os.path.join(workdir, "CELLS.TXT"))
    return text, screen_cells(workdir) if made else None


def outcome(text, cells, expected, message):
    """None when a loader drew `expected` (message None) or printed each line of `message`
    and drew nothing; else what it did instead."""
    if message is None:
        if cells is None:
            return f"drew nothing; it said {text!r}"
        return None if cells == expected else first_difference(cells, expected)
    if cells is not None:
        return f"drew {len(cells)} cells where it should have said {message[0]!r}"
    said = text.splitlines()
    missing_lines = [line for line in message if line not in said]
    return f"it said {text!r}, not {missing_lines!r}" if missing_lines else None


# Fills a 40-column text page and then an 80-column one with bytes of a known pattern, and
# BSAVEs each. (AND takes integers, below 32768.)
BSAVING_PROGRAM = b"""10 DEF SEG = &HB800
20 SCREEN 0: WIDTH 40
30 FOR I = 0 TO 1999: POKE I, (I * 7 + 3) AND 255: NEXT I
40 BSAVE "SAVED40.BSV", 0, 2000
50 WIDTH 80
60 FOR I = 0 TO 3999: POKE I, (I * 5 + 3) AND 255: NEXT I
70 BSAVE "SAVED80.BSV", 0, 4000
80 DEF SEG: END
""".replace(b"\n", b"\r\n")


def read_basic_bsaves(cellconv, workdir):
    """(name, error) of each page the interpreter BSAVEd: cellconv must read the 40-column one
    as the values of the bytes POKEd there, and the 80-column one as a BIN 80 columns wide of
    those bytes."""
    write(workdir, "SAVE.BAS", BSAVING_PROGRAM)
    names = ("a 40-column page BSAVEd by BASIC", "an 80-column page BSAVEd by BASIC")
    error = run_basic(workdir, 'RUN "SAVE.BAS"', ("SAVED40.BSV", "SAVED80.BSV"))
    if error:
        return [(name, error) for name in names]
    values, forty = cellconv_output(cellconv, ["--to", "values", os.path.join(workdir, "SAVED40.BSV"), "-"])
    if forty is None:
        read = [int(v) for v in values.replace(b"\r\n", b"").split(b",")]
        pattern = [(i * 7 + 3) & 0xFF for i in range(2000)]
        expected = pattern[0::2] + [a >> 4 for a in pattern[1::2]] + [a & 15 for a in pattern[1::2]]
        forty = None if read == expected else "the values differ from the bytes BASIC saved"
    data, eighty = cellconv_output(cellconv, ["--to", "bin", os.path.join(workdir, "SAVED80.BSV"), "-"])
    if eighty is None:
        width, cells = bin_screen(data)
        pattern = [(i * 5 + 3) & 0xFF for i in range(4000)]
        if width != 80:
            eighty = f"cellconv's BIN of it says a width of {width}, not 80"
        elif cells != list(zip(pattern[0::2], pattern[1::2])):
            eighty = first_difference(cells, list(zip(pattern[0::2], pattern[1::2])))
    return list(zip(names, (forty, eighty)))


def repack(cellpack, cellunpack, program):
    """cellpack's listing of the values cellunpack takes out of a saved program."""
    values = subprocess.run([cellunpack], input=program, capture_output=True, check=False)
    if values.returncode != 0 or values.stderr:
        return None, f"cellunpack failed: {values.returncode} {values.stderr!r}"
    return pack(cellpack, values.stdout)


def check_40_columns(cellpack, cellunpack, cellconv, examples, workdir):
    """(name, error) of each input's screen through cellpack, the 40-column examples and back."""
    with open(os.path.join(examples, "screen.csv"), "rb") as sample:
        inputs = {"examples/screen.csv": sample.read(), "wide-range values": wide_range_input()}
    results = []
    for name, data in inputs.items():
        listing, error = pack(cellpack, data)
        if error is None:
            got, program, error = run_through_basic(listing, os.path.join(examples, "loader.bas"), workdir)
        expected = expected_cells(data)
        if error is None and got != expected:
            error = first_difference(got, expected)
        if error is None:
            again, error = repack(cellpack, cellunpack, program)
            if error is None and again != listing:
                error = "the saved program, unpacked and packed again, gives another listing"
        if error is None:
            own, error = run_own_loader(listing, os.path.join(examples, "readscreen.bas"), 1000, workdir)
            if error is None and own != expected:
                error = "examples/readscreen.bas, in a program with DATA of its own, reads other cells"
        if error is None:
            image, error = cellconv_output(cellconv, ["--from", "values", "--to", "bsave", "-", "-"], data)
        if error is None:
            loaded, error = run_bload(image, os.path.join(examples, "bload.bas"), workdir)
            if error is None and loaded != expected:
                error = "examples/bload.bas finds other cells on the screen after BLOAD"
        results.append((name, error))
    # Crunched: the remark lines deleted to save memory, the DATA lines keeping their numbers.
    data = inputs["examples/screen.csv"]
    listing, error = pack(cellpack, data)
    if error is None:
        crunched = b"".join(line for line in listing.splitlines(keepends=True) if b" ' " not in line)
        got, program, error = run_through_basic(crunched, os.path.join(examples, "loader.bas"), workdir)
    if error is None and got != expected_cells(data):
        error = first_difference(got, expected_cells(data))
    if error is None:
        again, error = repack(cellpack, cellunpack, program)
        if error is None and again != listing:
            error = "the saved program without remarks, unpacked and packed again, gives another listing"
    results.append(("examples/screen.csv without its remarks", error))
    return results


def check_80_columns(cellconv, examples, workdir):
    """(name, error) of an 80 x 25 screen of made-up cells through cellconv and the 80-column
    examples: its listing shown by loader80.bas, read by readscreen80.bas, and read back by
    cellconv from the program as the interpreter saved it; its BSAVE image BLOADed by
    bload80.bas."""
    cells = made_up_cells(2000, 8025)
    write(workdir, "SCREEN80.BIN", cell_bytes(cells))
    picture = ["--columns", "80", os.path.join(workdir, "SCREEN80.BIN")]
    results = []

    listing, error = cellconv_output(cellconv, [*picture, "--to", "listing", "-"])
    if error is None:
        got, _, error = run_through_basic(listing, os.path.join(examples, "loader80.bas"), workdir)
        if error is None and got != cells:
            error = first_difference(got, cells)
    if error is None:
        data, error = cellconv_output(cellconv, [os.path.join(workdir, "MERGED.BAS"), "--to", "bin", "-"])
        if error is None and bin_screen(data) != (80, cells):
            error = "cellconv reads the program the interpreter saved as another screen"
    results.append(("an 80 x 25 listing shown by examples/loader80.bas and saved", error))

    error = "no listing" if listing is None else None
    if error is None:
        own, error = run_own_loader(listing, os.path.join(examples, "readscreen80.bas"), 2000, workdir)
        if error is None and own != cells:
            error = first_difference(own, cells)
    results.append(("the 80 x 25 listing read by examples/readscreen80.bas", error))

    image, error = cellconv_output(cellconv, [*picture, "--to", "bsave", "-"])
    if error is None:
        loaded, error = run_bload(image, os.path.join(examples, "bload80.bas"), workdir)
        if error is None and loaded != cells:
            error = first_difference(loaded, cells)
    results.append(("an 80 x 25 BSAVE image BLOADed by examples/bload80.bas", error))
    return results


def hex_listing_message(reader, columns, last, verb="draws"):
    """What a hex loader says of a listing that is not its own size."""
    article = "an" if columns == 80 else "a"
    return [f"{reader} {verb} {article} {columns} x 25 listing, lines 30000-{last};",
            "the DATA merged is not one. Make one with:",
            f"cellconv --size {columns}x25 PICTURE SCREEN.BAS"]


def check_other_sizes(cellconv, examples, workdir, loaders):
    """(name, error) of each hex loader given the listing of each screen: its own size is drawn
    (with a second screen merged from 40000 beside it); each other size, an 80 x 26 picture's
    80 x 43, a listing whose remarks were deleted, a packed listing and no listing at all stop
    with a message that names the size the loader takes and the cellconv command that makes
    one, and nothing is drawn. Only the rows of the table for the loaders named in `loaders`."""
    screens = {}
    for name, columns, rows in (("40 x 25", 40, 25), ("80 x 25", 80, 25),
                                ("80 x 26", 80, 26), ("80 x 50", 80, 50)):
        cells = made_up_cells(columns * rows, columns + rows)
        write(workdir, "PICTURE.BIN", cell_bytes(cells))
        picture = ["--columns", str(columns), os.path.join(workdir, "PICTURE.BIN")]
        listing, error = cellconv_output(cellconv, [*picture, "--to", "listing", "-"])
        packed, packed_error = cellconv_output(cellconv, [*picture, "--packed", "--to", "listing", "-"])
        second, second_error = cellconv_output(cellconv, [*picture, "--line", "40000", "--to", "listing", "-"])
        if error or packed_error or second_error:
            return [(f"the listings of an {name} picture", error or packed_error or second_error)]
        screens[name] = listing
        screens[f"packed {name}"] = packed
        screens[f"{name} from 40000"] = second
        screens[f"{name} without remarks"] = b"".join(
            line for line in listing.splitlines(keepends=True) if b" ' " not in line)
        screens[f"{name} cells"] = cells
    screens["no listing"] = b""

    loader40 = hex_listing_message("loader.bas", 40, 32510)
    loader80 = hex_listing_message("loader80.bas", 80, 35010)
    reader40 = hex_listing_message("readscreen.bas", 40, 32510, "reads")
    reader80 = hex_listing_message("readscreen80.bas", 80, 35010, "reads")
    # The listings merged, and the screen drawn or the lines said. An 80 x 26 picture is
    # written as the 80 x 43 screen that holds it.
    table = (
        ("loader.bas", ("40 x 25", "80 x 25 from 40000"), "40 x 25"),
        ("loader.bas", ("40 x 25 without remarks", "40 x 25 from 40000"), "40 x 25"),
        ("loader.bas", ("80 x 25",), loader40),
        ("loader.bas", ("80 x 25 without remarks",), loader40),
        ("loader.bas", ("80 x 26",), loader40),
        ("loader.bas", ("packed 40 x 25",), loader40),
        ("loader.bas", ("no listing",), loader40),
        ("loader80.bas", ("80 x 25", "80 x 50 from 40000"), "80 x 25"),
        ("loader80.bas", ("80 x 25 without remarks",), "80 x 25"),
        ("loader80.bas", ("40 x 25",), loader80),
        ("loader80.bas", ("80 x 26",), loader80),
        ("loader80.bas", ("80 x 26 without remarks",), loader80),
        ("loader80.bas", ("80 x 50",), loader80),
        ("loader80.bas", ("packed 80 x 25",), loader80),
        ("readscreen.bas", ("40 x 25", "40 x 25 from 40000"), "40 x 25"),
        ("readscreen.bas", ("80 x 25",), reader40),
        ("readscreen.bas", ("80 x 25 without remarks",), reader40),
        ("readscreen.bas", ("no listing",), reader40),
        ("readscreen80.bas", ("80 x 25 without remarks", "80 x 25 from 40000"), "80 x 25"),
        ("readscreen80.bas", ("40 x 25",), reader80),
        ("readscreen80.bas", ("80 x 26",), reader80),
        ("readscreen80.bas", ("no listing",), reader80),
    )
    results = []
    for loader, merged, expected in table:
        if loader not in loaders:
            continue
        for at, name in enumerate(merged):
            write(workdir, f"PART{at}.BAS", screens[name])
        merges = "".join(f':MERGE "PART{at}.BAS"' for at in range(len(merged)))
        shutil.copy(os.path.join(examples, loader), os.path.join(workdir, "LOADER.BAS"))
        if loader.startswith("readscreen"):
            cells = 2000 if "80" in loader else 1000
            write(workdir, "OWN.BAS", own_program(cells))
            commands = f'LOAD "OWN.BAS":MERGE "LOADER.BAS"{merges}:RUN'
        else:
            commands = f'LOAD "LOADER.BAS"{merges}:RUN'
        text, cells = basic_says(workdir, commands, keys=" ")
        drawn = isinstance(expected, str)
        error = outcome(text, cells, screens[f"{expected} cells"] if drawn else None,
                        None if drawn else expected)
        results.append((f"examples/{loader} with {' and '.join(merged)}: "
                        + ("drawn" if drawn else "refused"), error))
    return results


def check_bsave_sizes(examples, workdir):
    """(name, error) of the BLOAD loaders given a file of each kind: the page of their own size
    is drawn; the page of another screen (the length in its header says which), a file that is
    no BSAVE image and a missing file stop with a message, and nothing is drawn or made."""
    pages = {columns * rows: made_up_cells(columns * rows, rows) for columns, rows in
             ((40, 25), (80, 25), (80, 43), (80, 50))}

    def size_message(loader, columns, bytes_held):
        article = "an" if columns == 80 else "a"
        return [f"SCREEN.BSV is a page of {bytes_held} bytes; {loader} shows {article} {columns} x 25 "
                f"page of {columns * 50}.",
                f"Make one with: cellconv --size {columns}x25 PICTURE SCREEN.BSV"]

    not_bsave = ["SCREEN.BSV is not a BSAVE file."]
    # The file given (None: no file), and the page drawn or the lines said.
    table = (
        ("bload.bas", "a 40 x 25 page", bsave_page(pages[1000]), 1000),
        ("bload.bas", "an 80 x 25 page", bsave_page(pages[2000]), size_message("bload.bas", 40, 4000)),
        ("bload.bas", "an 80 x 43 page", bsave_page(pages[3440]), size_message("bload.bas", 40, 6880)),
        ("bload.bas", "a 40 x 25 page without the final Ctrl-Z", bsave_page(pages[1000])[:-1], 1000),
        ("bload.bas", "a BIN file of 40 x 25", cell_bytes(pages[1000]), not_bsave),
        ("bload.bas", "a file of 3 bytes", b"\xfd\x00\xb8", not_bsave),
        ("bload.bas", "a 40 x 25 page cut short", bsave_page(pages[1000])[:1500],
         ["SCREEN.BSV is cut short: its header says 2000 bytes."]),
        ("bload.bas", "no file", None, ["File not found in 70"]),
        ("bload80.bas", "an 80 x 25 page", bsave_page(pages[2000]), 2000),
        ("bload80.bas", "a 40 x 25 page", bsave_page(pages[1000]), size_message("bload80.bas", 80, 2000)),
        ("bload80.bas", "an 80 x 50 page", bsave_page(pages[4000]), size_message("bload80.bas", 80, 8000)),
    )
    results = []
    for loader, name, image, expected in table:
        if os.path.exists(os.path.join(workdir, "SCREEN.BSV")):
            os.remove(os.path.join(workdir, "SCREEN.BSV"))
        if image is not None:
            write(workdir, "SCREEN.BSV", image)
        shutil.copy(os.path.join(examples, loader), os.path.join(workdir, "BLOAD.BAS"))
        text, cells = basic_says(workdir, 'RUN "BLOAD.BAS"', keys=" ")
        drawn = isinstance(expected, int)
        error = outcome(text, cells, pages[expected] if drawn else None, None if drawn else expected)
        if error is None and image is None and os.path.exists(os.path.join(workdir, "SCREEN.BSV")):
            error = "an empty SCREEN.BSV was made"
        results.append((f"examples/{loader} with {name}: " + ("drawn" if drawn else "refused"), error))
    return results


# The checks by name, each a test of its own in tests/CMakeLists.txt so that they run side by
# side: whether it needs the interpreter, and (cellpack, cellunpack, cellconv, examples, scratch
# folder) -> (name, error) pairs.
CHECKS = {
    "pages": (False, lambda pack, unpack, conv, examples, work: check_80_column_pages(conv, work)),
    "40_columns": (True, lambda pack, unpack, conv, examples, work: check_40_columns(
        pack, unpack, conv, examples, work)),
    "80_columns": (True, lambda pack, unpack, conv, examples, work: check_80_columns(
        conv, examples, work)),
    "loader_other_sizes": (True, lambda pack, unpack, conv, examples, work: check_other_sizes(
        conv, examples, work, ("loader.bas",))),
    "loader80_other_sizes": (True, lambda pack, unpack, conv, examples, work: check_other_sizes(
        conv, examples, work, ("loader80.bas",))),
    "readscreen_other_sizes": (True, lambda pack, unpack, conv, examples, work: check_other_sizes(
        conv, examples, work, ("readscreen.bas", "readscreen80.bas"))),
    "bsave_sizes": (True, lambda pack, unpack, conv, examples, work: check_bsave_sizes(examples, work)),
    "basic_bsaves": (True, lambda pack, unpack, conv, examples, work: read_basic_bsaves(conv, work)),
}


def main():
    if sys.argv[1:] == ["--checks"]:  # the names, for tests/CMakeLists.txt
        print(";".join(CHECKS))
        return 0
    cellpack, cellunpack, cellconv, source_dir = sys.argv[1:5]
    names = sys.argv[5:] or list(CHECKS)
    unknown = [name for name in names if name not in CHECKS]
    if unknown:
        print(f"unknown checks {unknown}; the checks are {list(CHECKS)}")
        return 2
    examples = os.path.join(source_dir, "examples")
    programs = (cellpack, cellunpack, cellconv, examples)
    with tempfile.TemporaryDirectory() as workdir:
        # Those that need no interpreter first.
        failures = sum(report(CHECKS[name][1](*programs, workdir))
                       for name in names if not CHECKS[name][0])
        basic = [name for name in names if CHECKS[name][0]]
        if not basic:
            return 1 if failures else 0
        status = missing("pcbasic", "CELLPACK_REQUIRE_BASIC", "python3-pcbasic")
        if status is not None:
            return 1 if failures else status
        # pcbasic reads its configuration and keeps its session state under HOME, or where
        # XDG_CONFIG_HOME and XDG_DATA_HOME say: this test's own, not the user's nor another
        # test's running beside it.
        os.environ["HOME"] = workdir
        os.environ["XDG_CONFIG_HOME"] = os.path.join(workdir, ".config")
        os.environ["XDG_DATA_HOME"] = os.path.join(workdir, ".local", "share")
        for name in basic:
            failures += report(CHECKS[name][1](*programs, workdir))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
