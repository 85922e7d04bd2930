#!/usr/bin/env python3
"""cellconv under address-space limits on the largest pictures it takes: under 1 GiB (ulimit -v
1048576) a PNG of 10,000 x 10,000 pixels (the bound, 100,000,000), in colour and in grey, and a
BMP of as many become an 80 x 25 screen; under 200 MiB, where neither the BMP's bytes nor
libgd's picture fit, each is refused in one line, no output made; never is cellconv killed by a
signal. One pixel past the bound is refused by its header alone, and a file of 2 GiB, more than
libgd reads, by its size (a sparse file, which takes no room on the disk) before any of it is
read, under 200 MiB too.

usage: picture_memory_test.py CELLCONV [sanitized]
Exit status 77 (skipped) for a CELLCONV built with AddressSanitizer ("sanitized"), which maps
terabytes of shadow memory as it starts, more than any address-space limit lets it.
"""
import os
import resource
import struct
import subprocess
import sys
import tempfile
import zlib

from outcomes import report

LIMIT = 1 << 30


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(path, width, height, colour, rows=None):
    """A PNG of one colour (colour type 2, or 0 for grey), its rows compressed as they go."""
    channels = 3 if colour == 2 else 1
    row = b"\0" + bytes([90, 60, 30][:channels]) * width
    packer = zlib.compressobj(1)
    data = b"".join(packer.compress(row) for _ in range(height if rows is None else rows))
    data += packer.flush()
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)))
        file.write(chunk(b"IDAT", data))
        file.write(chunk(b"IEND", b""))


def bmp(path, width, height):
    """An uncompressed 24-bit BMP of one colour."""
    stride = (3 * width + 3) // 4 * 4
    header = b"BM" + struct.pack("<IHHI", 54 + stride * height, 0, 0, 54) + struct.pack(
        "<IiiHHIIiiII", 40, width, height, 1, 24, 0, stride * height, 2835, 2835, 0, 0)
    row = bytes([30, 60, 90]) * width + bytes(stride - 3 * width)
    with open(path, "wb") as file:
        file.write(header)
        for _ in range(height):
            file.write(row)


def limited(limit):
    return lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit))


def main():
    cellconv = sys.argv[1]
    if sys.argv[2:] == ["sanitized"]:
        print("SKIP: AddressSanitizer cannot start under an address-space limit")
        return 77
    results = []
    with tempfile.TemporaryDirectory() as work:
        for name, width, height, colour, rows in (("colour.png", 10000, 10000, 2, None),
                                                  ("grey.png", 10000, 10000, 0, None),
                                                  ("past.png", 10001, 10000, 0, 1)):
            png(os.path.join(work, name), width, height, colour, rows)
        bmp(os.path.join(work, "colour.bmp"), 10000, 10000)
        with open(os.path.join(work, "large.png"), "wb") as file:
            file.write(b"\x89PNG\r\n\x1a\n")
            file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 2, 0, 0, 0)))
            file.truncate(2 << 30)
        past = ("the PNG picture is 10001 x 10000 pixels, more than the 100000000 pixels a "
                "picture may have")
        large = "the PNG picture's file holds 2 GiB or more, more than libgd reads"
        cases = (("colour.png", LIMIT, None), ("grey.png", LIMIT, None),
                 ("colour.bmp", LIMIT, None), ("past.png", LIMIT, past),
                 ("colour.png", 200 << 20, ""), ("colour.bmp", 200 << 20, ""),
                 ("large.png", 200 << 20, large))
        for name, limit, refusal in cases:
            picture = os.path.join(work, name)
            out = os.path.join(work, name + ".bin")
            if os.path.exists(out):
                os.remove(out)
            done = subprocess.run([cellconv, "--size", "80x25", picture, out], capture_output=True,
                                  preexec_fn=limited(limit), check=False)
            lines = done.stderr.decode(errors="replace").splitlines()
            if done.returncode < 0:
                error = f"killed by signal {-done.returncode}: {lines}"
            elif refusal is None:
                error = None if done.returncode == 0 and os.path.getsize(out) >= 4000 else \
                    f"status {done.returncode}: {lines}"
            else:
                said = len(lines) == 1 and lines[0].startswith(f"cellconv: {picture}: " + refusal)
                error = None if done.returncode == 1 and said and not os.path.exists(out) else \
                    f"status {done.returncode}: {lines}"
            results.append((f"{name} under a limit of {limit >> 20} MiB", error))
    return 1 if report(results) else 0


if __name__ == "__main__":
    sys.exit(main())
