#!/usr/bin/env python3
"""A real BASIC interpreter draws packed listings with examples/drawpacked.bas, and tells what
each listing costs.

For several screens (the sample, made-up cells of every byte at 40 x 25 and 80 x 25, random
cells, runs across row ends, long runs of each kind of token), cellconv writes the packed listing; a program sets WIDTH 40 or 80,
RESTOREs the listing's first line, GOSUBs the loader and PEEKs the text page back, which must
hold the cells. A listing written by hand with every head of the coding must be drawn and read
back as the coding's rules say. Windows of the text art drawn for the tests (fixtures/*.ans) must come out of
the packed listing as they come out of the hex listing, drawn by BASIC's READ and POKE. Three
screens in one program, a hex listing and two packed ones, are each drawn after their own
RESTORE. drawpacked sets the width a screen takes, and refuses a screen taller than the page and
DATA that is no packed screen; examples/show.bas draws its two screens, or its one, though
their remarks were deleted. And the BASIC memory that cellconv --info tells for the
hex and the packed listing must be what FRE(0) loses when the listing is merged.

usage: packed_loader_test.py CELLCONV SOURCE_DIR [CHECK...]
  CHECK: one of the names in CHECKS below, which tests/CMakeLists.txt runs as a test each; all of
  them when none is named. --checks alone prints their names.
Exit status 77 (skipped) when pcbasic is missing, unless CELLPACK_REQUIRE_BASIC=1.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

from outcomes import missing, report


def crlf(text):
    return text.replace("\n", "\r\n").encode()


def write(workdir, name, data):
    with open(os.path.join(workdir, name), "wb") as out:
        out.write(data)


def cellconv(program, *arguments):
    run = subprocess.run([program, *arguments], capture_output=True, check=False)
    if run.returncode != 0:
        raise RuntimeError(f"cellconv {' '.join(arguments)}: {run.stderr!r}")
    return run.stdout


def run_basic(workdir, commands, made):
    for name in made:
        if os.path.exists(os.path.join(workdir, name)):
            os.remove(os.path.join(workdir, name))
    basic = subprocess.run(["pcbasic", "--interface=none", "--quit=True", f"--exec={commands}"],
                           cwd=workdir, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=300, check=False)
    for name in made:
        if not os.path.exists(os.path.join(workdir, name)):
            raise RuntimeError(f"no {name}; pcbasic said: {basic.stdout!r} {basic.stderr!r}")


def basic_says(workdir, commands, made, keys=None):
    """Runs `commands` in pcbasic (with `keys` typed ahead), the files named in `made` removed
    first; what it printed to its screen."""
    for name in (*made, "SAID.TXT"):
        if os.path.exists(os.path.join(workdir, name)):
            os.remove(os.path.join(workdir, name))
    subprocess.run(["pcbasic", "--interface=none", "--quit=True", "--output=SAID.TXT",
                    *([f"--keys={keys}"] if keys else []), f"--exec={commands}"],
                   cwd=workdir, stdin=subprocess.DEVNULL, capture_output=True, timeout=300, check=False)
    with open(os.path.join(workdir, "SAID.TXT"), "rb") as said:
        # pcbasic ends what it prints with a byte 0xFF.
        return said.read().decode("latin-1").replace("\r", "").replace("\xff", "")


def numbers(workdir, name):
    with open(os.path.join(workdir, name), "rb") as numbers_file:
        return [int(float(n)) for n in numbers_file.read().split(b"\x1a")[0].split()]


def dump(name, cells):
    """BASIC lines that write the `cells` cells of the text page to `name`, a byte a number."""
    return (f'DEF SEG=&HB800: OPEN "O", #1, "{name}": FOR I=0 TO {2 * cells - 1}: '
            f'PRINT #1, PEEK(I): NEXT I: CLOSE #1: DEF SEG')


def key_dump(name):
    """BASIC lines that write the code of the key K$ to `name`, or 0 when K$ is empty."""
    return f'OPEN "O", #1, "{name}": PRINT #1, ASC(K$ + CHR$(0)): CLOSE #1'


def drawn(cellconv_exe, workdir, picture, columns, cells):
    """The bytes of the text page after drawpacked draws the packed listing of `picture`."""
    write(workdir, "LISTING.BAS", cellconv(cellconv_exe, *picture, "--packed", "--to", "listing", "-"))
    write(workdir, "MAIN.BAS", crlf(
        f"10 SCREEN 0: WIDTH {columns}: RESTORE 30000: GOSUB 60000\n20 {dump('PAGE.TXT', cells)}\n"
        "30 X = PEEK(0): END\n"))
    run_basic(workdir, 'LOAD "MAIN.BAS":MERGE "DRAW.BAS":MERGE "LISTING.BAS":RUN', ["PAGE.TXT"])
    return numbers(workdir, "PAGE.TXT")


def hex_drawn(cellconv_exe, workdir, picture, columns):
    """The bytes of the text page after BASIC READs and POKEs the hex listing of `picture`."""
    cells = columns * 25
    write(workdir, "HEXWIN.BAS", cellconv(cellconv_exe, *picture, "--to", "listing", "-"))
    write(workdir, "MAIN.BAS", crlf(
        f"10 SCREEN 0: WIDTH {columns}: RESTORE 30000: DEF SEG=&HB800\n"
        f"20 FOR I=0 TO {cells - 1}: READ H$: POKE 2*I, VAL(\"&H\"+H$): NEXT\n"
        f"30 FOR I=0 TO {cells - 1}: READ H$: POKE 2*I+1, VAL(\"&H\"+H$): NEXT: DEF SEG\n"
        f"40 {dump('HEXPAGE.TXT', cells)}\n50 END\n"))
    run_basic(workdir, 'LOAD "MAIN.BAS":MERGE "HEXWIN.BAS":RUN', ["HEXPAGE.TXT"])
    return numbers(workdir, "HEXPAGE.TXT")


def long_runs():
    """40 x 25 cells that the writer codes with the long form of each kind of run: three rows of
    bytes used once, six rows that copy the one above, six rows of one byte, then ten rows of 40
    values, none the one before or the one above, that go in the table."""
    data = bytearray()
    for cell in range(1000):
        row = cell // 40
        if row < 9:
            character = ((cell if row < 3 else 80 + cell % 40) * 7 + 1) % 256
        else:
            character = 0xDB if row < 15 else 0x80 + (3 * cell + row) % 40
        data += bytes([character, 0x1E if row < 12 else 0x70])
    return bytes(data)


def made_up(count, seed, runs=False):
    """`count` cells of bytes: every byte value in turn, or random, or in runs."""
    if runs == "long":
        return long_runs()
    rng = random.Random(seed)
    if runs:
        data = bytearray()
        while len(data) < 2 * count:
            data += bytes([rng.choice([0x20, 0xB0, 0xDB, 0x41]), rng.choice([0x07, 0x1F, 0x4E])]) * rng.randrange(1, 60)
        return bytes(data[:2 * count])
    if seed is None:
        return bytes(at % 256 for at in range(2 * count))
    return bytes(rng.randrange(256) for _ in range(2 * count))


def sample_cells(examples):
    """The sample's cells by cellpack's packing rules, from its values."""
    with open(os.path.join(examples, "screen.csv"), "rb") as sample:
        values = [int(v) for v in sample.read().replace(b"\r", b"").replace(b"\n", b"").split(b",") if v]
    page = []
    for cell in range(1000):
        character, upper, lower = values[cell], values[1000 + cell], values[2000 + cell]
        page += [character & 0xFF, (0x80 if character & 0x0F00 else 0) | ((upper << 4) & 0xF0) | lower]
    return page


# The screens drawpacked draws, in groups that run as tests of their own: (name, columns, rows,
# seed, runs) of made-up cells, and (fixture, columns, at) of the art windows.
MADE_UP_40 = (("every byte, 40 x 25", 40, 25, None, False),
              ("random cells, 40 x 25", 40, 25, 1, False),
              ("runs across row ends, 40 x 25", 40, 25, 2, True),
              ("long runs of each kind, 40 x 25", 40, 25, 7, "long"))
MADE_UP_80 = (("every byte, 80 x 25", 80, 25, None, False),
              ("random cells, 80 x 25", 80, 25, 3, False),
              ("runs across row ends, 80 x 25", 80, 25, 4, True))
WINDOWS_40 = (("art.ans", 40, "0,0"), ("art.ans", 40, "40,0"), ("tall.ans", 40, "20,35"))
WINDOWS_80 = (("art.ans", 80, "0,0"), ("tall.ans", 80, "0,20"))


def check_screens(cellconv_exe, examples, workdir, sample=False, made_up_screens=(), windows=()):
    """drawpacked draws each screen: the sample, made-up cells, and windows of the fixtures,
    which must come out as BASIC's READ and POKE draw their hex listing."""
    results = []
    screens = []
    if sample:
        screens.append(("examples/screen.csv", [os.path.join(examples, "screen.csv")], 40, sample_cells(examples)))
    for name, columns, rows, seed, runs in made_up_screens:
        data = made_up(columns * rows, seed, runs)
        write(workdir, f"{columns}-{seed}.BIN", data)
        screens.append((name, ["--columns", str(columns), os.path.join(workdir, f"{columns}-{seed}.BIN")],
                        columns, list(data)))
    fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
    for art, columns, at in windows:
        window = ["--size", f"{columns}x25", "--at", at, os.path.join(fixtures, art)]
        screens.append((f"{art} {columns} x 25 at {at}", window, columns, hex_drawn(cellconv_exe, workdir, window, columns)))
    for name, picture, columns, expected in screens:
        try:
            got = drawn(cellconv_exe, workdir, picture, columns, len(expected) // 2)
            error = None if got == expected else (
                f"{sum(a != b for a, b in zip(got, expected))} bytes differ of {len(expected)}")
        except RuntimeError as failure:
            error = str(failure)
        results.append((f"drawpacked draws {name}", error))
    return results


def check_two_screens(cellconv_exe, workdir):
    """A hex listing at 30000 and packed ones at 20000 and 40000 in one program, each drawn in
    turn, the first packed one twice."""
    first = made_up(1000, 5)
    second = made_up(1000, 6, runs=True)
    write(workdir, "FIRST.BIN", first)
    write(workdir, "SECOND.BIN", second)
    write(workdir, "HEX.BAS", cellconv(cellconv_exe, "--columns", "40", os.path.join(workdir, "FIRST.BIN"), "--to", "listing", "-"))
    write(workdir, "PACKED.BAS", cellconv(cellconv_exe, "--columns", "40", os.path.join(workdir, "SECOND.BIN"),
                                          "--packed", "--line", "20000", "--to", "listing", "-"))
    write(workdir, "PACKED2.BAS", cellconv(cellconv_exe, "--columns", "40", os.path.join(workdir, "FIRST.BIN"),
                                           "--packed", "--line", "40000", "--to", "listing", "-"))
    write(workdir, "MAIN.BAS", crlf(
        "10 SCREEN 0: WIDTH 40: RESTORE 20000: GOSUB 60000\n"
        f"20 {dump('SECOND.TXT', 1000)}\n"
        "30 RESTORE 30000: DEF SEG=&HB800\n"
        "40 FOR I=0 TO 999: READ H$: POKE 2*I, VAL(\"&H\"+H$): NEXT\n"
        "50 FOR I=0 TO 999: READ H$: POKE 2*I+1, VAL(\"&H\"+H$): NEXT: DEF SEG\n"
        f"60 {dump('FIRST.TXT', 1000)}\n"
        "70 RESTORE 20000: GOSUB 60000\n"
        f"80 {dump('AGAIN.TXT', 1000)}\n"
        "90 RESTORE 40000: GOSUB 60000\n"
        f"100 {dump('THIRD.TXT', 1000)}\n110 END\n"))
    try:
        run_basic(workdir, 'LOAD "MAIN.BAS":MERGE "DRAW.BAS":MERGE "HEX.BAS":MERGE "PACKED.BAS":MERGE "PACKED2.BAS":RUN',
                  ["SECOND.TXT", "FIRST.TXT", "AGAIN.TXT", "THIRD.TXT"])
        wrong = [name for name, data in (("SECOND.TXT", second), ("FIRST.TXT", first), ("AGAIN.TXT", second),
                                         ("THIRD.TXT", first))
                 if numbers(workdir, name) != list(data)]
        error = f"wrong cells in {', '.join(wrong)}" if wrong else None
    except RuntimeError as failure:
        error = str(failure)
    return [("a hex and two packed listings in one program, each after its RESTORE", error)]


def every_head_listing(first_line):
    """A packed listing of a 40 x 25 screen built token by token from the coding's rules, so that
    each plane holds every head from 0 to 91, and the cells it stands for. Each plane: a table of
    91 bytes; entries 0 to 27 alone; runs of 2 to 21 entries (heads 28 to 47), then 22 (48, C 0);
    runs of 1 to 8 bytes (49 to 56), then 9 (57, C 0); 1 to 16 repeats (58 to 73), then 17 (74,
    C 0); 1 to 16 copies of the row above (75 to 90), then 17 (91, C 0); 369 repeats to the
    plane's end: 108 three times (74, C 91) and 45 (74, C 28)."""
    symbol = lambda value: chr(35 + value)
    hex_of = lambda byte: f"{byte:02X}"
    planes = []
    for multiplier, offset in ((7, 3), (5, 1)):  # 91 bytes, no two alike: 7 and 5 are odd
        table = [(multiplier * entry + offset) % 256 for entry in range(91)]
        cells, tokens = [], []
        entry = 0

        def entries(count):
            nonlocal entry
            picked = [(entry + at) % 91 for at in range(count)]
            entry = (entry + count) % 91
            cells.extend(table[e] for e in picked)
            return "".join(symbol(e) for e in picked)

        def data_bytes(count):
            values = [(len(cells) * 3 + at * 11 + offset) % 256 for at in range(count)]
            cells.extend(values)
            return "".join(hex_of(v) for v in values)

        def repeats(count):
            cells.extend([cells[-1]] * count)
            return ""

        def copies(count):
            for _ in range(count):
                cells.append(cells[-40])
            return ""

        for head in range(28):
            tokens.append(symbol(head))
            cells.append(table[head])
        # Each kind of run: its first head, its fewest cells, its short heads, then its long head.
        for head, fewest, shorts, run in ((28, 2, 20, entries), (49, 1, 8, data_bytes),
                                          (58, 1, 16, repeats), (75, 1, 16, copies)):
            for count in range(fewest, fewest + shorts):
                tokens.append(symbol(head + count - fewest) + run(count))
            tokens.append(symbol(head + shorts) + symbol(0) + run(fewest + shorts))
        for count in (108, 108, 108, 45):
            tokens.append(symbol(74) + symbol(count - 17) + repeats(count))
        assert len(cells) == 1000
        strings = [("K<" if not planes else "") + symbol(91) + "".join(hex_of(b) for b in table)]
        for token in tokens:
            if len(strings[-1]) + len(token) > 240:
                strings.append("")
            strings[-1] += token
        planes.append((strings, cells))
    lines = [f"{first_line} REM packed screen 40 x 25"]
    for string in planes[0][0] + planes[1][0]:
        lines.append(f"{first_line + 10 * len(lines)} DATA \"{string}\"")
    page = [byte for pair in zip(planes[0][1], planes[1][1]) for byte in pair]
    return "\n".join(lines) + "\n", page


def check_every_head(cellconv_exe, workdir):
    """drawpacked and cellconv both read a listing that holds every head, written by hand."""
    listing, page = every_head_listing(30000)
    write(workdir, "LISTING.BAS", crlf(listing))
    results = []
    try:
        read = cellconv(cellconv_exe, os.path.join(workdir, "LISTING.BAS"), "--to", "bin", "-")
        # A BIN file holds the cells, then a SAUCE record.
        results.append(("cellconv reads a listing of every head",
                        None if list(read[:len(page)]) == page else "wrong cells"))
    except RuntimeError as failure:
        results.append(("cellconv reads a listing of every head", str(failure)))
    write(workdir, "MAIN.BAS", crlf(
        f"10 SCREEN 0: WIDTH 40: RESTORE 30000: GOSUB 60000\n20 {dump('PAGE.TXT', 1000)}\n30 END\n"))
    try:
        run_basic(workdir, 'LOAD "MAIN.BAS":MERGE "DRAW.BAS":MERGE "LISTING.BAS":RUN', ["PAGE.TXT"])
        got = numbers(workdir, "PAGE.TXT")
        error = None if got == page else f"{sum(a != b for a, b in zip(got, page))} bytes differ of 2000"
    except RuntimeError as failure:
        error = str(failure)
    results.append(("drawpacked draws a listing of every head", error))
    return results


def check_sizes(cellconv_exe, workdir):
    """drawpacked sets the width a screen takes, whatever was in force, and draws it. A screen
    taller than the text page, or DATA that is not a packed screen, stops it with a message, and
    nothing is drawn."""
    listings = {}
    for columns, rows in ((40, 25), (80, 25), (80, 26), (80, 50)):
        data = made_up(columns * rows, columns + rows)
        write(workdir, "SIZE.BIN", data)
        picture = ["--columns", str(columns), os.path.join(workdir, "SIZE.BIN")]
        packed = cellconv(cellconv_exe, *picture, "--packed", "--to", "listing", "-")
        listings[f"{columns} x {rows}"] = (packed, data)
        listings[f"{columns} x {rows} hex"] = (cellconv(cellconv_exe, *picture, "--to", "listing", "-"), data)
    tall = ["drawpacked: the screen is 80 x {} rows; a text page shows 25.",
            "Take 25 of them: cellconv --packed --size 80x25 --at 0,ROW PICTURE"]
    not_packed = ["drawpacked: the DATA read is not a packed screen's.",
                  "RESTORE the first DATA line of a listing that cellconv --packed wrote."]
    # The listing, the width in force before, and the width set or the lines said. An 80 x 26
    # picture is written as the 80 x 43 screen that holds it.
    table = (("40 x 25", 80, 40), ("80 x 25", 40, 80),
             ("80 x 26", 80, [tall[0].format(43), tall[1]]), ("80 x 50", 80, [tall[0].format(50), tall[1]]),
             ("40 x 25 hex", 40, not_packed), ("80 x 25 hex", 80, not_packed))
    results = []
    for name, before, expected in table:
        listing, data = listings[name]
        write(workdir, "LISTING.BAS", listing)
        write(workdir, "MAIN.BAS", crlf(
            f"10 SCREEN 0: WIDTH {before}: RESTORE 30010: GOSUB 60000\n"
            '20 DEF SEG=0: OPEN "O", #1, "WIDTH.TXT": PRINT #1, PEEK(&H44A): CLOSE #1: DEF SEG\n'
            f"30 {dump('PAGE.TXT', len(data) // 2)}\n40 END\n"))
        said = basic_says(workdir, 'LOAD "MAIN.BAS":MERGE "DRAW.BAS":MERGE "LISTING.BAS":RUN',
                          ("PAGE.TXT", "WIDTH.TXT"))
        drawn = os.path.exists(os.path.join(workdir, "PAGE.TXT"))
        if isinstance(expected, int):
            if not drawn:
                error = f"drew nothing; it said {said!r}"
            elif numbers(workdir, "WIDTH.TXT") != [expected]:
                error = f"WIDTH {numbers(workdir, 'WIDTH.TXT')} in force, not {expected}"
            else:
                got = numbers(workdir, "PAGE.TXT")
                error = None if got == list(data) else f"{sum(a != b for a, b in zip(got, data))} bytes differ"
        else:
            absent = [line for line in expected if line not in said.splitlines()]
            error = ("it drew the screen" if drawn else
                     f"it said {said!r}, not {absent!r}" if absent else None)
        results.append((f"drawpacked in WIDTH {before} given {name}: "
                        + ("drawn" if isinstance(expected, int) else "refused"), error))
    return results


def check_show_program(cellconv_exe, examples, workdir):
    """examples/show.bas draws its first screen, and its second where one is merged from 40000,
    though a cruncher deleted the listings' remarks: its RESTOREs name lines that a cruncher
    keeps. It waits for a key after each screen. With no second screen it ends after the
    first, saying nothing."""
    with open(os.path.join(examples, "show.bas"), encoding="ascii") as show:
        write(workdir, "SHOW.BAS", show.read().encode("ascii"))
    screens = []
    for name, line, data in (("TITLE", 30000, made_up(1000, 11)), ("HELP", 40000, made_up(1000, 12, runs=True))):
        write(workdir, f"{name}.BIN", data)
        listing = cellconv(cellconv_exe, "--columns", "40", os.path.join(workdir, f"{name}.BIN"), "--packed",
                           "--line", str(line), "--to", "listing", "-")
        write(workdir, f"{name}.BAS", b"".join(listing.splitlines(keepends=True)[1:]))
        screens.append((f"{name}.TXT", data))
    # Each screen's cells are read back after its key, before the next screen is drawn, and
    # so is the key: the first typed ahead after the title, the second after the help screen.
    write(workdir, "DUMPS.BAS", crlf(
        f"45 {dump('TITLE.TXT', 1000)}: {key_dump('KEY1.TXT')}\n"
        f"75 {dump('HELP.TXT', 1000)}: {key_dump('KEY2.TXT')}\n"))
    results = []
    for merged, shown in ((("TITLE", "HELP"), screens), (("TITLE",), screens[:1])):
        said = basic_says(workdir, 'LOAD "SHOW.BAS":MERGE "DUMPS.BAS":MERGE "DRAW.BAS":'
                          + "".join(f'MERGE "{name}.BAS":' for name in merged) + "RUN",
                          [name for name, _ in screens] + ["KEY1.TXT", "KEY2.TXT"], keys="ab")
        wrong = [name for name, data in shown
                 if not os.path.exists(os.path.join(workdir, name)) or numbers(workdir, name) != list(data)]
        keys = [numbers(workdir, name)[0] for name in ("KEY1.TXT", "KEY2.TXT")[:len(shown)]
                if os.path.exists(os.path.join(workdir, name))]
        error = (f"{', '.join(wrong)} not the screen; pcbasic said {said!r}" if wrong else
                 f"the keys read after each screen were {keys}, not {[97, 98][:len(shown)]}"
                 if keys != [97, 98][:len(shown)] else
                 f"pcbasic said {said!r}" if said.strip() else
                 "drew a second screen that was not merged" if len(shown) == 1 and
                 os.path.exists(os.path.join(workdir, "HELP.TXT")) else None)
        results.append((f"show.bas with {' and '.join(merged)}, their remarks deleted", error))
    return results


def check_memory(cellconv_exe, examples, workdir):
    """--info's memory figures against what FRE(0) loses when each listing is merged."""
    write(workdir, "80-3.BIN", made_up(80 * 25, 3))
    write(workdir, "FRE.BAS", crlf('1 OPEN "O", #1, "FRE.TXT": PRINT #1, FRE(0): CLOSE #1: END\n'))
    run_basic(workdir, 'LOAD "FRE.BAS":RUN', ["FRE.TXT"])
    alone = numbers(workdir, "FRE.TXT")[0]
    results = []
    for name, picture in (("examples/screen.ans", [os.path.join(examples, "screen.ans")]),
                          ("random cells, 80 x 25", ["--columns", "80", os.path.join(workdir, "80-3.BIN")])):
        info = cellconv(cellconv_exe, "--info", "--line", "20000", *picture).decode()
        told = {key: int(value) for key, value in re.findall(r"^(listing memory|packed listing memory): (\d+)", info, re.M)}
        for key, options in (("listing memory", []), ("packed listing memory", ["--packed"])):
            write(workdir, "L.BAS", cellconv(cellconv_exe, *picture, "--line", "20000", *options, "--to", "listing", "-"))
            run_basic(workdir, 'LOAD "FRE.BAS":MERGE "L.BAS":RUN', ["FRE.TXT"])
            cost = alone - numbers(workdir, "FRE.TXT")[0]
            error = None if told.get(key) == cost else f"--info tells {told.get(key)}, FRE(0) loses {cost}"
            results.append((f"{key} of {name}", error))
    return results


# The checks by name, each a test of its own in tests/CMakeLists.txt so that they run side by
# side: (cellconv, examples, source folder, scratch folder) -> (name, error) pairs.
CHECKS = {
    "sample_and_40": lambda exe, examples, source, work: check_screens(
        exe, examples, work, sample=True, made_up_screens=MADE_UP_40),
    "made_up_80": lambda exe, examples, source, work: check_screens(
        exe, examples, work, made_up_screens=MADE_UP_80),
    "windows_40": lambda exe, examples, source, work: check_screens(
        exe, examples, work, windows=WINDOWS_40),
    "windows_80": lambda exe, examples, source, work: check_screens(
        exe, examples, work, windows=WINDOWS_80),
    "two_screens": lambda exe, examples, source, work: check_two_screens(exe, work),
    "every_head": lambda exe, examples, source, work: check_every_head(exe, work),
    "sizes": lambda exe, examples, source, work: check_sizes(exe, work),
    "show_program": lambda exe, examples, source, work: check_show_program(exe, examples, work),
    "memory": lambda exe, examples, source, work: check_memory(exe, examples, work),
}


def main():
    if sys.argv[1:] == ["--checks"]:  # the names, for tests/CMakeLists.txt
        print(";".join(CHECKS))
        return 0
    cellconv_exe, source_dir = sys.argv[1:3]
    names = sys.argv[3:] or list(CHECKS)
    unknown = [name for name in names if name not in CHECKS]
    if unknown:
        print(f"unknown checks {unknown}; the checks are {list(CHECKS)}")
        return 2
    examples = os.path.join(source_dir, "examples")
    status = missing("pcbasic", "CELLPACK_REQUIRE_BASIC", "python3-pcbasic")
    if status is not None:
        return status
    with tempfile.TemporaryDirectory() as workdir:
        # pcbasic reads its configuration and keeps its session state under HOME, or where
        # XDG_CONFIG_HOME and XDG_DATA_HOME say: this test's own, not the user's nor another
        # test's running beside it.
        os.environ["HOME"] = workdir
        os.environ["XDG_CONFIG_HOME"] = os.path.join(workdir, ".config")
        os.environ["XDG_DATA_HOME"] = os.path.join(workdir, ".local", "share")
        shutil.copy(os.path.join(examples, "drawpacked.bas"), os.path.join(workdir, "DRAW.BAS"))
        failures = 0
        for name in names:
            failures += report(CHECKS[name](cellconv_exe, examples, source_dir, workdir))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
