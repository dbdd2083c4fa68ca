#!/usr/bin/env python3
"""Writes Quarvel.ico: one picture (a page of text lines with a tally mark) in nine images,
48, 32 and 16 pixels square, each in 16 colours, 256 colours and 24-bit colour.
Deterministic: the same script always writes the same bytes."""
import struct
import sys

SIZES = (48, 32, 16)
DEPTHS = (4, 8, 24)

# The 16 colours of the standard VGA palette; the 4-bit and 8-bit images draw only with these.
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
NAVY, SILVER, WHITE, YELLOW, BLACK = 4, 7, 15, 11, 0


def picture(size):
    """Rows top to bottom of palette indexes, None where the icon is transparent."""
    rows = []
    margin = max(1, size // 12)
    for y in range(size):
        row = []
        for x in range(size):
            inside = margin <= x < size - margin and margin <= y < size - margin
            if not inside:
                row.append(None)
                continue
            edge = x in (margin, size - margin - 1) or y in (margin, size - margin - 1)
            row.append(BLACK if edge else NAVY)
        rows.append(row)
    # Lines of text of different lengths, in white, with a yellow mark at the end of each.
    step = max(2, size // 8)
    lengths = (0.75, 0.55, 0.65, 0.4, 0.7, 0.5)
    for i, y in enumerate(range(margin + step, size - margin - step, step)):
        left = margin + step
        right = left + int((size - 2 * margin - 2 * step) * lengths[i % len(lengths)])
        for x in range(left, right):
            rows[y][x] = WHITE
        rows[y][min(right + 1, size - margin - 2)] = YELLOW
    return rows


def rgb(index, y, size):
    """The 24-bit image shades the page background from navy to a lighter blue."""
    if index == NAVY:
        return (0, 0, 96 + (96 * y) // size)
    return VGA[index]


def row_bytes(bits_per_row):
    return ((bits_per_row + 31) // 32) * 4


def image(size, depth):
    rows = picture(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, depth, 0, 0, 0, 0, 0, 0)
    palette = b""
    if depth in (4, 8):
        colours = VGA + [(0, 0, 0)] * ((1 << depth) - len(VGA))
        palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in colours)
    xor = b""
    mask = b""
    for y in reversed(range(size)):  # bitmaps are stored bottom-up
        row = rows[y]
        if depth == 4:
            data = bytearray()
            for x in range(0, size, 2):
                hi, lo = (row[x] or 0), (row[x + 1] or 0)
                data.append((hi << 4) | lo)
        elif depth == 8:
            data = bytearray((c or 0) for c in row)
        else:
            data = bytearray()
            for c in row:
                r, g, b = rgb(c, y, size) if c is not None else (0, 0, 0)
                data += bytes((b, g, r))
        xor += bytes(data) + b"\0" * (row_bytes(size * depth) - len(data))
        bits = 0
        for x, c in enumerate(row):
            if c is None:
                bits |= 1 << (size - 1 - x)
        mbytes = bits.to_bytes(size // 8, "big")
        mask += mbytes + b"\0" * (row_bytes(size) - len(mbytes))
    return header + palette + xor + mask


def main(path):
    images = [(s, d, image(s, d)) for s in SIZES for d in DEPTHS]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, depth, data in images:
        colours = 16 if depth == 4 else 0
        out += struct.pack("<BBBBHHII", size, size, colours, 0, 1, depth, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, _, data in images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "Quarvel.ico")
