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

usage: basic_loader_test.py CELLPACK CELLUNPACK CELLCONV SOURCE_DIR
Exit status 77 (skipped) when pcbasic is missing, unless CELLPACK_REQUIRE_BASIC=1.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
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


# A program with DATA lines of its own before the listing's: the screen must still be read.
OWN_PROGRAM = b"""10 DATA 7,8,9
20 GOSUB 1000
30 RESTORE: READ X, Y, Z
40 OPEN "O", #1, "CELLS.TXT"
50 FOR I = 0 TO 999: PRINT #1, C%(I); A%(I): NEXT I
60 CLOSE #1
70 END
""".replace(b"\n", b"\r\n")


def run_own_loader(listing, reader, workdir):
    """The cells that examples/readscreen.bas reads, merged into a program with DATA of its own."""
    write(workdir, "SCREEN.BAS", listing)
    write(workdir, "OWN.BAS", OWN_PROGRAM)
    shutil.copy(reader, os.path.join(workdir, "READSCR.BAS"))
    error = run_basic(workdir, 'LOAD "OWN.BAS":MERGE "READSCR.BAS":MERGE "SCREEN.BAS":RUN',
                      ("CELLS.TXT",))
    return (None, error) if error else (screen_cells(workdir), None)


def run_bload(cellconv, data, bload, workdir):
    """The cells that examples/bload.bas finds on the screen after BLOADing cellconv's file."""
    converted = subprocess.run([cellconv, "--from", "values", "-", os.path.join(workdir, "SCREEN.BSV")],
                               input=data, capture_output=True, check=False)
    if converted.returncode != 0:
        return None, f"cellconv failed: {converted.returncode} {converted.stderr!r}"
    shutil.copy(bload, os.path.join(workdir, "BLOAD.BAS"))
    error = run_basic(workdir, 'RUN "BLOAD.BAS"', ("CELLS.TXT",), keys=" ")
    return (None, error) if error else (screen_cells(workdir), None)


# Fills the 40-column text page with bytes of a known pattern and BSAVEs it.
BSAVING_PROGRAM = b"""10 SCREEN 0: WIDTH 40: DEF SEG = &HB800
20 FOR I = 0 TO 1999: POKE I, (I * 7 + 3) AND 255: NEXT I
30 BSAVE "SAVED.BSV", 0, 2000
40 DEF SEG: END
""".replace(b"\n", b"\r\n")


def read_basic_bsave(cellconv, workdir):
    """None when cellconv reads the page BASIC saved as the bytes it POKEd, else the error."""
    write(workdir, "SAVE.BAS", BSAVING_PROGRAM)
    error = run_basic(workdir, 'RUN "SAVE.BAS"', ("SAVED.BSV",))
    if error:
        return error
    saved = os.path.join(workdir, "SAVED.BSV")
    values = subprocess.run([cellconv, "--to", "values", saved, "-"], capture_output=True, check=False)
    if values.returncode != 0:
        return f"cellconv failed: {values.returncode} {values.stderr!r}"
    read = [int(v) for v in values.stdout.replace(b"\r\n", b"").split(b",")]
    pattern = [(i * 7 + 3) & 0xFF for i in range(2000)]
    expected = pattern[0::2] + [a >> 4 for a in pattern[1::2]] + [a & 15 for a in pattern[1::2]]
    return None if read == expected else "the values differ from the bytes BASIC saved"


def repack(cellpack, cellunpack, program):
    """cellpack's listing of the values cellunpack takes out of a saved program."""
    values = subprocess.run([cellunpack], input=program, capture_output=True, check=False)
    if values.returncode != 0 or values.stderr:
        return None, f"cellunpack failed: {values.returncode} {values.stderr!r}"
    return pack(cellpack, values.stdout)


def main():
    cellpack, cellunpack, cellconv, source_dir = sys.argv[1:5]
    if shutil.which("pcbasic") is None:
        if os.environ.get("CELLPACK_REQUIRE_BASIC") == "1":
            print("FAIL: pcbasic is missing and CELLPACK_REQUIRE_BASIC=1 (apt-get install python3-pcbasic)")
            return 1
        print("SKIP: pcbasic is not installed (apt-get install python3-pcbasic)")
        return SKIPPED
    loader = os.path.join(source_dir, "examples", "loader.bas")
    reader = os.path.join(source_dir, "examples", "readscreen.bas")
    bload = os.path.join(source_dir, "examples", "bload.bas")
    with open(os.path.join(source_dir, "examples", "screen.csv"), "rb") as sample:
        inputs = {"examples/screen.csv": sample.read(), "wide-range values": wide_range_input()}
    failures = 0
    with tempfile.TemporaryDirectory() as workdir:
        os.environ["HOME"] = workdir  # pcbasic keeps its session state under HOME
        for name, data in inputs.items():
            listing, error = pack(cellpack, data)
            if error is None:
                got, program, error = run_through_basic(listing, loader, workdir)
            expected = expected_cells(data)
            if error is None and got != expected:
                wrong = [i for i in range(min(len(got), 1000)) if got[i] != expected[i]]
                error = (f"{len(got)} cells read back, {len(wrong)} differ; first: "
                         + ", ".join(f"cell {i} {got[i]} != {expected[i]}" for i in wrong[:3]))
            if error is None:
                again, error = repack(cellpack, cellunpack, program)
                if error is None and again != listing:
                    error = "the saved program, unpacked and packed again, gives another listing"
            if error is None:
                own, error = run_own_loader(listing, reader, workdir)
                if error is None and own != expected:
                    error = "examples/readscreen.bas, in a program with DATA of its own, reads other cells"
            if error is None:
                loaded, error = run_bload(cellconv, data, bload, workdir)
                if error is None and loaded != expected:
                    error = "examples/bload.bas finds other cells on the screen after BLOAD"
            print(f"{'ok' if error is None else 'FAIL'}: {name}" + (f": {error}" if error else ""))
            failures += error is not None
        error = read_basic_bsave(cellconv, workdir)
        print(f"{'ok' if error is None else 'FAIL'}: a page BSAVEd by BASIC" + (f": {error}" if error else ""))
        failures += error is not None
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
