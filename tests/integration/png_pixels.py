"""The pixels of a PNG file as rows of (red, green, blue), with the standard library alone.

Reads what libgd writes (palette or truecolour, 8 bits or fewer, not interlaced), which is
what the ansilove renderer and cellconv produce.
"""
import struct
import zlib


def _unfilter(kind, line, previous, step):
    """The row of bytes before the PNG filter `kind`; `previous` is the row above, unfiltered."""
    if kind == 1:
        for x in range(step, len(line)):
            line[x] = (line[x] + line[x - step]) & 0xFF
    elif kind == 2:
        line = bytearray((raw + up) & 0xFF for raw, up in zip(line, previous))
    elif kind == 3:
        for x in range(len(line)):
            left = line[x - step] if x >= step else 0
            line[x] = (line[x] + (left + previous[x]) // 2) & 0xFF
    elif kind == 4:
        # Paeth: the one of left, up and corner nearest to left + up - corner.
        for x in range(len(line)):
            up = previous[x]
            if x >= step:
                left, corner = line[x - step], previous[x - step]
            else:
                left = corner = 0
            pa, pb, pc = abs(up - corner), abs(left - corner), abs(left + up - 2 * corner)
            near = left if pa <= pb and pa <= pc else up if pb <= pc else corner
            line[x] = (line[x] + near) & 0xFF
    return line


def read_pixels(path):
    """(width, height, rows), each row a list of (r, g, b) tuples."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    at, idat, palette = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]:
            raise ValueError(f"{path}: the CRC of its {kind.decode(errors='replace')} chunk is wrong")
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    if interlace or depth > 8 or colour not in (2, 3, 6):
        raise ValueError(f"{path}: an unusual PNG (colour type {colour}, depth {depth})")
    channels = {2: 3, 3: 1, 6: 4}[colour]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(idat)
    if colour == 3:
        # The pixels of each byte value, most significant bits first.
        per_byte = 8 // depth
        mask = (1 << depth) - 1
        pixels_of = [[(value >> (8 - depth * (i + 1))) & mask for i in range(per_byte)]
                     for value in range(256)]
        # An index past the palette, which no valid picture uses, becomes None.
        pixels_of = [[palette[i] if i < len(palette) else None for i in indices]
                     for indices in pixels_of]
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = _unfilter(kind, bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]),
                         previous, step)
        previous = line
        if colour == 3:
            rows.append([pixel for value in line for pixel in pixels_of[value]][:width])
        else:
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
    return width, height, rows
